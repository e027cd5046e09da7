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
  std::vector<StatementSpan> statements;         // in order; never empty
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

// Does code (a statement's code, no comment) end with such a token?
bool CodeContinues(std::string_view code);

// Is line one statement that does not continue and whose first word
// of_interest rejects? Told in one look at the line for the common line;
// false whenever it would take the splitting to know (a literal, a ':').
bool OneStatementOfNoInterest(std::string_view line,
                              bool (*of_interest)(std::string_view first_word));

// Spaces and tabs trimmed at both ends.
inline std::string_view TrimBlanks(std::string_view text) {
  std::size_t first = 0, last = text.size();
  while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
  return text.substr(first, last - first);
}

// A letter, digit or '_': the bytes a keyword or a name is made of. Asked
// for every byte of every word the reading looks at: one look in a table.
struct WordBytes {
  bool at[256] = {};
  constexpr WordBytes() {
    for (int c = 0; c < 256; ++c)
      at[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }
};
inline constexpr WordBytes kWordBytes;
inline bool IsWordByte(char c) { return kWordBytes.at[static_cast<unsigned char>(c)]; }

// The first word of text (its leading word bytes).
inline std::string_view FirstWord(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && IsWordByte(text[n])) ++n;
  return text.substr(0, n);
}

// Compares a text with an upper-case keyword in any letter case.
inline bool EqualsAnyCase(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c) != upper[i]) return false;
  }
  return true;
}

// Does text begin with the upper-case keyword (in any letter case) as a whole
// word (no word byte behind it)?
bool StartsWithWord(std::string_view text, std::string_view keyword);

}  // namespace quorvane::compiler_reading
