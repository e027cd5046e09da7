// The declaration run done the plain way: every line read with ReadLine, the
// include tree walked by recursion, paths looked up by walking the list.
// Tests compare the tool's fast machinery (block scanning, the path index,
// the walk's own stack) against it on real sources.
#pragma once

#include <string>

namespace quorvane::testing {

// The declaration list's text form for main_file; also sets *declare_file
// when a marker names one.
std::string ReferenceDeclarations(const std::string& main_file, std::string* declare_file);

}  // namespace quorvane::testing
