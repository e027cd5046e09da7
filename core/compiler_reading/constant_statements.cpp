/*
 * Sorts one statement into a constant's definition, an enumeration item or one of a few keyword
 * statements, and cuts out its name and expression. A leading # is handled first and returns by
 * itself; other statements are looked up by their first word. What fits neither form comes back as
 * kNone.
 */
#include "core/compiler_reading/constant_statements.h"

#include "core/compiler_reading/statements.h"

namespace quorvane::compiler_reading {
namespace {

// The keywords, one row each: how they are written (upper case) and what
// the statement they begin is.
constexpr struct {
  std::string_view keyword;
  ConstantStatement::Kind kind;
  bool binary;
} kKeywords[] = {
    {"ENUMERATION", ConstantStatement::kOpenEnumeration, false},
    {"ENUMERATIONBINARY", ConstantStatement::kOpenEnumeration, true},
    {"ENDENUMERATION", ConstantStatement::kCloseEnumeration, false},
    {"USEMODULE", ConstantStatement::kUseModule, false},
    {"UNUSEMODULE", ConstantStatement::kUnuseModule, false},
};

}  // namespace

// The name and expression are views into the statement, so its text must outlive the result.
ConstantStatement ConstantStatementOf(std::string_view statement) {
  const std::string_view code = TrimBlanks(statement);
  ConstantStatement result;
  if (code.size() >= 2 && code[0] == '#') {
    std::size_t end = 1 + FirstWord(code.substr(1)).size();
    if (end == 1 || (code[1] >= '0' && code[1] <= '9')) return result;
    // FirstWord stops before the "$", so it is added here: "#Name$ = 5" moves end from 5 to 6 and
    // gives the name "Name$".
    if (end < code.size() && code[end] == '$') ++end;
    result.name = code.substr(1, end - 1);
    const std::string_view rest = TrimBlanks(code.substr(end));
    if (rest.empty()) {
      result.kind = ConstantStatement::kItem;
    } else if (rest[0] == '=') {
      result.kind = ConstantStatement::kDefine;
      result.expression = TrimBlanks(rest.substr(1));
    } else {
      result.name = {};  // #Name followed by something else: no definition
    }
    return result;
  }
  const std::string_view word = FirstWord(code);
  for (const auto& row : kKeywords) {
    if (!EqualsAnyCase(word, row.keyword)) continue;
    result.kind = row.kind;
    result.binary = row.binary;
    const std::string_view rest = TrimBlanks(code.substr(word.size()));
    if (row.kind == ConstantStatement::kOpenEnumeration) result.expression = rest;
    if (row.kind == ConstantStatement::kUseModule || row.kind == ConstantStatement::kUnuseModule) {
      result.name = FirstWord(rest);
      // Exactly one word must follow; a missing name or extra text gives kNone.
      if (result.name.empty() || result.name.size() != rest.size()) return {};
    }
    return result;
  }
  return result;
}

}  // namespace quorvane::compiler_reading
