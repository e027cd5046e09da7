// What a CompilerIf or CompilerSelect condition means at the top of the
// program, where the declaration list is included.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/compiler_reading/constant_value.h"

namespace quorvane::compiler_reading {

class ConstantTable;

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
  // Anything else: the program's own constants (without a table of them),
  // Defined(...), an expression that does not parse. What it means at the
  // top of the program is not known.
  kUnknown,
};

struct Condition {
  ConditionKind kind = ConditionKind::kUnknown;
  bool holds = false;  // for kDecided: whether the branch is taken
  // For kPlatform, when it named a constant the tool decides: the condition
  // to write, with that constant's value in its place (#True / #False), for
  // the list stands in a file of its own. Empty: as written.
  std::string text;
  // kUnknown with a table of the program's constants whose values differ
  // between the places where the statement is compiled: per place, whether
  // the branch is taken there (a number 1 or 0), under which platform
  // condition (its text), or that it is not known there. (Read as unknown
  // by a caller that does not look, which is right, if less than it could.)
  bool per_place = false;
  Value value;
  // The program's constants or Defined() took part: what it is holds where
  // the context's place says, in compile order at the statement.
  bool program = false;
};

// The program's constants as they stand where a condition is met, and the
// place where its statement is compiled (in the table's places).
struct ConditionContext {
  ConstantTable* constants = nullptr;
  Place place = kAllPlaces;
};

// The values of a CompilerCase list, split at the commas outside literals
// and parentheses, as written (blanks kept). complete, when given, is set
// false when a literal does not end; the rest then stands as the last value.
std::vector<std::string_view> SplitCaseValues(std::string_view list, bool* complete = nullptr);

// Classifies a CompilerIf / CompilerElseIf condition, or a CompilerSelect
// operand or CompilerCase value list (value_list: values separated by
// commas). in_main_file tells whether the statement stands in the main file.
// With a context, the program's constants and Defined() are taken from its
// table: a condition they decide the same way wherever the statement is
// compiled is kDecided (or kPlatform, its text with their values in their
// place), one they decide differently per_place.
Condition ClassifyCondition(std::string_view expression, bool in_main_file,
                            bool value_list = false, const ConditionContext* context = nullptr);

}  // namespace quorvane::compiler_reading
