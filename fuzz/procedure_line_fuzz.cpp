// The procedure line test on every piece of the input between terminators.
// A first byte with its low bit set pushes the first line right by 9980 to 10011
// spaces, so that the keyword lands around the comment test's column 9999.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/default_reading/procedure_scan.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/reference_rules.h"

namespace {

void CheckLine(const std::string& line) {
  std::optional<std::string> declare = quorvane::DeclareLineFor(line);
  FUZZ_CHECK(declare == quorvane::reference::DeclareLine(line));
  if (!declare) return;
  FUZZ_CHECK(declare->rfind("Declare", 0) == 0);
  FUZZ_CHECK(declare->find_first_of("\r\n") == std::string::npos);
  // The keyword's nine letters became the seven of "Declare"; nothing else
  // was added.
  FUZZ_CHECK(declare->size() + 2 <= line.size());
  FUZZ_CHECK(line.find(declare->substr(7)) != std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string padding;
  if (data[0] & 1) padding.assign(9980 + (data[0] >> 3), ' ');
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= input.size(); ++i) {
    if (i < input.size() && input[i] != '\r' && input[i] != '\n' && input[i] != '\0') continue;
    CheckLine(padding + std::string(input.substr(begin, i - begin)));
    padding.clear();  // the first line only: long lines are slow to fuzz
    begin = i + 1;
  }
  return 0;
}
