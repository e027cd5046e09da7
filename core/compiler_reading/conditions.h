// What a CompilerIf or CompilerSelect condition means at the top of the
// program, where the declaration list is included.
#pragma once

#include <string>
#include <string_view>

namespace quorvane::compiler_reading {

enum class ConditionKind {
  // Numbers, operators and the compiler's constants that hold in any part of
  // any program (the platform, the compiler's version and options): the
  // same branch is taken at the top of the program, so the list keeps the
  // branch under the same statements.
  kPlatform,
  // Numbers, operators and #PB_Compiler_IsMainFile / #PB_Compiler_IsIncludeFile,
  // and perhaps platform constants whose value does not matter (#False And
  // ...): the tool knows which file is the main file, and decides the branch
  // itself.
  kDecided,
  // Anything else: the program's own constants, Defined(...), an expression
  // that does not parse. What it means at the top of the program is not
  // known.
  kUnknown,
};

struct Condition {
  ConditionKind kind = ConditionKind::kUnknown;
  bool holds = false;  // for kDecided: whether the branch is taken
  // For kPlatform, when it named a constant the tool decides: the condition
  // to write, with that constant's value in its place (#True / #False), for
  // the list stands in a file of its own. Empty: as written.
  std::string text;
};

// Classifies a CompilerIf / CompilerElseIf condition, or a CompilerSelect
// operand or CompilerCase value list (value_list: values separated by
// commas). in_main_file tells whether the statement stands in the main file.
Condition ClassifyCondition(std::string_view expression, bool in_main_file,
                            bool value_list = false);

}  // namespace quorvane::compiler_reading
