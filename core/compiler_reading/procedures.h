// Procedure definitions as the compiler sees them, and their Declare lines.
#pragma once

#include <string>
#include <string_view>

namespace quorvane::compiler_reading {

// When statement (its code, blanks trimmed at both ends) defines a
// procedure, appends its Declare line to *declares and returns true: the
// Declare keyword of the same kind (Declare, DeclareC, DeclareDLL,
// DeclareCDLL) and the rest of the header exactly as written. (A file's
// Declare lines are kept one after another in one text.)
bool AppendDeclareLine(std::string_view statement, std::string* declares);

// The procedure a Procedure or Declare statement (or a Declare line as
// formed above) names: the word behind its keyword and its return type,
// with or without blanks around the type's dot; empty when there is none.
// Every name the reading compares is taken here.
std::string_view DeclaredName(std::string_view statement);

// A name as the compiler compares names: a to z made upper case.
std::string NameKey(std::string_view name);

}  // namespace quorvane::compiler_reading
