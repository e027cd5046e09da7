/*
 * Works out compile-time conditions for one platform and uses them to keep the lines of a
 * declaration list which that platform compiles. Each condition gets a parser of its own, which
 * holds the platform's constants and moves one position through the text. The list is read line by
 * line with a stack of open constructs, whose top decides whether a plain line is kept. A
 * condition that cannot be read does not stop the walk but makes the final result false, so the
 * lines gathered count only when true is returned.
 */
#include "tests/support/platform_eval.h"

#include <cctype>
#include <functional>
#include <map>
#include <sstream>

namespace quorvane::testing {
namespace {

std::string Upper(std::string s) {
  // The cast matters: std::toupper is undefined for negative values, which a plain char above 127
  // can be.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Recursive descent over one condition: Not, comparisons, And, Or / XOr.
class Condition {
 public:
  Condition(const std::string& text, const Platform& platform) : text_(text) {
    // Keys are in upper case because Word() upper-cases what it reads, which makes names match in
    // any case.
    values_ = {{"#PB_COMPILER_OS", platform.os},
               {"#PB_OS_WINDOWS", 1},
               {"#PB_OS_LINUX", 2},
               {"#PB_OS_MACOS", 3},
               {"#PB_COMPILER_PROCESSOR", platform.processor},
               {"#PB_PROCESSOR_X86", 1},
               {"#PB_PROCESSOR_X64", 2},
               {"#PB_PROCESSOR_ARM64", 3},
               {"#PB_COMPILER_64BIT", platform.processor != 1},
               {"#PB_COMPILER_32BIT", platform.processor == 1},
               {"#PB_COMPILER_BACKEND", platform.backend},
               {"#PB_BACKEND_ASM", 1},
               {"#PB_BACKEND_C", 2},
               {"#PB_COMPILER_VERSION", 610},
               {"#PB_COMPILER_UNICODE", 1},
               {"#PB_COMPILER_DEBUGGER", 0},
               {"#PB_COMPILER_THREAD", 0},
               {"#PB_COMPILER_LINENUMBERING", 0},
               {"#PB_COMPILER_INLINEASSEMBLY", 0},
               {"#PB_COMPILER_OPTIMIZER", 0},
               {"#PB_COMPILER_DPIAWARE", 0},
               {"#PB_COMPILER_EXECUTABLEFORMAT", 0},
               {"#PB_COMPILER_EXECUTABLE", 0},
               {"#PB_COMPILER_CONSOLE", 1},
               {"#PB_COMPILER_DLL", 2},
               {"#TRUE", 1},
               {"#FALSE", 0}};
  }
  // The whole text must be used up: "1 = 1 x" stops before the x and gives false. The position is
  // not reset, so an object serves for one call.
  bool Value(long long* value) {
    *value = Or();
    Blanks();
    return ok_ && at_ == text_.size();
  }

 private:
  void Blanks() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }
  // Looks at the next word without consuming it; only blanks are skipped. A '#' counts only as the
  // first character, and at an operator or bracket the word is empty.
  std::string Word() {
    Blanks();
    std::size_t end = at_;
    while (end < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[end])) ||
                                  text_[end] == '_' || (end == at_ && text_[end] == '#')))
      ++end;
    return Upper(text_.substr(at_, end - at_));
  }
  // Compares a prefix only, so word must be in upper case, and callers check keywords with Word()
  // first: otherwise "ORDER" would be taken as "OR" with "DER" left over.
  bool Take(const std::string& word) {
    Blanks();
    if (Upper(text_.substr(at_, word.size())) != word) return false;
    at_ += word.size();
    return true;
  }
  long long Or() {
    // Or and XOr rank equally and group from the left: "1 Or 1 XOr 1" is (1 Or 1) XOr 1, which
    // gives 0.
    long long a = And();
    for (;;) {
      if (Word() == "OR" && Take("OR")) {
        // Parsed into b first, because a || And() would skip the call when a is true and leave the
        // right side unread. The And loop does the same.
        const long long b = And();
        a = a || b;
      } else if (Word() == "XOR" && Take("XOR")) {
        const long long b = And();
        a = (a != 0) != (b != 0);
      } else {
        return a;
      }
    }
  }
  long long And() {
    long long a = Comparison();
    while (Word() == "AND" && Take("AND")) {
      const long long b = Comparison();
      a = a && b;
    }
    return a;
  }
  long long Comparison() {
    const long long a = Unary();
    // The two-character operators come first, or "<=" would be taken as "<" with a stray "="
    // behind it. One comparison is read at most, so "1 < 2 < 3" leaves text over and fails.
    for (const char* op : {"<>", "<=", ">=", "=", "<", ">"}) {
      if (!Take(op)) continue;
      const long long b = Unary();
      const std::string o = op;
      return o == "="    ? a == b
             : o == "<>" ? a != b
             : o == "<"  ? a < b
             : o == ">"  ? a > b
             : o == "<=" ? a <= b
                         : a >= b;
    }
    return a;
  }
  long long Unary() {
    // Not applies to the next operand alone: "Not 0 = 5" is (Not 0) = 5, which gives 0.
    if (Word() == "NOT" && Take("NOT")) return !Unary();
    if (Take("(")) {
      const long long v = Or();
      ok_ = ok_ && Take(")");
      return v;
    }
    const std::string word = Word();
    if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0]))) {
      at_ += word.size();
      return std::stoll(word);
    }
    const auto found = values_.find(word);
    at_ += word.size();
    if (found != values_.end()) return found->second;
    // Other names of these families get a number from 1000 up, the same each time within a run. It
    // cannot equal the small numbers in the table, so comparing the platform's own constant with
    // such a name gives 0. A bare prefix is refused.
    for (const char* prefix : {"#PB_OS_", "#PB_PROCESSOR_", "#PB_BACKEND_"})
      if (word.rfind(prefix, 0) == 0 && word.size() > std::string(prefix).size())
        return 1000 + static_cast<long long>(std::hash<std::string>()(word) % 100000);
    ok_ = false;
    return 0;
  }

  std::string text_;
  std::map<std::string, long long> values_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace

bool EvaluateCondition(const std::string& text, const Platform& platform, long long* value) {
  return Condition(text, platform).Value(value);
}

bool CompiledDeclares(const std::string& text, const Platform& platform,
                      std::vector<std::string>* declares) {
  bool ok = true;
  const auto Evaluate = [&](const std::string& condition) {
    long long value = 0;
    // Value() stands before ok so that it still runs after an earlier failure; ok, once false,
    // stays false.
    ok = Condition(condition, platform).Value(&value) && ok;
    return value;
  };
  // Per open construct: whether its enclosing code is compiled, whether a
  // branch was taken, whether the current one is; a Select's operand.
  struct Open {
    bool outer, taken, now;
    long long operand;
  };
  std::vector<Open> open;
  // Looking at the top is enough: its outer was worked out by this same check when it was pushed,
  // and so covers all levels below.
  const auto compiled = [&] { return open.empty() || (open.back().outer && open.back().now); };
  declares->clear();
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string word = Upper(line.substr(0, line.find(' ')));
    const std::string rest =
        line.find(' ') == std::string::npos ? "" : line.substr(line.find(' ') + 1);
    if (word == "COMPILERIF" || word == "COMPILERSELECT") {
      const bool outer = compiled();
      const bool select = word == "COMPILERSELECT";
      // Conditions inside code that is not compiled are not evaluated, so an unreadable one there
      // does no harm to the result.
      const long long value = outer ? Evaluate(rest) : 0;
      // An If with value 1 starts as taken and current. A Select starts as neither, so nothing is
      // kept before its first matching case.
      open.push_back({outer, !select && value != 0, !select && value != 0, value});
    } else if (open.empty() && word.rfind("COMPILER", 0) == 0) {
      return false;
    } else if (word == "COMPILERELSEIF" || word == "COMPILERCASE") {
      Open& o = open.back();
      bool holds = false;
      // Once a branch was taken, later conditions are not even evaluated.
      if (o.outer && !o.taken) {
        if (word == "COMPILERCASE") {
          std::istringstream values(rest);
          // "1, 3" is tried as "1" and " 3", the blank being skipped by the parser; values after a
          // match are not evaluated.
          for (std::string value; std::getline(values, value, ',');)
            holds = holds || Evaluate(value) == o.operand;
        } else {
          holds = Evaluate(rest) != 0;
        }
      }
      o.now = holds;
      o.taken = o.taken || holds;
    } else if (word == "COMPILERELSE" || word == "COMPILERDEFAULT") {
      // This can be true inside code that is not compiled; compiled() still drops the lines there
      // because outer is false.
      open.back().now = !open.back().taken;
      open.back().taken = true;
    } else if (word == "COMPILERENDIF" || word == "COMPILERENDSELECT") {
      open.pop_back();
    } else if (compiled()) {
      declares->push_back(line);
    }
  }
  return ok && open.empty();
}

}  // namespace quorvane::testing
