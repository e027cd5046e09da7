#include "core/compiler_reading/reading_keywords.h"

namespace quorvane::compiler_reading {
namespace {

static_assert(kKeywordCount <= 64, "the rows by first letter are one 64-bit set");

// SpelledAt compares letters by folding their case, which holds for the
// letters A to Z only.
constexpr bool SpelledInCapitals() {
  for (const ReadingKeyword& row : kReadingKeywords)
    for (const char c : row.spelling)
      if (c < 'A' || c > 'Z') return false;
  return true;
}
static_assert(SpelledInCapitals(), "a keyword other than capital letters needs its own test");

// For each byte, the rows whose keyword begins with it (in either case).
struct RowsByFirstByte {
  std::uint64_t rows[256] = {};
  constexpr RowsByFirstByte() {
    for (std::size_t r = 0; r < kKeywordCount; ++r) {
      const auto first = static_cast<unsigned char>(kReadingKeywords[r].spelling[0]);
      rows[first] |= std::uint64_t{1} << r;
      rows[first | 0x20] |= std::uint64_t{1} << r;
    }
  }
};
constexpr RowsByFirstByte kRowsByFirstByte;

}  // namespace

const ReadingKeyword* KeywordOf(std::string_view text) {
  if (text.empty()) return nullptr;
  for (std::uint64_t rows = kRowsByFirstByte.rows[static_cast<unsigned char>(text[0])]; rows != 0;
       rows &= rows - 1) {
    const ReadingKeyword& row = kReadingKeywords[__builtin_ctzll(rows)];
    if (RowStandsAt(row, text, 0)) return &row;
  }
  return nullptr;
}

}  // namespace quorvane::compiler_reading
