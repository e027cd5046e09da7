/*
 * Classifies a constant by the spelling of its name alone, in any letter case; no value is looked
 * up and no state is kept between calls.
 */
#include "core/compiler_reading/compiler_constants.h"

#include "core/compiler_reading/statements.h"

namespace quorvane::compiler_reading {
namespace {

// The compiler's constants whose value is the same wherever they are read:
// #PB_Compiler_ and one of these.
constexpr std::string_view kCompilerPrefix = "PB_COMPILER_";
// Compared whole with what follows the prefix, so "OSX" does not pass as "OS".
constexpr std::string_view kPlatformConstants[] = {
    "OS",
    "PROCESSOR",
    "BACKEND",
    "EXECUTABLEFORMAT",
    "VERSION",
    "DEBUGGER",
    "THREAD",
    "UNICODE",
    "32BIT",
    "64BIT",
    "LINENUMBERING",
    "INLINEASSEMBLY",
    "OPTIMIZER",
    "DPIAWARE",
    // the values #PB_Compiler_ExecutableFormat is compared with
    "EXECUTABLE",
    "CONSOLE",
    "DLL",
};
// Here the beginning decides: PB_OS_Windows passes through "PB_OS_", and so does any other ending.
constexpr std::string_view kPlatformValuePrefixes[] = {"PB_OS_", "PB_PROCESSOR_", "PB_BACKEND_"};

}  // namespace

bool IsPlatformConstant(std::string_view name) {
  if (name.size() > kCompilerPrefix.size() &&
      EqualsAnyCase(name.substr(0, kCompilerPrefix.size()), kCompilerPrefix)) {
    const std::string_view rest = name.substr(kCompilerPrefix.size());
    for (std::string_view known : kPlatformConstants)
      if (EqualsAnyCase(rest, known)) return true;
    // Other names with this prefix, such as PB_Compiler_Line, are refused, since their value can
    // change from place to place.
    return false;
  }
  for (std::string_view prefix : kPlatformValuePrefixes)
    if (name.size() > prefix.size() && EqualsAnyCase(name.substr(0, prefix.size()), prefix))
      return true;
  return false;
}

bool IsIdeConstant(std::string_view name) {
  constexpr std::string_view kPrefix = "PB_EDITOR_";
  // The bare 10-byte prefix does not count; at least one byte must follow.
  return name.size() > kPrefix.size() && EqualsAnyCase(name.substr(0, kPrefix.size()), kPrefix);
}

}  // namespace quorvane::compiler_reading
