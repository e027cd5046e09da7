// A declaration list as one platform compiles it: the compiler statements
// of the list evaluated with that platform's constants, the Declare lines of
// the branches taken kept. Written for the tests from the language's rules,
// apart from the tool's own reading of conditions.
#pragma once

#include <string>
#include <vector>

namespace quorvane::testing {

struct Platform {
  const char* name;
  int os;         // #PB_Compiler_OS: #PB_OS_Windows 1, #PB_OS_Linux 2, #PB_OS_MacOS 3
  int processor;  // #PB_Compiler_Processor: #PB_Processor_x86 1, _x64 2, _arm64 3
};

inline constexpr Platform kWindowsX64{"Windows x64", 1, 2};
inline constexpr Platform kWindowsX86{"Windows x86", 1, 1};
inline constexpr Platform kLinuxX64{"Linux x64", 2, 2};
inline constexpr Platform kMacArm64{"macOS arm64", 3, 3};

// Sets *declares to the Declare lines of text (lines joined by CR LF) that
// platform compiles, in order. False when a condition cannot be evaluated
// or the compiler statements do not pair.
bool CompiledDeclares(const std::string& text, const Platform& platform,
                      std::vector<std::string>* declares);

}  // namespace quorvane::testing
