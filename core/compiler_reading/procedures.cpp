#include "core/compiler_reading/procedures.h"

#include "core/compiler_reading/reading_keywords.h"
#include "core/compiler_reading/statements.h"

namespace quorvane::compiler_reading {

bool AppendDeclareLine(std::string_view statement, std::string* declares) {
  const ReadingKeyword* keyword = KeywordOf(statement);
  if (keyword != nullptr && keyword->action == KeywordAction::kRuntime) {
    statement = TrimBlanks(statement.substr(keyword->spelling.size()));
    keyword = KeywordOf(statement);
  }
  if (keyword == nullptr || keyword->action != KeywordAction::kProcedure) return false;
  // The Declare of the same kind (ProcedureC: DeclareC), the rest as written.
  const std::string_view word = FirstWord(statement);
  declares->append("Declare")
      .append(NameKey(word.substr(keyword->spelling.size())))
      .append(statement.substr(word.size()));
  return true;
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
