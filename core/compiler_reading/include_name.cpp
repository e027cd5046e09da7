/*
 * Evaluates a constant string expression in one pass from left to right. EvaluateName handles the
 * blanks, parentheses and '+' between terms, and ReadTerm appends each term's text to the result
 * and moves the shared index past it. The first term that cannot be read ends the evaluation.
 */
#include "core/compiler_reading/include_name.h"

#include "core/compiler_reading/constant_expression.h"
#include "core/compiler_reading/statements.h"
#include "core/text/path_encoding.h"

namespace quorvane::compiler_reading {
namespace {

char Escaped(char c) {
  switch (c) {
    case 'a':
      return '\a';
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    case 'v':
      return '\v';
    default:
      return c;  // \" \\ and any other: the character itself
  }
}

// Reads one term at *i into *out; false when there is no term the tool knows.
bool ReadTerm(std::string_view text, std::size_t* i, const NameConstants& constants,
              std::string* out) {
  std::size_t at = *i;
  if (text[at] == '"') {
    // Nothing is escaped in a plain literal: the next quote closes it, and a backslash is kept as
    // it stands.
    const std::size_t close = text.find('"', at + 1);
    if (close == std::string_view::npos) return false;
    out->append(FromSourceBytes(text.substr(at + 1, close - at - 1)));
    *i = close + 1;
    return true;
  }
  if (text[at] == '~' && at + 1 < text.size() && text[at + 1] == '"') {
    std::string literal;
    // The byte behind a backslash is consumed with it, so \" does not close the literal. Text that
    // runs out first leaves it unclosed.
    for (at += 2; at < text.size(); ++at) {
      if (text[at] == '"') {
        out->append(FromSourceBytes(literal));
        *i = at + 1;
        return true;
      }
      if (text[at] != '\\') {
        literal.push_back(text[at]);
      } else if (++at < text.size()) {
        literal.push_back(Escaped(text[at]));
      }
    }
    return false;
  }
  if (text[at] == '#') {
    const std::string_view word = FirstWord(text.substr(at + 1));
    std::size_t after = at + 1 + word.size();
    // The '$' is part of the name, so #PB_Compiler_Home$ is not taken for the path constant but
    // looked up among the others.
    const bool dollar = after < text.size() && text[after] == '$';
    if (!dollar && EqualsAnyCase(word, "PB_COMPILER_FILEPATH")) {
      out->append(constants.file_path);
    } else if (!dollar && EqualsAnyCase(word, "PB_COMPILER_HOME") && !constants.home.empty()) {
      out->append(constants.home);
    } else {
      if (dollar) ++after;
      if (word.empty() || constants.others == nullptr) return false;
      const Value value = constants.others->Constant({}, text.substr(at + 1, after - at - 1));
      const Scalar* single = value.Single();
      // A number is refused here, not turned into its digits.
      if (single == nullptr || single->kind != Scalar::kString) return false;
      out->append(single->text);
    }
    *i = after;
    return true;
  }
  return false;
}

void SkipBlanks(std::string_view text, std::size_t* i) {
  while (*i < text.size() && (text[*i] == ' ' || text[*i] == '\t')) ++*i;
}

}  // namespace

// Terms joined by '+', any of them or any run of them in parentheses: the
// join is the same however they are grouped, so the parentheses are only
// checked to pair.
bool EvaluateName(std::string_view expression, const NameConstants& constants, std::string* name) {
  name->clear();
  std::size_t i = 0, open = 0;
  for (;;) {
    SkipBlanks(expression, &i);
    while (i < expression.size() && expression[i] == '(') {
      ++open, ++i;
      SkipBlanks(expression, &i);
    }
    // A term must stand here, at the start and behind each '+', which refuses an empty expression,
    // "()" and a trailing '+'. The size test comes first because ReadTerm reads text[at]
    // unchecked.
    if (i == expression.size() || !ReadTerm(expression, &i, constants, name)) return false;
    SkipBlanks(expression, &i);
    while (i < expression.size() && expression[i] == ')') {
      // Checked before the decrement: open is unsigned and would wrap round at a ')' without its
      // '('.
      if (open == 0) return false;
      --open, ++i;
      SkipBlanks(expression, &i);
    }
    if (i == expression.size()) return open == 0;
    if (expression[i] != '+') return false;
    ++i;
  }
}

}  // namespace quorvane::compiler_reading
