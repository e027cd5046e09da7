// The declaration run done the plain way, from the second statement of the
// rules (tests/support/reference_rules.h) alone: files read whole, lines split
// one by one, the include tree walked by recursion. Tests compare the tool's
// fast machinery (block scanning, the SIMD search, the path index, the walk's
// own stack) against it on real sources.
#pragma once

#include <string>

namespace quorvane::testing {

// The declaration list's text form for main_file; also sets *declare_file
// when a marker names one.
std::string ReferenceDeclarations(const std::string& main_file, std::string* declare_file);

}  // namespace quorvane::testing
