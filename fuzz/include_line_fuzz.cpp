// The include-line test on every piece of the input between terminators (a
// line never holds CR, LF or NUL), and on the rests behind each closing
// quote, as the walk applies it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/default_reading/include_walk.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/reference_rules.h"

namespace {

void CheckText(std::string_view text) {
  using namespace quorvane;
  for (;;) {
    Position open = -1, close = -1;
    bool include = IsIncludeLine(text, &open, &close);
    std::optional<reference::Quotes> quotes = reference::IncludeLine(text);
    FUZZ_CHECK(include == quotes.has_value());
    if (!include) return;
    FUZZ_CHECK(static_cast<std::size_t>(open) == quotes->open);
    FUZZ_CHECK(static_cast<std::size_t>(close) == quotes->close);
    FUZZ_CHECK(open >= 12 && close > open && close <= TextLength(text));
    FUZZ_CHECK(text[open - 1] == '"' && text[close - 1] == '"');
    text = text.substr(static_cast<std::size_t>(close));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= input.size(); ++i) {
    if (i < input.size() && input[i] != '\r' && input[i] != '\n' && input[i] != '\0') continue;
    CheckText(input.substr(begin, i - begin));
    begin = i + 1;
  }
  return 0;
}
