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

// Blanks and words are told 16 bytes at a time where there are so many: the
// same as byte by byte, for every length and every byte that ends them.
TEST(FirstWord, AsByteByByteAtEveryLength) {
  for (int end = 0; end < 256; ++end) {
    for (std::size_t length = 0; length <= 20; ++length) {
      std::string text;
      for (std::size_t i = 0; i < length; ++i) text += "aZ_9"[i % 4];
      text += static_cast<char>(end);
      text.append(20, 'x');
      const bool word_byte = (end >= 'a' && end <= 'z') || (end >= 'A' && end <= 'Z') ||
                             (end >= '0' && end <= '9') || end == '_';
      const std::size_t expected = word_byte ? length + 1 + 20 : length;
      ASSERT_EQ(FirstWord(text).size(), expected) << end << " " << length;
      std::string blanks(length, length % 2 ? ' ' : '\t');
      blanks += static_cast<char>(end);
      blanks.append(20, 'x');
      const bool blank = end == ' ' || end == '\t';
      ASSERT_EQ(LeadingBlanks(blanks), blank ? length + 1 : length) << end << " " << length;
      ASSERT_EQ(TrimBlanks(blanks).size(), blanks.size() - (blank ? length + 1 : length));
    }
  }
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
