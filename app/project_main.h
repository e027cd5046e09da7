// With --compiler-rules, a run may be a project's, as the IDE compiles one:
// a project file named as the main file, or the project the IDE has open
// (PB_TOOL_Project) when the file given is its main file or one of its
// files. The project's target then gives the main file and constants.
#pragma once

#include <string>
#include <string_view>

#include "app/frontend.h"
#include "app/program_state.h"

namespace quorvane {

// The process's environment variable name, if set.
bool SystemEnvironment(std::string_view name, std::string* value);

// Sets the compiler-rules settings for the main file state names: the
// constants given on the command line, after a project's (which they
// replace where they share a name), and the PureBasic directory from
// PB_TOOL_Compiler where none was given. A project file as main file makes
// its target's input file the main file; one that cannot be taken is
// reported, the main file is then invalid, and false is returned.
// from_ide: the run the IDE starts, which PB_TOOL_Project may make the
// project's.
bool TakeProjectMain(ProgramState& state, Frontend& frontend, bool from_ide);

}  // namespace quorvane
