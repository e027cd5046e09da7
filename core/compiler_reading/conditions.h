// What a CompilerIf or CompilerSelect condition means at the top of the
// program, where the declaration list is included.
#pragma once

#include <string_view>

namespace quorvane::compiler_reading {

enum class ConditionKind {
  // Numbers, operators and the compiler's constants that hold in any part of
  // any program (the platform, the compiler's version and options): the
  // same branch is taken at the top of the program, so the list keeps the
  // branch under the same statements.
  kPlatform,
  // Only #PB_Compiler_IsMainFile / #PB_Compiler_IsIncludeFile besides
  // numbers and operators: the tool knows which file is the main file, and
  // decides the branch itself.
  kDecided,
  // Anything else: the program's own constants, Defined(...), a mix of the
  // two kinds above. What it means at the top of the program is not known.
  kUnknown,
};

struct Condition {
  ConditionKind kind = ConditionKind::kUnknown;
  bool holds = false;  // for kDecided: whether the branch is taken
};

// Classifies a CompilerIf / CompilerElseIf condition, or a CompilerSelect
// operand or CompilerCase value list (where a decided operand or value
// counts as unknown). in_main_file tells whether the statement stands in the
// main file.
Condition ClassifyCondition(std::string_view expression, bool in_main_file);

}  // namespace quorvane::compiler_reading
