#include "core/compiler_reading/statements.h"

#include <cstring>

namespace quorvane::compiler_reading {
namespace {

// The bytes where the splitting has something to decide: a literal, a
// comment or a separator may begin there.
struct SpecialBytes {
  bool at[256] = {};
  constexpr SpecialBytes() {
    for (unsigned char c : {'"', '\'', '~', ';', ':'}) at[c] = true;
  }
  bool operator()(char c) const { return at[static_cast<unsigned char>(c)]; }
};
constexpr SpecialBytes kSpecial;

// The first byte at or after i where the splitting has something to decide;
// line.size() when there is none. Most of a line is plain code.
inline std::size_t NextSpecial(std::string_view line, std::size_t i) {
  while (i < line.size() && !kSpecial(line[i])) ++i;
  return i;
}

// Position after the literal that begins at i (a '"', a '~"' or a '''); the
// end of the line when it is not closed there.
std::size_t SkipLiteral(std::string_view line, std::size_t i) {
  if (line[i] == '~') {  // ~"..." with backslash escapes
    for (i += 2; i < line.size(); ++i) {
      if (line[i] == '\\') {
        ++i;
      } else if (line[i] == '"') {
        return i + 1;
      }
    }
    return line.size();
  }
  const char quote = line[i];
  for (++i; i < line.size(); ++i)
    if (line[i] == quote) return i + 1;
  return line.size();
}

bool EndsWithWord(std::string_view code, std::string_view upper) {
  if (code.size() < upper.size()) return false;
  const std::size_t at = code.size() - upper.size();
  if (!EqualsAnyCase(code.substr(at), upper)) return false;
  if (at == 0) return true;
  const char before = code[at - 1];
  return !IsWordByte(before) && before != '#' && before != '$' && before != '\\' && before != '.';
}

}  // namespace

bool CodeContinues(std::string_view code) {
  // Only the last byte of the code tells for most lines: the blanks before
  // the code are trimmed only where a word must be looked at.
  code = code.substr(0, EndBeforeBlanks(code));
  if (code.empty()) return false;
  const char last = code.back();
  if (last == ',' || last == '+' || last == '|') return true;
  if ((last | 0x20) != 'd' && (last | 0x20) != 'r') return false;
  code = code.substr(LeadingBlanks(code));
  return EndsWithWord(code, "AND") || EndsWithWord(code, "OR") || EndsWithWord(code, "XOR");
}

bool StartsWithWord(std::string_view text, std::string_view keyword) {
  return text.size() >= keyword.size() && EqualsAnyCase(text.substr(0, keyword.size()), keyword) &&
         (text.size() == keyword.size() || !IsWordByte(text[keyword.size()]));
}

void SplitLine(std::string_view line, LineCode* code) {
  code->statements.clear();
  code->comment = std::string_view::npos;
  std::size_t begin = 0;
  std::size_t i = 0;
  while ((i = NextSpecial(line, i)) < line.size()) {
    const char c = line[i];
    if (c == '"' || c == '\'' || (c == '~' && i + 1 < line.size() && line[i + 1] == '"')) {
      i = SkipLiteral(line, i);
    } else if (c == ';') {
      code->comment = i;
      break;
    } else if (c == ':') {
      if (i + 1 < line.size() && line[i + 1] == ':') {
        i += 2;  // Module::Item
        continue;
      }
      code->statements.push_back({begin, i});
      begin = ++i;
    } else {
      ++i;
    }
  }
  const std::size_t end = code->comment == std::string_view::npos ? line.size() : code->comment;
  code->statements.push_back({begin, end});
  code->continues = CodeContinues(line.substr(begin, end - begin));
}

bool LineContinues(std::string_view line) {
  // Only a line whose last byte before the blanks can end a continuation
  // token, or that has a comment (behind which the code may end so), can.
  std::size_t last = line.size();
  while (last > 0 && (line[last - 1] == ' ' || line[last - 1] == '\t')) --last;
  if (last == 0) return false;
  switch (line[last - 1]) {
    case ',':
    case '+':
    case '|':
    case 'd':
    case 'D':
    case 'r':
    case 'R':
      break;
    default:
      if (line.find(';') == std::string_view::npos) return false;
  }
  // Most lines hold no literal and no comment: then the code is the line.
  bool plain = true;
  for (std::size_t i = 0; plain && (i = NextSpecial(line, i)) < line.size(); ++i)
    plain = line[i] == ':' || line[i] == '~';
  if (plain) return CodeContinues(line);
  // Asked for many comment lines: the split's list is kept for the next.
  thread_local LineCode code;
  SplitLine(line, &code);
  return code.continues;
}

}  // namespace quorvane::compiler_reading
