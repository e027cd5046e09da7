// Procedure definitions as the compiler sees them, and their Declare lines.
#pragma once

#include <string>
#include <string_view>

namespace quorvane::compiler_reading {

// When statement (its code, blanks trimmed at both ends) defines a
// procedure, sets *declare to its Declare line and returns true: the
// Declare keyword of the same kind (Declare, DeclareC, DeclareDLL,
// DeclareCDLL) and the rest of the header exactly as written.
bool DeclareLineFor(std::string_view statement, std::string* declare);

}  // namespace quorvane::compiler_reading
