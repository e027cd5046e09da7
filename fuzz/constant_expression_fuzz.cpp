// The program's constants: the input's lines fed to a constant table as the
// walk feeds it, each at a place (a set of three platforms) picked from the
// first byte and the line's number. "NAME=EXPR" defines, "E REST" / "B
// REST" opens an Enumeration / EnumerationBinary, "I NAME[=EXPR]" is an
// item, "X" ends it, "D NAME" / "M NAME" opens a DeclareModule / Module,
// "C" closes it, "U NAME" uses a module, "? NAME" defines under an
// undecided condition; any other line is evaluated. Every value is held
// against plain properties: its alternatives are apart, cover the place it
// was formed at, stay within the bounds, and the same text gives the same
// value again, also inside parentheses.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/compiler_reading/constant_table.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/platform_places.h"

namespace quorvane::fuzz {
namespace {

using compiler_reading::Evaluation;
using compiler_reading::Scalar;
using compiler_reading::test_places::kAll;
using compiler_reading::test_places::PlatformSet;

bool SameScalar(const Scalar& a, const Scalar& b) {
  return a.kind == b.kind && a.number == b.number && (a.kind == Scalar::kUnknown || a.text == b.text);
}

void CheckValue(const Evaluation& e, unsigned place) {
  FUZZ_CHECK(!e.value.alternatives.empty());
  FUZZ_CHECK(e.value.alternatives.size() <= compiler_reading::kMostAlternatives);
  unsigned covered = 0;
  for (const auto& a : e.value.alternatives) {
    const unsigned mask = PlatformSet::Of(a.place);
    FUZZ_CHECK((mask & covered) == 0);  // apart
    FUZZ_CHECK((mask & ~place) == 0);   // within the place
    covered |= mask;
    if (a.value.kind != Scalar::kNumber)
      FUZZ_CHECK(a.value.text.size() <= compiler_reading::kLongestString + 64);
    if (!e.parsed) FUZZ_CHECK(a.value.kind == Scalar::kUnknown);
  }
  FUZZ_CHECK(covered == place);
}

}  // namespace
}  // namespace quorvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvane::fuzz;
  using namespace quorvane::compiler_reading;
  if (size == 0 || size > 20000) return 0;
  const unsigned seed = data[0];
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  PlatformSet places;
  ConstantTable table(places);
  std::size_t begin = 0, number = 0;
  while (begin <= input.size()) {
    std::size_t end = input.find('\n', begin);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view line = input.substr(begin, end - begin);
    begin = end + 1;
    ++number;
    // 0 stands for all three platforms.
    const unsigned mask = (seed + number * 5) % 8;
    const Place place = mask;
    const unsigned platforms = mask == 0 ? kAll : mask;
    const std::string_view rest = line.size() > 2 ? line.substr(2) : std::string_view();
    const std::size_t equals = line.find('=');
    if (line.size() >= 2 && line[1] == ' ') {
      switch (line[0]) {
        case 'E': table.OpenEnumeration(rest, false, place); continue;
        case 'B': table.OpenEnumeration(rest, true, place); continue;
        case 'I': {
          const std::size_t e = rest.find('=');
          table.EnumerationItem(rest.substr(0, e),
                                e == std::string_view::npos ? std::string_view() : rest.substr(e + 1),
                                place);
          continue;
        }
        case 'D': table.OpenDeclareModule(rest, place); continue;
        case 'M': table.OpenModule(rest); continue;
        case 'U': table.UseModule(rest); continue;
        case '?': table.DefineUnknown(rest, place); continue;
        default: break;
      }
    }
    if (line == "X") {
      table.CloseEnumeration();
      continue;
    }
    if (line == "C") {
      table.CloseModule();
      continue;
    }
    if (equals != std::string_view::npos && equals > 0 && line[0] == '#') {
      table.Define(line.substr(0, equals), line.substr(equals + 1), place);
      continue;
    }
    const Evaluation e = table.Evaluate(line, place);
    CheckValue(e, platforms);
    const Evaluation again = table.Evaluate(line, place);
    FUZZ_CHECK(again.parsed == e.parsed);
    FUZZ_CHECK(again.value.alternatives.size() == e.value.alternatives.size());
    for (std::size_t i = 0; i < e.value.alternatives.size(); ++i)
      FUZZ_CHECK(SameScalar(again.value.alternatives[i].value, e.value.alternatives[i].value));
    // Parentheses change no number or string (a platform text keeps them).
    if (e.parsed && line.size() < 100) {
      std::string parenthesised(1, '(');
      parenthesised.append(line).append(1, ')');
      const Evaluation wrapped = table.Evaluate(parenthesised, place);
      FUZZ_CHECK(wrapped.parsed);
      CheckValue(wrapped, platforms);
      for (const auto& a : e.value.alternatives) {
        if (!a.value.known()) continue;
        bool found = false;
        for (const auto& b : wrapped.value.alternatives)
          if ((PlatformSet::Of(b.place) & PlatformSet::Of(a.place)) != 0)
            found = true, FUZZ_CHECK(a.value.SameAs(b.value));
        FUZZ_CHECK(found);
      }
    }
  }
  return 0;
}
