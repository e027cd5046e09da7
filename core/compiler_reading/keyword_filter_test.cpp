#include "core/compiler_reading/keyword_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::compiler_reading {
namespace {

bool StartsAnyCase(std::string_view text, std::string_view upper) {
  if (text.size() < upper.size()) return false;
  for (std::size_t i = 0; i < upper.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != upper[i]) return false;
  return true;
}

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
      {"UseModule M : x = DeclareModuleX", 3},
      {"x = UseModuleX", kNone},
      {"  EndEnumeration", 5},
      {"EnumerationBinary", 0},
      {"#X = 1 : Enumerations = 2", kNone},
      {"MaxIncludeFile = 1", kNone},
      {"EndProcedure : Procedure Y()", 15},
      {"ProcedureReturn : MODULE M", 18},
      {"ModuleEx::Gadget(#Gadget) : Macros = 1", kNone},
      {"IncludeBinary \"a.png\" : x = Included", kNone},
      {"IncludePath \"a\" : IncludeFile \"b\"", 0},
      {"compilerendselect", 0},
      {"Module", 0},
      {"", kNone},
      {"Declare.s X()", 0},
      {"  declarecdll X()", 2},
      {"Declare", kNone},
      {"x = Declared : Declare(a)", kNone},
      {"ProcedureC.s X()", 0},
      {"ProcedureCx()", kNone},
      {"Procedure", kNone},
      {"CompilerEndIfX : #PB_Compiler_Version", kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindReadingKeyword(c.text, 0), c.at) << c.text;
    EXPECT_EQ(FindReadingKeywordSkipping(c.text, 0), c.at) << c.text;
    EXPECT_EQ(FindReadingKeywordPlain(c.text, 0), c.at) << c.text;
  }
  // Declare statements are looked for only where asked.
  EXPECT_EQ(FindReadingKeyword("Declare X()", 0, kEveryPlace & ~kInModules), kNone);
  EXPECT_EQ(FindReadingKeyword("Declare X() : Macro M", 0, kInCompiledCode), 14u);
}

// Where the program's constants are followed, a '#' that may begin a
// statement stops the search too: after blanks at a line's start or after
// a ':', with a name behind it.
TEST(FindReadingKeyword, ConstantDefinitionsWhereAsked) {
  struct Case {
    std::string_view text;
    std::size_t at;
  };
  constexpr std::size_t kNone = std::string_view::npos;
  const Case cases[] = {
      {"#X = 1", 0},
      {"  #Separator$ = \"/\"", 2},
      {"x = 1 : #A = 2", 8},
      {"x = 1\n\t#A", 7},
      {"x = 1\r#A", 6},
      {"x = #PB_Any : y = 2", kNone},
      {"Debug #X", kNone},
      {"# = 1 : #1 = 2", kNone},
      {"#X = 1 : Macro M", 0},
      {"x = #A : Macro M", 9},
      {"", kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindReadingKeyword(c.text, 0, kInCompiledCode | kDefinitionLines), c.at) << c.text;
    EXPECT_EQ(FindReadingKeywordSkipping(c.text, 0, kInCompiledCode | kDefinitionLines), c.at)
        << c.text;
    EXPECT_EQ(FindReadingKeywordPlain(c.text, 0, kInCompiledCode | kDefinitionLines), c.at)
        << c.text;
  }
  // Not asked: a definition alone is passed over.
  EXPECT_EQ(FindReadingKeyword("#X = 1", 0, kInCompiledCode), kNone);
  // Long enough for the block search, the '#' after it.
  const std::string long_line = std::string(100, ' ') + "x = 1 : #Y = 2";
  EXPECT_EQ(FindReadingKeyword(long_line, 0, kInCompiledCode | kDefinitionLines), 108u);
}

// The block test looks at 32 places at a time, the skipping search at a
// window of a few: a keyword is found wherever it stands against those
// blocks and windows, and a word it is part of is passed over there as well.
TEST(FindReadingKeyword, EveryPlaceAgainstTheBlocks) {
  for (std::size_t at = 0; at < 200; ++at) {
    std::string text(at, 'x');
    if (at > 0) text[at - 1] = ' ';
    text += "mACRo m";
    text.append(150, 'y');
    for (const auto find : {FindReadingKeyword, FindReadingKeywordSkipping}) {
      EXPECT_EQ(find(text, 0, kEveryPlace), at) << at;
      EXPECT_EQ(find(text, at + 1, kEveryPlace), std::string_view::npos) << at;
    }
    text[at > 0 ? at - 1 : 0] = at > 0 ? 'z' : ' ';
    if (at > 0) {
      EXPECT_EQ(FindReadingKeyword(text, 0), std::string_view::npos) << at;
      EXPECT_EQ(FindReadingKeywordSkipping(text, 0), std::string_view::npos) << at;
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
                                     "Declare.s D()",
                                     "ProcedureReturn",
                                     "EndModule",
                                     "Macro M",
                                     "CompilerIf 1",
                                     "#PB_Compiler_OS",
                                     "\r\n",
                                     "\n",
                                     " ",
                                     "xxxxxxxxxxxxxxxxxxxx"};
  // Per place, the words whose statements the walk looks for there.
  const std::vector<std::pair<unsigned, std::vector<std::string_view>>> words_of_place = {
      {kInEveryBranch, {"COMPILER"}},
      {kInCompiledCode, {"INCLUDE", "MODULE", "MACRO"}},
      {kWhereListed, {"PROCEDURE"}},
      {kInModules, {"DECLARE"}},
  };
  const unsigned sets[] = {kEveryPlace, kInEveryBranch | kInCompiledCode | kWhereListed,
                           kInEveryBranch | kInCompiledCode, kInEveryBranch, kWhereListed,
                           kInModules, kInCompiledCode | kInModules};
  std::mt19937 random(11);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const std::size_t length = random() % 700;
    while (text.size() < length) text += pieces[random() % std::size(pieces)];
    const std::size_t from = text.empty() ? 0 : random() % text.size();
    for (const unsigned places : sets) {
      const std::size_t plain = FindReadingKeywordPlain(text, from, places);
      ASSERT_EQ(FindReadingKeyword(text, from, places), plain) << round << " " << places;
      ASSERT_EQ(FindReadingKeywordSkipping(text, from, places), plain) << round << " " << places;
      if (plain == std::string_view::npos) continue;
      // What the plain search finds is in one of the words of those places
      // (the word may begin a little before).
      bool wanted = false;
      for (const auto& [place, words] : words_of_place) {
        if ((place & places) == 0) continue;
        for (const std::string_view word : words)
          for (std::size_t back = 0; back <= 10 && back <= plain; ++back)
            if (StartsAnyCase(std::string_view(text).substr(plain - back), word)) wanted = true;
      }
      ASSERT_TRUE(wanted) << round << " " << places << " " << text.substr(plain, 20);
    }
  }
}

}  // namespace
}  // namespace quorvane::compiler_reading
