/*
 * Runs one table of single source statements through ConstantStatementOf and compares the kind,
 * name, expression and binary flag it returns. Rows leave out the fields that should stay empty or
 * false, so a kNone row also checks that no name or expression comes back.
 */
#include "core/compiler_reading/constant_statements.h"

#include <gtest/gtest.h>

namespace quorvane::compiler_reading {
namespace {

// Names come back without '#' but with a closing '$'. Keywords match in either case but only as
// whole words: EnumerationX opens nothing. In the Separator$ row the backslash escapes nothing, so
// the expression is quote, backslash, quote.
TEST(ConstantStatementOf, DefinitionsEnumerationsAndModules) {
  using K = ConstantStatement::Kind;
  const struct {
    std::string_view statement;
    K kind;
    std::string_view name = {};
    std::string_view expression = {};
    bool binary = false;
  } cases[] = {
      {"#CompileWindows = 1", K::kDefine, "CompileWindows", "1"},
      {"  #Separator$=\"\\\"  ", K::kDefine, "Separator$", "\"\\\""},
      {"#A = #B + (1 = 1)", K::kDefine, "A", "#B + (1 = 1)"},
      {"#Empty =", K::kDefine, "Empty", ""},
      {"#GadgetOK", K::kItem, "GadgetOK"},
      {"#Flag\t", K::kItem, "Flag"},
      {"Enumeration", K::kOpenEnumeration, {}, ""},
      {"enumeration Gadget 10 Step 5", K::kOpenEnumeration, {}, "Gadget 10 Step 5"},
      {"EnumerationBinary", K::kOpenEnumeration, {}, "", true},
      {"ENUMERATIONBINARY Flags", K::kOpenEnumeration, {}, "Flags", true},
      {"EndEnumeration", K::kCloseEnumeration},
      {"UseModule Tools", K::kUseModule, "Tools"},
      {"unusemodule Tools", K::kUnuseModule, "Tools"},
      // No definition.
      {"#A + 1", K::kNone},
      {"#1 = 2", K::kNone},
      {"#", K::kNone},
      {"A = 1", K::kNone},
      {"EnumerationX", K::kNone},
      {"Enumerations = 1", K::kNone},
      {"UseModule", K::kNone},
      {"UseModule A B", K::kNone},
      {"Debug #A", K::kNone},
      {"", K::kNone},
  };
  for (const auto& c : cases) {
    const ConstantStatement s = ConstantStatementOf(c.statement);
    EXPECT_EQ(s.kind, c.kind) << c.statement;
    EXPECT_EQ(s.name, c.name) << c.statement;
    EXPECT_EQ(s.expression, c.expression) << c.statement;
    EXPECT_EQ(s.binary, c.binary) << c.statement;
  }
}

}  // namespace
}  // namespace quorvane::compiler_reading
