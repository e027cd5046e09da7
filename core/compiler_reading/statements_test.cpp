/*
 * Checks the line-splitting and byte-scanning helpers against slow, obvious answers. The scanning
 * helpers run over exhaustive ranges of lengths and byte values, because their 16-byte and 8-byte
 * steps can go wrong just where a block ends. The splitter and the continuation check run over
 * tables of short source lines, each chosen for one rule of literals, comments or separators.
 */
#include "core/compiler_reading/statements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::compiler_reading {
namespace {

// Trims each span and copies it out, so an empty statement shows up as "" rather than vanishing
// from the comparison.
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
    // The text is at least 21 bytes long, so a build with SSE2 takes the 16-byte look first;
    // lengths 16 to 20 pass its edge and go on in the byte loop.
    for (std::size_t length = 0; length <= 20; ++length) {
      std::string text;
      for (std::size_t i = 0; i < length; ++i) text += "aZ_9"[i % 4];
      text += static_cast<char>(end);
      text.append(20, 'x');
      const bool word_byte = (end >= 'a' && end <= 'z') || (end >= 'A' && end <= 'Z') ||
                             (end >= '0' && end <= '9') || end == '_';
      // A word byte at the end joins the run to the x's behind it: length 3 gives 24, any other
      // byte gives 3.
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

// Trailing blanks are found 16 bytes at a time, and words compared eight at
// a time: the same as byte by byte for every length, every byte value (the
// high ones included) and every place a difference stands.
TEST(EqualsAnyCase, AsByteByByte) {
  const auto plain = [](std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c) != upper[i]) return false;
    }
    return true;
  };
  const std::string upper = "PB_COMPILER_EXECUTABLEFORMAT";
  // Lengths below 8 take the byte loop, 8, 16 and 24 are whole blocks, and the rest need the
  // overlapping tail: at 28 it compares bytes 20 to 27 again.
  for (std::size_t length = 0; length <= upper.size(); ++length) {
    std::string word = upper.substr(0, length);
    // Steps of three land only on letters here; the underscores stand at 2 and 11, and setting
    // 0x20 in one would make it another byte.
    for (std::size_t i = 0; i < length; i += 3) word[i] = static_cast<char>(word[i] | 0x20);
    ASSERT_TRUE(EqualsAnyCase(word, upper.substr(0, length))) << word;
    for (std::size_t at = 0; at < length; ++at) {
      for (int byte = 0; byte < 256; ++byte) {
        std::string other = word;
        other[at] = static_cast<char>(byte);
        ASSERT_EQ(EqualsAnyCase(other, upper.substr(0, length)),
                  plain(other, upper.substr(0, length)))
            << length << " " << at << " " << byte;
      }
    }
  }
  for (std::size_t code = 0; code <= 40; ++code) {
    for (std::size_t blanks = 0; blanks <= 40; ++blanks) {
      std::string text(code, 'x');
      // A line feed, one above the tab in value, ends the code: it must survive the trimming.
      if (code > 0) text[code - 1] = '\t' + 1;
      for (std::size_t i = 0; i < blanks; ++i) text += i % 3 ? ' ' : '\t';
      ASSERT_EQ(TrimBlanks(text).size(), code) << code << " " << blanks;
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
  // Operand ends in the letters of And, but inside a longer word; '#' and '$' are not word bytes,
  // yet they too make what follows part of a name.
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
    // SplitLine reports the same answer through its own flag, so both are held to one table.
    LineCode code;
    SplitLine(c.line, &code);
    EXPECT_EQ(code.continues, c.continues) << c.line;
  }
}

}  // namespace
}  // namespace quorvane::compiler_reading
