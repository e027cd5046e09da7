// Finding where statements begin and end on a source line as the compiler
// does: string and character literals and comments are recognised, ':'
// separates statements, '::' joins a module name to an item.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace quorvane::compiler_reading {

struct StatementSpan {
  std::size_t begin = 0;  // first byte of the statement's code
  std::size_t end = 0;    // one past its last byte (the separator, comment or line end)
};

struct LineCode {
  std::vector<StatementSpan> statements;  // in order; never empty
  std::size_t comment = std::string_view::npos;  // where the ';' comment begins
  bool continues = false;  // the code ends with a token that carries on to the next line
};

// Splits line into its statements. Every statement's span is kept, the empty
// ones too, so that the first span is always the part that a continuation of
// the line before would join.
void SplitLine(std::string_view line, LineCode* code);

// Does the code of line (its part before any comment) end so that the
// statement carries on to the next line: with ',', '+' or '|', or with the
// whole word And, Or or XOr? Cheap for the common line that cannot.
bool LineContinues(std::string_view line);

// Spaces and tabs trimmed at both ends.
std::string_view TrimBlanks(std::string_view text);

// A letter, digit or '_': the bytes a keyword or a name is made of.
bool IsWordByte(char c);

// Does text begin with the upper-case keyword (in any letter case) as a whole
// word (no word byte behind it)?
bool StartsWithWord(std::string_view text, std::string_view keyword);

// The first word of text (its leading word bytes).
std::string_view FirstWord(std::string_view text);

// Compares a text with an upper-case keyword in any letter case.
bool EqualsAnyCase(std::string_view text, std::string_view upper);

}  // namespace quorvane::compiler_reading
