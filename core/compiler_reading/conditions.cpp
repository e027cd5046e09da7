/*
 * Sorts a compile-time condition into platform, decided or unknown by the tokens it holds, and
 * works out the truth of a decided one. ClassifyCondition first scans without keeping tokens,
 * which is enough to tell the kind. Only a decided condition is scanned again into a vector and
 * run through a recursive-descent evaluator. Text that the scan or the evaluator cannot take ends
 * as unknown.
 */
#include "core/compiler_reading/conditions.h"

#include <charconv>
#include <string>
#include <vector>

#include "core/compiler_reading/statements.h"

namespace quorvane::compiler_reading {
namespace {

// The compiler's constants whose value is the same wherever they are read:
// #PB_Compiler_ and one of these.
constexpr std::string_view kCompilerPrefix = "PB_COMPILER_";
constexpr std::string_view kPlatformConstants[] = {
    "OS", "PROCESSOR", "BACKEND", "EXECUTABLEFORMAT", "VERSION", "DEBUGGER", "THREAD", "UNICODE",
    // the values #PB_Compiler_ExecutableFormat is compared with
    "EXECUTABLE", "CONSOLE", "DLL",
};
constexpr std::string_view kPlatformValuePrefixes[] = {"PB_OS_", "PB_PROCESSOR_", "PB_BACKEND_"};

// A name behind PB_COMPILER_ must match one of the listed names whole, so PB_Compiler_32Bit is
// refused. The value prefixes accept any ending, but not an empty one.
bool IsPlatformConstant(std::string_view name) {
  if (name.size() > kCompilerPrefix.size() &&
      EqualsAnyCase(name.substr(0, kCompilerPrefix.size()), kCompilerPrefix)) {
    const std::string_view rest = name.substr(kCompilerPrefix.size());
    for (std::string_view known : kPlatformConstants)
      if (EqualsAnyCase(rest, known)) return true;
    return false;
  }
  for (std::string_view prefix : kPlatformValuePrefixes)
    if (name.size() > prefix.size() && EqualsAnyCase(name.substr(0, prefix.size()), prefix))
      return true;
  return false;
}

// One token of a condition, for the evaluation of a decided one.
struct Token {
  enum Kind { kNumber, kOperator, kOpen, kClose, kComma } kind;
  long long value = 0;  // kNumber
  std::string op;       // kOperator: = <> < > <= >= AND OR XOR NOT
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Splits expression into tokens and finds which constants it names; false
// for anything that is neither a number, an operator, a parenthesis, a comma
// nor one of the compiler's constants.
bool Tokenize(std::string_view text, bool in_main_file, std::vector<Token>* tokens, bool* platform,
              bool* decided) {
  // Without tokens only the kind is found: no token is kept.
  const auto add = [tokens](Token token) {
    if (tokens) tokens->push_back(std::move(token));
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (IsDigit(c) ||
               ((c == '$' || c == '%') && i + 1 < text.size() && IsWordByte(text[i + 1]))) {
      // $1F is read in base 16 from the place behind the sign and gives 31; %101 is read in base 2
      // and gives 5.
      const int base = c == '$' ? 16 : c == '%' ? 2 : 10;
      std::size_t j = IsDigit(c) ? i : i + 1;
      const std::string_view word = FirstWord(text.substr(j));
      if (word.empty()) return false;
      long long value = 0;
      const auto [end, error] =
          std::from_chars(word.data(), word.data() + word.size(), value, base);
      // from_chars stops at the first character that is no digit of the base, so %12 ends behind
      // the 1 and is refused. $FFFFFFFFFFFFFFFF does not fit a long long and is refused through
      // error.
      if (error != std::errc() || end != word.data() + word.size()) return false;  // 1e3, too big
      add({Token::kNumber, value, {}});
      i = j + word.size();
    } else if (c == '#') {
      const std::string_view name = FirstWord(text.substr(i + 1));
      i += 1 + name.size();
      // Tested before the name is compared, since the $ belongs to the constant's name and makes
      // it another constant.
      if (i < text.size() && text[i] == '$') return false;
      if (EqualsAnyCase(name, "PB_COMPILER_ISMAINFILE") ||
          EqualsAnyCase(name, "PB_COMPILER_ISINCLUDEFILE")) {
        // One comparison serves both constants: in an included file IsMainFile gives true ==
        // false, so 0, and IsIncludeFile gives false == false, so 1.
        const bool main = EqualsAnyCase(name, "PB_COMPILER_ISMAINFILE");
        add({Token::kNumber, main == in_main_file ? 1 : 0, {}});
        *decided = true;
      } else if (EqualsAnyCase(name, "TRUE") || EqualsAnyCase(name, "FALSE")) {
        // Sets neither flag, so a condition of only these and numbers counts as platform: its
        // value is the same everywhere.
        add({Token::kNumber, EqualsAnyCase(name, "TRUE") ? 1 : 0, {}});
      } else if (IsPlatformConstant(name)) {
        add({Token::kNumber, 0, {}});  // its value is never needed
        *platform = true;
      } else {
        return false;
      }
    } else if (c == '(' || c == ')' || c == ',') {
      add({c == '(' ? Token::kOpen : c == ')' ? Token::kClose : Token::kComma, 0, {}});
      ++i;
    } else if (c == '=' || c == '<' || c == '>') {
      std::size_t n = 1;
      // A < or > takes a directly following = or > with it, so <= is one token and not two; =
      // always stands alone.
      if (i + 1 < text.size() && (text[i + 1] == '=' || text[i + 1] == '>') && c != '=') n = 2;
      if (tokens) add({Token::kOperator, 0, std::string(text.substr(i, n))});
      i += n;
    } else if (IsWordByte(c)) {
      const std::string_view word = FirstWord(text.substr(i));
      if (!EqualsAnyCase(word, "AND") && !EqualsAnyCase(word, "OR") &&
          !EqualsAnyCase(word, "XOR") && !EqualsAnyCase(word, "NOT"))
        return false;  // Defined(...), a variable, a procedure
      // The test spares the first scan from building a string that add would drop.
      if (tokens) {
        std::string op(word);
        // The evaluator compares operators exactly, so And and AND must become the same text here.
        for (char& ch : op) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
        add({Token::kOperator, 0, op});
      }
      i += word.size();
    } else {
      return false;
    }
  }
  // The order of the tokens is not checked: "#PB_Compiler_IsMainFile And" passes here and fails
  // only in the evaluator.
  return true;
}

// Evaluates the tokens of a decided condition: Not binds closest, then the
// comparisons, then And, then Or and XOr.
class Evaluator {
 public:
  // Keeps a reference, so the vector must outlive the evaluator.
  explicit Evaluator(const std::vector<Token>& tokens) : tokens_(tokens) {}

  // Tokens left over mean failure, as with the comma of a value list. at_ is not set back, so an
  // evaluator serves for one call.
  bool Evaluate(long long* value) {
    if (!Or(value)) return false;
    return at_ == tokens_.size();
  }

 private:
  bool IsOperator(const char* op) const {
    return at_ < tokens_.size() && tokens_[at_].kind == Token::kOperator && tokens_[at_].op == op;
  }
  // Or and XOr share one level and group from the left: 1 Or 1 XOr 1 is (1 Or 1) XOr 1, which
  // gives 0.
  bool Or(long long* value) {
    if (!And(value)) return false;
    while (IsOperator("OR") || IsOperator("XOR")) {
      const bool exclusive = IsOperator("XOR");
      ++at_;
      long long right = 0;
      // The right side is read even when the left already settles the result, because its tokens
      // must be consumed.
      if (!And(&right)) return false;
      *value = exclusive ? ((*value != 0) != (right != 0)) : (*value != 0 || right != 0);
    }
    return true;
  }
  bool And(long long* value) {
    if (!Comparison(value)) return false;
    while (IsOperator("AND")) {
      ++at_;
      long long right = 0;
      if (!Comparison(&right)) return false;
      *value = *value != 0 && right != 0;
    }
    return true;
  }
  // Takes at most one comparison: in 1 = 1 = 1 the second = stays unread, no caller accepts it,
  // and Evaluate fails.
  bool Comparison(long long* value) {
    if (!Unary(value)) return false;
    for (const char* op : {"=", "<>", "<", ">", "<=", ">="}) {
      // Operators are compared as whole strings, so < does not match a <= token and the order of
      // the list does not matter.
      if (!IsOperator(op)) continue;
      ++at_;
      long long right = 0;
      if (!Unary(&right)) return false;
      const std::string_view o = op;
      *value = o == "="    ? *value == right
               : o == "<>" ? *value != right
               : o == "<"  ? *value < right
               : o == ">"  ? *value > right
               : o == "<=" ? *value <= right
                           : *value >= right;
      return true;
    }
    return true;
  }
  // Not applies to the operand alone: Not 2 = 1 is (Not 2) = 1, so 0 = 1, which gives 0.
  bool Unary(long long* value) {
    if (IsOperator("NOT")) {
      ++at_;
      if (!Unary(value)) return false;
      *value = *value == 0;
      return true;
    }
    if (at_ >= tokens_.size()) return false;
    const Token& token = tokens_[at_++];
    if (token.kind == Token::kNumber) {
      *value = token.value;
      return true;
    }
    // Starts again at the lowest level inside a parenthesis. Or stops at the closing one, which
    // must then be there to be consumed.
    if (token.kind != Token::kOpen || !Or(value)) return false;
    return at_ < tokens_.size() && tokens_[at_++].kind == Token::kClose;
  }

  const std::vector<Token>& tokens_;
  std::size_t at_ = 0;
};

}  // namespace

Condition ClassifyCondition(std::string_view expression, bool in_main_file) {
  bool platform = false, decided = false;
  if (TrimBlanks(expression).empty() ||
      !Tokenize(expression, in_main_file, nullptr, &platform, &decided) || (platform && decided))
    return {ConditionKind::kUnknown, false};
  // Plain numbers such as 0 come here too. The tokens are not evaluated, so a platform constant
  // can do with a placeholder value.
  if (!decided) return {ConditionKind::kPlatform, false};
  // Only a condition the tool decides is evaluated, from its tokens.
  std::vector<Token> tokens;
  // The result needs no test, since the first scan accepted the same text.
  Tokenize(expression, in_main_file, &tokens, &platform, &decided);
  long long value = 0;
  if (!Evaluator(tokens).Evaluate(&value)) return {ConditionKind::kUnknown, false};
  return {ConditionKind::kDecided, value != 0};
}

}  // namespace quorvane::compiler_reading
