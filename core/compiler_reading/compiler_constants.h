// The compiler's own constants that the compiler-rules reading knows about.
#pragma once

#include <string_view>

namespace quorvane::compiler_reading {

// Is name (without '#') one of the compiler's constants whose value is the
// same wherever it is read in one compile, and is decided by the platform
// and the compiler's options: #PB_Compiler_OS and the like, and the values
// they are compared with (#PB_OS_Windows, #PB_Processor_x64, ...)? At the
// top of the program they hold as well, so a condition made of them is
// written in the declaration list as it stands.
bool IsPlatformConstant(std::string_view name);

// Is name one of the constants the IDE gives some builds of its own accord
// (#PB_Editor_CreateExecutable, #PB_Editor_CompileCount, the version
// fields, ...)? The tool cannot know whether a build has them, even where
// the program defines one for the builds that do not.
bool IsIdeConstant(std::string_view name);

}  // namespace quorvane::compiler_reading
