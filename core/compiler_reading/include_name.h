// The file name an include or IncludePath statement gives: a constant string
// expression of literals and the compiler's own path constants joined by '+'.
#pragma once

#include <string>
#include <string_view>

namespace quorvane::compiler_reading {

class ExpressionNames;

struct NameConstants {
  std::string_view file_path;  // #PB_Compiler_FilePath: the statement's file's directory
  std::string_view home;       // #PB_Compiler_Home; empty when unknown
  // Other constants: a name is taken from these where its value is one
  // string everywhere (null: none).
  ExpressionNames* others = nullptr;
};

// Evaluates expression into *name. False when it holds anything else (a
// constant not known to be one string, a procedure call, #PB_Compiler_Home
// while it is unknown, an unclosed literal): only an evaluation of the
// program could tell its value.
bool EvaluateName(std::string_view expression, const NameConstants& constants, std::string* name);

}  // namespace quorvane::compiler_reading
