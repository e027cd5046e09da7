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
  int backend;    // #PB_Compiler_Backend: #PB_Backend_Asm 1, #PB_Backend_C 2
};
// Every platform compiles with version 6.10, in Unicode, without the
// debugger, threads or the other options, to an executable.

inline constexpr Platform kWindowsX64{"Windows x64", 1, 2, 1};
inline constexpr Platform kWindowsX86{"Windows x86", 1, 1, 1};
inline constexpr Platform kLinuxX64{"Linux x64", 2, 2, 2};
inline constexpr Platform kMacArm64{"macOS arm64", 3, 3, 2};
inline constexpr const Platform* kPlatforms[] = {&kWindowsX64, &kWindowsX86, &kLinuxX64,
                                                 &kMacArm64};

// The value of a condition made of numbers, operators, #True / #False and
// the compiler's platform constants on platform (the other #PB_OS_*,
// #PB_Processor_* and #PB_Backend_* values each a number of its own); false
// when it is none such.
bool EvaluateCondition(const std::string& text, const Platform& platform, long long* value);

// Sets *declares to the Declare lines of text (lines joined by CR LF) that
// platform compiles, in order. False when a condition cannot be evaluated
// or the compiler statements do not pair.
bool CompiledDeclares(const std::string& text, const Platform& platform,
                      std::vector<std::string>* declares);

}  // namespace quorvane::testing
