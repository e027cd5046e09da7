#include "core/compiler_reading/procedures.h"

#include "core/compiler_reading/statements.h"

namespace quorvane::compiler_reading {
namespace {

struct Kind {
  std::string_view keyword;
  std::string_view declare;
};
constexpr Kind kKinds[] = {{"PROCEDURE", "Declare"},
                           {"PROCEDUREC", "DeclareC"},
                           {"PROCEDUREDLL", "DeclareDLL"},
                           {"PROCEDURECDLL", "DeclareCDLL"}};

}  // namespace

bool AppendDeclareLine(std::string_view statement, std::string* declares) {
  std::string_view word = FirstWord(statement);
  if (EqualsAnyCase(word, "RUNTIME")) {  // Runtime Procedure ...: the Declare does not carry it
    statement = TrimBlanks(statement.substr(word.size()));
    word = FirstWord(statement);
  }
  // The keyword must be followed by a blank or a type (".s"): ProcedureIndex
  // is a variable, ProcedureReturn another keyword.
  if (word.size() == statement.size()) return false;
  const char after = statement[word.size()];
  if (after != ' ' && after != '\t' && after != '.') return false;
  for (const Kind& kind : kKinds) {
    if (!EqualsAnyCase(word, kind.keyword)) continue;
    declares->append(kind.declare).append(statement.substr(word.size()));
    return true;
  }
  return false;
}

bool IsDeclareKeyword(std::string_view word) {
  for (const Kind& kind : kKinds)
    if (EqualsAnyCase(word, NameKey(kind.declare))) return true;
  return false;
}

std::string_view DeclaredName(std::string_view statement) {
  std::string_view rest = TrimBlanks(statement.substr(FirstWord(statement).size()));
  if (!rest.empty() && rest[0] == '.') {
    // The return type: real code puts blanks after the dot too
    // ("Procedure. q AddDateA (DateA. q)").
    rest = TrimBlanks(rest.substr(1));
    rest = TrimBlanks(rest.substr(FirstWord(rest).size()));
  }
  return FirstWord(rest);
}

std::string NameKey(std::string_view name) {
  std::string key(name);
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return key;
}

}  // namespace quorvane::compiler_reading
