#include "core/compiler_reading/keyword_filter.h"

#include <gtest/gtest.h>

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
      {"DeclareModule M : UseModule M", kNone},
      {"MaxIncludeFile = 1", kNone},
      {"EndProcedure : Procedure Y()", 15},
      {"ProcedureReturn : MODULE M", 18},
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

}  // namespace
}  // namespace quorvane::compiler_reading
