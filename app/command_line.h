// The command line: splitting it into arguments and reading them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/frontend.h"
#include "app/program_state.h"

namespace quorvane {

// Splits a whole command line (the program's own path first) by the
// program's rules: spaces separate, a double-quoted item may hold spaces and
// ends at the next quote, no escape character. Returns every item.
std::vector<std::string> SplitCommandLine(std::string_view command_line);

// Evaluates the arguments (without the program's path) into the state:
// main file, one declaration run, declare file, command-line mode.
void ReadCommandLine(ProgramState& state, Frontend& frontend,
                     const std::vector<std::string>& arguments);

}  // namespace quorvane
