#include "core/compiler_reading/statements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::compiler_reading {
namespace {

std::vector<std::string> Statements(std::string_view line) {
  LineCode code;
  SplitLine(line, &code);
  std::vector<std::string> texts;
  for (const StatementSpan& span : code.statements)
    texts.emplace_back(TrimBlanks(line.substr(span.begin, span.end - span.begin)));
  return texts;
}

TEST(SplitLine, LiteralsCommentsAndSeparators) {
  struct Case {
    std::string_view line;
    std::vector<std::string> statements;
  };
  const Case cases[] = {
      {"a = 1 : b = 2", {"a = 1", "b = 2"}},
      {"x = M::Get() : y = M::#Const", {"x = M::Get()", "y = M::#Const"}},
      {"Debug \"a:b;c\" : z", {"Debug \"a:b;c\"", "z"}},
      {"c = ';' : d = ':'", {"c = ';'", "d = ':'"}},
      {"s = ~\"q\\\"; r:\" : t", {"s = ~\"q\\\"; r:\"", "t"}},
      {"s = ~\"end\\\\\" ; comment : no", {"s = ~\"end\\\\\""}},
      // no escapes in a plain literal: its \" ends it, and the last quote
      // opens a literal that holds the ';'
      {"s = \"no \\\" escape\" ; x", {"s = \"no \\\" escape\" ; x"}},
      {"Label: Procedure X()", {"Label", "Procedure X()"}},
      {"a = \"open", {"a = \"open"}},
      {"; only a comment", {""}},
      {"a :", {"a", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Statements(c.line), c.statements) << c.line;
}

TEST(LineContinues, OnlyTheTokensThatCarryOnAtTheEndOfTheCode) {
  struct Case {
    std::string_view line;
    bool continues;
  };
  const Case cases[] = {
      {"Procedure X(a,", true},
      {"Procedure X(a,   ; more below", true},
      {"x = a +\t", true},
      {"flags = #A |", true},
      {"If a And", true},
      {"If a or", true},
      {"If a XOr", true},
      {"x = Operand", false},
      {"x = #And", false},
      {"x = a$Or", false},
      {"Debug \"a,\"", false},
      {"Debug \"a\" ; b,", false},
      {"c = ','", false},
      {"x = 1", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LineContinues(c.line), c.continues) << c.line;
    LineCode code;
    SplitLine(c.line, &code);
    EXPECT_EQ(code.continues, c.continues) << c.line;
  }
}

}  // namespace
}  // namespace quorvane::compiler_reading
