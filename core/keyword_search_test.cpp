#include "core/keyword_search.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane {
namespace {

constexpr auto npos = std::string_view::npos;

TEST(FindKeywordAnyCase, AnyLetterCaseOnlyLetters) {
  struct Case { std::string text; std::size_t from, expected; };
  const Case cases[] = {
      {"procedure", 0, 0},
      {"x PrOcEdUrE", 0, 2},
      {"procedur", 0, npos},
      {"procedurE", 1, npos},
      {"EndProcedure : Procedure", 4, 15},
      {"proc\xE9" "dure", 0, npos},                // only a-z/A-Z fold
      {"pROCEDURE\x80", 0, 0},
      {"0ROCEDURE", 0, npos},                      // '0' | 0x20 is not 'p'
      {"P\x12OCEDURE", 0, npos},                   // 0x12 | 0x20 == 'r' ^ 0x40: no letter
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindKeywordAnyCase(c.text, c.from, Keywords{"PROCEDURE", ""}), c.expected) << c.text;
}

// The vector loop handles 16 start positions at a time; every offset of the
// keyword against that stride, and a text ending right after it, must match.
TEST(FindKeywordAnyCase, EveryOffsetAcrossBlocks) {
  for (std::size_t at = 0; at < 70; ++at) {
    std::string text(at, 'p');
    text += "proceDURE";
    EXPECT_EQ(FindKeywordAnyCase(text, 0, Keywords{"PROCEDURE", ""}), at);
    text += std::string(at % 17, 'e');
    EXPECT_EQ(FindKeywordAnyCase(text, 0, Keywords{"PROCEDURE", ""}), at);
    EXPECT_EQ(FindKeywordAnyCase(text, at + 1, Keywords{"PROCEDURE", ""}), npos);
  }
}

TEST(FindKeywordAnyCase, AgreesWithUpperCaseOnThisPlatform) {
  EXPECT_TRUE(AsciiFoldingMatchesUpperCase());
}

}  // namespace
}  // namespace quorvane
