#include "core/compiler_reading/keyword_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace quorvane::compiler_reading {
namespace {

TEST(FindReadingKeyword, OnlyWhereAStatementOfInterestMayBegin) {
  struct Case {
    std::string_view text;
    std::size_t at;  // where the keyword stands (inside XIncludeFile, EndModule...); npos: none
  };
  constexpr std::size_t kNone = std::string_view::npos;
  const Case cases[] = {
      {"Procedure X()", 0},
      {"  procedure.s X()", 2},
      {"x:ProcedureCDLL X()", 2},
      {"\tXIncludeFile \"a\"", 2},
      {"xincludefile \"a\"", 1},
      {"EndModule", 3},
      {"  endmacro", 5},
      {"CompilerIf #PB_Compiler_OS", 0},
      {"EndProcedure", kNone},
      {"  ProcedureReturn x", kNone},
      {"x = #PB_Compiler_OS", kNone},
      {"DeclareModule M : UseModule M", 7},
      {"  EndDeclareModule", 12},
      {"UseModule M : x = DeclareModuleX", kNone},
      {"MaxIncludeFile = 1", kNone},
      {"EndProcedure : Procedure Y()", 15},
      {"ProcedureReturn : MODULE M", 18},
      {"ModuleEx::Gadget(#Gadget) : Macros = 1", kNone},
      {"IncludeBinary \"a.png\" : x = Included", kNone},
      {"IncludePath \"a\" : IncludeFile \"b\"", 0},
      {"compilerendselect", 0},
      {"Module", 0},
      {"", kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(FindReadingKeyword(c.text, 0), c.at) << c.text;
}

// The block test looks at 32 or 64 places at a time: a keyword is found
// wherever it stands against those blocks, and a word it is part of is
// passed over there as well.
TEST(FindReadingKeyword, EveryPlaceAgainstTheBlocks) {
  for (std::size_t at = 0; at < 200; ++at) {
    std::string text(at, 'x');
    if (at > 0) text[at - 1] = ' ';
    text += "mACRo m";
    text.append(150, 'y');
    EXPECT_EQ(FindReadingKeyword(text, 0), at) << at;
    EXPECT_EQ(FindReadingKeyword(text, at + 1), std::string_view::npos) << at;
    text[at > 0 ? at - 1 : 0] = at > 0 ? 'z' : ' ';
    if (at > 0) {
      EXPECT_EQ(FindReadingKeyword(text, 0), std::string_view::npos) << at;
    }
  }
}

// A search for some of the keywords passes the others over, on every path:
// random texts of keywords, the words they are part of and line ends, long
// enough for the vector blocks, against the plain search.
TEST(FindReadingKeyword, SomeKeywordsOnEveryPathAsThePlainSearch) {
  const std::string_view pieces[] = {"Procedure P()",
                                     "EndProcedure",
                                     "XIncludeFile \"a\"",
                                     "DeclareModule M",
                                     "EndModule",
                                     "Macro M",
                                     "CompilerIf 1",
                                     "#PB_Compiler_OS",
                                     "\r\n",
                                     "\n",
                                     " ",
                                     "xxxxxxxxxxxxxxxxxxxx"};
  const unsigned sets[] = {kAllKeywords, kAllKeywords & ~kProcedureKeyword, kCompilerKeyword,
                           kIncludeKeyword | kMacroKeyword, kModuleKeyword};
  std::mt19937 random(11);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const std::size_t length = random() % 700;
    while (text.size() < length) text += pieces[random() % std::size(pieces)];
    const std::size_t from = text.empty() ? 0 : random() % text.size();
    for (const unsigned keywords : sets) {
      const std::size_t plain = FindReadingKeywordPlain(text, from, keywords);
      ASSERT_EQ(FindReadingKeyword(text, from, keywords), plain) << round << " " << keywords;
      if (keywords == kAllKeywords) continue;
      // What the plain search finds is one of those keywords.
      if (plain != std::string_view::npos) {
        const unsigned c = static_cast<unsigned char>(text[plain]) | 0x20;
        const unsigned found = c == 'p'   ? kProcedureKeyword
                               : c == 'i' ? kIncludeKeyword
                               : c == 'c' ? kCompilerKeyword
                               : (static_cast<unsigned char>(text[plain + 1]) | 0x20) == 'o'
                                   ? kModuleKeyword
                                   : kMacroKeyword;
        ASSERT_NE(found & keywords, 0u) << round;
      }
    }
  }
}

}  // namespace
}  // namespace quorvane::compiler_reading
