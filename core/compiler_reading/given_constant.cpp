/*
 * Splits NAME=VALUE at its first '=', checks the name and has EvaluateConstant read the rest.
 */
#include "core/compiler_reading/given_constant.h"

#include "core/compiler_reading/constant_expression.h"
#include "core/compiler_reading/statements.h"

namespace quorvane::compiler_reading {

bool ParseGivenConstant(std::string_view text, GivenConstant* constant, std::string* error) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    *error = "no '=' between name and value";
    return false;
  }
  std::string_view name = text.substr(0, equals);
  if (!name.empty() && name.front() == '#') name.remove_prefix(1);
  std::size_t word = 0;
  while (word < name.size() && IsWordByte(name[word])) ++word;
  // Only one '$' may end the name: for A$$ word stops at 2 while the size is 3, so the name is
  // refused.
  if (word < name.size() && name[word] == '$') ++word;
  if (name.empty() || word != name.size() || (name[0] >= '0' && name[0] <= '9')) {
    *error = "no constant's name before '='";
    return false;
  }
  const std::string_view written = text.substr(equals + 1);
  // Given before the first line: no other constant is known yet.
  NoNames names;
  OnePlace places;
  Evaluation evaluation = EvaluateConstant(written, names, places);
  constant->name = std::string(name);
  // An expression that parses keeps its value even when that is unknown, as for SizeOf(Integer);
  // only text that does not parse becomes a string.
  constant->value = evaluation.parsed ? std::move(evaluation.value.alternatives.front().value)
                                      : Scalar::String(std::string(written));
  return true;
}

}  // namespace quorvane::compiler_reading
