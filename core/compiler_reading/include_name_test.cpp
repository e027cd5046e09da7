/*
 * Runs EvaluateName over two tables of expressions, first with the path constants alone, then with
 * a ConstantTable to look other names up in.
 */
#include "core/compiler_reading/include_name.h"

#include <gtest/gtest.h>

#include "core/compiler_reading/constant_table.h"

namespace quorvane::compiler_reading {
namespace {

// No other constants are passed here, so others is null and #MySources and #Dir$ fail without a
// lookup. The directory is joined as it stands: "/p/" and "/x.pbi" give /p//x.pbi, with both
// slashes kept.
TEST(EvaluateName, LiteralsAndTheCompilersPathConstants) {
  struct Case {
    std::string_view expression;
    std::string_view home;
    bool evaluated;
    std::string_view name;
  };
  const Case cases[] = {
      {"\"x.pbi\"", "", true, "x.pbi"},
      {"  \"  x.pbi \"  ", "", true, "  x.pbi "},
      {"#PB_Compiler_FilePath + \"x.pbi\"", "", true, "/p/x.pbi"},
      {"#pb_compiler_filepath+\"/x.pbi\"", "", true, "/p//x.pbi"},
      {"#PB_Compiler_Home + \"Include/y.pbi\"", "/pb/", true, "/pb/Include/y.pbi"},
      {"#PB_Compiler_Home + \"y.pbi\"", "", false, ""},
      {"\"a\" + \"b\" + \"c.pbi\"", "", true, "abc.pbi"},
      {"~\"dir\\\\x.pbi\"", "", true, "dir\\x.pbi"},
      {"#MySources + \"x.pb\"", "", false, ""},
      {"#Dir$ + \"x.pb\"", "", false, ""},
      {"Path() + \"x.pbi\"", "", false, ""},
      {"\"x.pbi", "", false, ""},
      {"\"x.pbi\" +", "", false, ""},
      {"", "", false, ""},
  };
  for (const Case& c : cases) {
    std::string name;
    EXPECT_EQ(EvaluateName(c.expression, {"/p/", c.home}, &name), c.evaluated) << c.expression;
    // A failed evaluation may leave the terms read before the failure in name: "x.pbi" + returns
    // false with x.pbi already appended.
    if (c.evaluated) {
      EXPECT_EQ(name, c.name) << c.expression;
    }
  }
}

TEST(EvaluateName, StringConstantsKnownEverywhere) {
  OnePlace places;
  ConstantTable constants(places);
  // Names are given without '#' but with their '$', the form in which ReadTerm asks for them. The
  // lookup ignores case, as #separator shows.
  constants.Give("Separator", Scalar::String("/"));
  constants.Give("DEFAULT_DebuggerSource$", Scalar::String("../Debugger/"));
  constants.Give("Number", Scalar::Number(5));
  const struct {
    std::string_view expression;
    bool evaluated;
    std::string_view name;
  } cases[] = {
      {"\"..\" + #Separator + \"DialogManager\" + #Separator + \"Common.pb\"", true,
       "../DialogManager/Common.pb"},
      {"#DEFAULT_DebuggerSource$ + \"DebuggerCommon.pb\"", true, "../Debugger/DebuggerCommon.pb"},
      {"#PB_Compiler_FilePath + #separator", true, "/p//"},
      {"#Number + \"x\"", false, ""},
      {"#Unknown + \"x\"", false, ""},
      {"#DEFAULT_DebuggerSource + \"x\"", false, ""},  // the '$' is the name's
  };
  for (const auto& c : cases) {
    std::string name;
    EXPECT_EQ(EvaluateName(c.expression, {"/p/", "", &constants}, &name), c.evaluated)
        << c.expression;
    // The failing rows cover a number, a name never given and one that lacks its '$'.
    if (c.evaluated) {
      EXPECT_EQ(name, c.name) << c.expression;
    }
  }
}

}  // namespace
}  // namespace quorvane::compiler_reading
