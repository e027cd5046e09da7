#include "core/compiler_reading/conditions.h"

#include <charconv>
#include <string>
#include <vector>

#include "core/compiler_reading/compiler_constants.h"
#include "core/compiler_reading/statements.h"

namespace quorvane::compiler_reading {
namespace {

// A value while a condition is evaluated: a platform constant's is not
// known here, and neither is what most operators make of it.
struct Value {
  bool known = false;
  long long number = 0;
};

struct Token {
  enum Kind { kValue, kOperator, kOpen, kClose, kComma } kind;
  Value value;          // kValue
  std::string_view op;  // kOperator: = <> < > <= >= AND OR XOR NOT (upper case)
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct Tokens {
  std::vector<Token> list;
  bool decided = false;  // a constant the tool decides was named
  std::string text;      // the expression with those constants' values in their place
};

// Splits text into tokens; false for anything that is neither a number, an
// operator, a parenthesis, a comma nor one of the compiler's constants.
bool Tokenize(std::string_view text, bool in_main_file, Tokens* tokens) {
  std::size_t i = 0, copied = 0;
  const auto add = [tokens](Token token) { tokens->list.push_back(token); };
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (IsDigit(c) ||
               ((c == '$' || c == '%') && i + 1 < text.size() && IsWordByte(text[i + 1]))) {
      const int base = c == '$' ? 16 : c == '%' ? 2 : 10;
      std::size_t j = IsDigit(c) ? i : i + 1;
      const std::string_view word = FirstWord(text.substr(j));
      if (word.empty()) return false;
      long long value = 0;
      const auto [end, error] =
          std::from_chars(word.data(), word.data() + word.size(), value, base);
      if (error != std::errc() || end != word.data() + word.size()) return false;  // 1e3, too big
      add({Token::kValue, {true, value}, {}});
      i = j + word.size();
    } else if (c == '#') {
      const std::string_view name = FirstWord(text.substr(i + 1));
      const std::size_t begin = i;
      i += 1 + name.size();
      if (i < text.size() && text[i] == '$') return false;
      if (EqualsAnyCase(name, "PB_COMPILER_ISMAINFILE") ||
          EqualsAnyCase(name, "PB_COMPILER_ISINCLUDEFILE")) {
        const bool holds = EqualsAnyCase(name, "PB_COMPILER_ISMAINFILE") == in_main_file;
        add({Token::kValue, {true, holds ? 1 : 0}, {}});
        tokens->decided = true;
        tokens->text.append(text.substr(copied, begin - copied)).append(holds ? "#True" : "#False");
        copied = i;
      } else if (EqualsAnyCase(name, "TRUE") || EqualsAnyCase(name, "FALSE")) {
        add({Token::kValue, {true, EqualsAnyCase(name, "TRUE") ? 1 : 0}, {}});
      } else if (IsPlatformConstant(name)) {
        add({Token::kValue, {}, {}});
      } else {
        return false;
      }
    } else if (c == '(' || c == ')' || c == ',') {
      add({c == '(' ? Token::kOpen : c == ')' ? Token::kClose : Token::kComma, {}, {}});
      ++i;
    } else if (c == '=' || c == '<' || c == '>') {
      std::string_view op = c == '=' ? "=" : c == '<' ? "<" : ">";
      if (c != '=' && i + 1 < text.size() && (text[i + 1] == '=' || text[i + 1] == '>')) {
        op = text[i + 1] == '=' ? (c == '<' ? "<=" : ">=") : (c == '<' ? "<>" : "");
        if (op.empty()) return false;  // ><
      }
      add({Token::kOperator, {}, op});
      i += op.size();
    } else if (IsWordByte(c)) {
      const std::string_view word = FirstWord(text.substr(i));
      std::string_view op;
      for (std::string_view known : {"AND", "OR", "XOR", "NOT"})
        if (EqualsAnyCase(word, known)) op = known;
      if (op.empty()) return false;  // Defined(...), a variable, a procedure
      add({Token::kOperator, {}, op});
      i += word.size();
    } else {
      return false;
    }
  }
  tokens->text.append(text.substr(copied));
  return true;
}

// Evaluates the tokens: Not binds closest, then the comparisons, then And,
// then Or and XOr. A part whose value is not known leaves the whole unknown
// unless the other side decides it (#False And x, #True Or x). False when
// the tokens do not form an expression.
class Evaluator {
 public:
  explicit Evaluator(const std::vector<Token>& tokens) : tokens_(tokens) {}

  bool Evaluate(bool value_list, Value* value) {
    if (!Or(value)) return false;
    while (value_list && at_ < tokens_.size() && tokens_[at_].kind == Token::kComma) {
      ++at_;
      Value next;
      if (!Or(&next)) return false;
      *value = {};  // which of several values: for a CompilerCase, never decided
    }
    return at_ == tokens_.size();
  }

 private:
  bool IsOperator(std::string_view op) const {
    return at_ < tokens_.size() && tokens_[at_].kind == Token::kOperator && tokens_[at_].op == op;
  }
  static Value Truth(bool b) { return {true, b ? 1 : 0}; }
  bool Or(Value* value) {
    if (!And(value)) return false;
    while (IsOperator("OR") || IsOperator("XOR")) {
      const bool exclusive = IsOperator("XOR");
      ++at_;
      Value right;
      if (!And(&right)) return false;
      const Value left = *value;
      if (left.known && right.known) {
        *value = Truth(exclusive ? ((left.number != 0) != (right.number != 0))
                                 : (left.number != 0 || right.number != 0));
      } else if (!exclusive &&
                 ((left.known && left.number != 0) || (right.known && right.number != 0))) {
        *value = Truth(true);
      } else {
        *value = {};
      }
    }
    return true;
  }
  bool And(Value* value) {
    if (!Comparison(value)) return false;
    while (IsOperator("AND")) {
      ++at_;
      Value right;
      if (!Comparison(&right)) return false;
      const Value left = *value;
      if (left.known && right.known) {
        *value = Truth(left.number != 0 && right.number != 0);
      } else if ((left.known && left.number == 0) || (right.known && right.number == 0)) {
        *value = Truth(false);
      } else {
        *value = {};
      }
    }
    return true;
  }
  bool Comparison(Value* value) {
    if (!Unary(value)) return false;
    for (std::string_view op : {"=", "<>", "<", ">", "<=", ">="}) {
      if (!IsOperator(op)) continue;
      ++at_;
      Value right;
      if (!Unary(&right)) return false;
      if (!value->known || !right.known) {
        *value = {};
        return true;
      }
      const long long a = value->number, b = right.number;
      *value = Truth(op == "="    ? a == b
                     : op == "<>" ? a != b
                     : op == "<"  ? a < b
                     : op == ">"  ? a > b
                     : op == "<=" ? a <= b
                                  : a >= b);
      return true;
    }
    return true;
  }
  bool Unary(Value* value) {
    // Nested parentheses and Nots, one step each: the depth is the
    // statement's length at most, but a long one must not run out of stack.
    std::size_t nots = 0;
    while (IsOperator("NOT")) ++at_, ++nots;
    if (at_ >= tokens_.size()) return false;
    const Token& token = tokens_[at_++];
    if (token.kind == Token::kValue) {
      *value = token.value;
    } else if (token.kind == Token::kOpen && ++depth_ <= kMostDepth && Or(value)) {
      --depth_;
      if (at_ >= tokens_.size() || tokens_[at_++].kind != Token::kClose) return false;
    } else {
      return false;
    }
    if (nots % 2 == 1 && value->known) *value = Truth(value->number == 0);
    if (nots > 0 && value->known) value->number = value->number != 0;
    return true;
  }

  static constexpr std::size_t kMostDepth = 200;
  const std::vector<Token>& tokens_;
  std::size_t at_ = 0, depth_ = 0;
};

}  // namespace

Condition ClassifyCondition(std::string_view expression, bool in_main_file, bool value_list) {
  Tokens tokens;
  if (!Tokenize(expression, in_main_file, &tokens) || tokens.list.empty())
    return {ConditionKind::kUnknown, false, {}};
  Value value;
  if (!Evaluator(tokens.list).Evaluate(value_list, &value))
    return {ConditionKind::kUnknown, false, {}};
  if (!tokens.decided) return {ConditionKind::kPlatform, false, {}};
  if (value.known) return {ConditionKind::kDecided, value.number != 0, {}};
  return {ConditionKind::kPlatform, false, std::move(tokens.text)};
}

}  // namespace quorvane::compiler_reading
