#include "core/scan/keyword_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/scan/cpu.h"

namespace quorvane {
namespace {

constexpr auto npos = std::string_view::npos;

// Each search path on its own. The plain one runs on every machine; the AVX2
// one only where the CPU has it, and is then held against the plain one.
struct SearchPath {
  const char* name;
  std::size_t (*keyword)(std::string_view, std::size_t, Keywords);
  std::size_t (*line_end)(std::string_view, std::size_t);
  std::size_t (*line_start)(std::string_view, std::size_t);
  bool (*keyword_line)(std::string_view, std::size_t, const PreparedKeywords&, KeywordLine*);
};

void PrintTo(const SearchPath& path, std::ostream* out) { *out << path.name; }

const SearchPath kPlain{"plain", plain::FindKeywordAnyCase, plain::FindLineEnd,
                        plain::FindLineStart, plain::FindKeywordLine};
const SearchPath kAvx2{"avx2", avx2::FindKeywordAnyCase, avx2::FindLineEnd, avx2::FindLineStart,
                       avx2::FindKeywordLine};
const SearchPath kChosen{"chosen", FindKeywordAnyCase, FindLineEnd, FindLineStart, FindKeywordLine};

class SearchPaths : public ::testing::TestWithParam<SearchPath> {
 protected:
  void SetUp() override {
    if (GetParam().keyword == kAvx2.keyword && !CpuHasAvx2())
      GTEST_SKIP() << "this CPU has no AVX2 (or the build has no AVX2 path)";
  }
};

INSTANTIATE_TEST_SUITE_P(, SearchPaths, ::testing::Values(kPlain, kAvx2, kChosen),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SearchPaths, KeywordInAnyLetterCaseOnlyLetters) {
  struct Case {
    std::string text;
    std::size_t from, expected;
  };
  const Case cases[] = {
      {"procedure", 0, 0},
      {"x PrOcEdUrE", 0, 2},
      {"procedur", 0, npos},
      {"procedurE", 1, npos},
      {"procedure", 9, npos},
      {"", 0, npos},
      {"EndProcedure : Procedure", 4, 15},
      {"proc\xE9"
       "dure",
       0, npos},  // only a-z/A-Z fold
      {"pROCEDURE\x80", 0, 0},
      {"0ROCEDURE", 0, npos},     // '0' | 0x20 is not 'p'
      {"P\x12OCEDURE", 0, npos},  // 0x12 | 0x20 == 'r' ^ 0x40: no letter
      {std::string(70, 'p') + "PROCEDURE", 0, 70},
      {std::string(70, 'p') + "PROCEDUR", 0, npos},
      {"procedure" + std::string(70, ' ') + "procedure", 1, 79},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetParam().keyword(c.text, c.from, Keywords{"PROCEDURE", ""}), c.expected) << c.text;
  EXPECT_EQ(
      GetParam().keyword(std::string(40, '.') + "includefile" + std::string(40, '.') + "procedure",
                         0, Keywords{"PROCEDURE", "INCLUDEFILE"}),
      40u);
}

// The vector loops take 32 or 64 start positions at a time; every offset of
// the keyword against that stride, and a text ending right after it, must
// match.
TEST_P(SearchPaths, KeywordAtEveryOffsetAcrossBlocks) {
  for (std::size_t at = 0; at < 270; ++at) {
    std::string text(at, 'p');
    text += "proceDURE";
    EXPECT_EQ(GetParam().keyword(text, 0, Keywords{"PROCEDURE", ""}), at);
    text += std::string(at % 17, 'e');
    EXPECT_EQ(GetParam().keyword(text, 0, Keywords{"PROCEDURE", ""}), at);
    EXPECT_EQ(GetParam().keyword(text, at + 1, Keywords{"PROCEDURE", ""}), npos);
  }
}

TEST_P(SearchPaths, LineEndAndLineStart) {
  struct Case {
    std::string text;
    std::size_t at, end, start;
  };
  const std::string wide(40, 'x');
  const Case cases[] = {
      {"", 0, 0, 0},
      {"abc", 0, 3, 0},
      {"abc", 3, 3, 0},
      {"ab\ncd", 1, 2, 0},
      {"ab\ncd", 2, 2, 0},  // the terminator ends the line it stands in
      {"ab\ncd", 3, 5, 3},
      {"ab\ncd", 5, 5, 3},
      {"ab\r\ncd", 4, 6, 4},
      {"ab\rcd", 4, 5, 3},
      {std::string("ab\0cd", 5), 4, 5, 3},
      {"\n", 0, 0, 0},
      {"\n", 1, 1, 1},
      {"\n\n", 1, 1, 1},
      {wide + "\n" + wide, 60, 81, 41},
      {wide + wide + "\r" + wide, 70, 80, 0},
      {"\n" + wide + wide, 80, 81, 1},
      {wide + wide + wide + "\n", 0, 120, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetParam().line_end(c.text, c.at), c.end)
        << ::testing::PrintToString(c.text) << " " << c.at;
    EXPECT_EQ(GetParam().line_start(c.text, c.at), c.start)
        << ::testing::PrintToString(c.text) << " " << c.at;
  }
}

// The line around a hit reaches past the 32 bytes looked at together, on
// either side, and past the position the search starts from; a hit the
// loop's last block cannot hold is found by the tail.
TEST_P(SearchPaths, KeywordLine) {
  struct Case {
    std::string text;
    std::size_t from;
    bool found;
    KeywordLine line;
  };
  const std::string wide(40, 'x');
  const Case cases[] = {
      {"", 0, false, {}},
      {wide + "\n" + wide, 0, false, {}},
      {"a\nxx procedure yy\r\nb", 0, true, {2, 5, 17, false}},
      {"a\nxx procedure yy\r\nb", 3, true, {2, 5, 17, false}},
      {wide + wide + "IncludeFile" + wide + "\r" + wide, 0, true, {0, 80, 131, true}},
      {"\n" + wide + "procedure" + wide + wide + wide, 0, true, {1, 41, 170, false}},
      {wide + "\n" + wide + std::string(1, '\0') + wide + "includefile",
       50,
       true,
       {82, 122, 133, true}},
      {wide + "\n" + wide + "procedur" + wide, 0, false, {}},
  };
  const PreparedKeywords keywords({"PROCEDURE", "INCLUDEFILE"});
  for (const Case& c : cases) {
    KeywordLine line;
    ASSERT_EQ(GetParam().keyword_line(c.text, c.from, keywords, &line), c.found)
        << ::testing::PrintToString(c.text);
    if (!c.found) continue;
    EXPECT_EQ(line.begin, c.line.begin) << ::testing::PrintToString(c.text);
    EXPECT_EQ(line.hit, c.line.hit) << ::testing::PrintToString(c.text);
    EXPECT_EQ(line.end, c.line.end) << ::testing::PrintToString(c.text);
    EXPECT_EQ(line.second, c.line.second) << ::testing::PrintToString(c.text);
  }
}

// Lines whose first keyword stands otherwise than wanted are passed over
// whole, even where a later keyword on them would stand as wanted; a keyword
// that opens its line, or the second one with nothing asked of it, is taken.
TEST_P(SearchPaths, KeywordLinePassesOverLinesStandingOtherwise) {
  struct Case {
    std::string text;
    std::size_t hit;  // npos: none
  };
  const std::string wide(40, 'x');
  const Case cases[] = {
      {"EndProcedure\nprocedureReturn", 13},
      {"EndProcedure : Procedure x\n Procedure.i y", 28},
      {wide + "xProcedure " + wide + "\n" + wide + ":procedure:" + wide, 133},
      {wide + ":procedure" + wide + "\r\n" + wide + " procedure.i", 133},
      {wide + " Procedure", npos},  // nothing after it on its line
      {wide + " Procedure\n", npos},
      {wide + " ProcedureReturn\r" + wide + "xIncludeFileX", 98},
      {wide + " ProcedureReturn\r" + wide + "xIncludeFileX Procedure x", 98},
  };
  const PreparedKeywords keywords({"PROCEDURE", "INCLUDEFILE"}, {" :", " .:"});
  for (const Case& c : cases) {
    KeywordLine line;
    const bool found = GetParam().keyword_line(c.text, 0, keywords, &line);
    EXPECT_EQ(found ? line.hit : npos, c.hit) << ::testing::PrintToString(c.text);
  }
}

// Random texts of the bytes that matter (terminators, the keywords' letters
// in both cases, bytes one bit away from them) and of every length around the
// vector widths: each fast path must give the plain one's positions everywhere.
class FastPathAgrees : public SearchPaths {};

INSTANTIATE_TEST_SUITE_P(, FastPathAgrees, ::testing::Values(kAvx2),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(FastPathAgrees, OnRandomTexts) {
  const SearchPath& fast_path = GetParam();
  static constexpr char kBytes[] = "\n\r\0 .:PpRrOoCcEeDdUuIiNnLlFf\x10\x12\xD0\xF0xX";
  const std::string alphabet(kBytes, sizeof kBytes - 1);
  const Keywords keywords[] = {{"PROCEDURE", ""}, {"INCLUDEFILE", "PROCEDURE"}, {"PR", ""}};
  std::mt19937 random(20150430);
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 400, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    if (round % 3 == 0 && text.size() > 20)
      text.replace(random() % (text.size() - 12), 9, "pRoCeDuRe");
    // Every fourth text keeps its terminators rare, so that lines reach
    // across many vector widths.
    if (round % 4 == 1)
      for (char& c : text)
        if ((c == '\n' || c == '\r' || c == '\0') && random() % 8 != 0) c = 'x';
    const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
    const Keywords k = keywords[round % 3];
    const PreparedKeywords prepared =
        round % 5 < 2 ? PreparedKeywords(k) : PreparedKeywords(k, {" :", " .:"}, {" ", " \""});
    KeywordLine fast, plain_line;
    const bool found = fast_path.keyword_line(text, at, prepared, &fast);
    ASSERT_EQ(found, plain::FindKeywordLine(text, at, prepared, &plain_line))
        << ::testing::PrintToString(text) << " from " << at;
    if (found) {
      ASSERT_EQ(fast.begin, plain_line.begin) << ::testing::PrintToString(text) << " from " << at;
      ASSERT_EQ(fast.hit, plain_line.hit) << ::testing::PrintToString(text) << " from " << at;
      ASSERT_EQ(fast.end, plain_line.end) << ::testing::PrintToString(text) << " from " << at;
      ASSERT_EQ(fast.second, plain_line.second) << ::testing::PrintToString(text) << " from " << at;
    }
    ASSERT_EQ(fast_path.keyword(text, at, k), plain::FindKeywordAnyCase(text, at, k))
        << ::testing::PrintToString(text) << " from " << at;
    // The line's ends as the terminators tell them, one byte after the other.
    std::size_t end = at, start = at;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r' && text[end] != '\0') ++end;
    while (start > 0 && text[start - 1] != '\n' && text[start - 1] != '\r' && text[start - 1] != '\0')
      --start;
    for (const SearchPath* path : {&fast_path, &kPlain}) {
      ASSERT_EQ(path->line_end(text, at), end)
          << path->name << " " << ::testing::PrintToString(text) << " from " << at;
      ASSERT_EQ(path->line_start(text, at), start)
          << path->name << " " << ::testing::PrintToString(text) << " before " << at;
    }
  }
}

TEST(FindKeywordAnyCase, AgreesWithUpperCaseOnThisPlatform) {
  EXPECT_TRUE(AsciiFoldingMatchesUpperCase());
}

}  // namespace
}  // namespace quorvane
