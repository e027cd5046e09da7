#include "core/compiler_reading/procedures.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::compiler_reading {
namespace {

// Every name the reading compares (a DeclareModule block's Declare, a
// hand-written Declare in a body, a procedure's own line) comes from one
// place: the word behind the keyword and the return type, however the
// blanks around the type's dot stand.
TEST(DeclaredName, BehindTheKeywordAndTheReturnType) {
  struct Case {
    std::string_view header;
    std::string_view name;
  };
  const Case cases[] = {
      {"Declare Other(x)", "Other"},
      {"Declare.s Other(x)", "Other"},
      {"Declare. s Other(x)", "Other"},
      {"Declare .s Other(x)", "Other"},
      {"Declare\t.\ts\tOther(x)", "Other"},
      {"Procedure. q AddDateA (DateA. q, Days.i)", "AddDateA"},
      {"DeclareCDLL.i  Exported (a)", "Exported"},
      {"Declare", ""},
      {"Declare.s", ""},
      {"Declare. ", ""},
      {"Declare ()", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DeclaredName(c.header), c.name) << c.header;
}

// A Declare line keeps the header as written, blanks after the dot too;
// the name it gives is the procedure's.
TEST(AppendDeclareLine, KeepsTheHeaderAsWritten) {
  struct Case {
    std::string_view statement;
    std::string_view declare;  // empty: no procedure
  };
  const Case cases[] = {
      {"Procedure. q AddDateA (DateA. q)", "Declare. q AddDateA (DateA. q)"},
      {"ProcedureC.d ratio()", "DeclareC.d ratio()"},
      {"Runtime ProcedureDLL X()", "DeclareDLL X()"},
      {"procedurecdll\tY()", "DeclareCDLL\tY()"},
      {"ProcedureReturn x", ""},
      {"ProcedureIndex = 1", ""},
      {"Procedure", ""},
  };
  for (const Case& c : cases) {
    std::string declares;
    EXPECT_EQ(AppendDeclareLine(c.statement, &declares), !c.declare.empty()) << c.statement;
    EXPECT_EQ(declares, c.declare) << c.statement;
  }
}

}  // namespace
}  // namespace quorvane::compiler_reading
