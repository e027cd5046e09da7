// What a file choice in the window makes the main file.
#pragma once

#include <string>
#include <string_view>

#include "app/frontend.h"
#include "app/program_state.h"

namespace quorvane {

// The chosen path, or after a cancel (an empty choice) the path shown last,
// becomes the main file and is validated. A chosen path is shown before it
// is checked, so that a name that does not exist stays visible next to its
// error message; a cancel counts the path shown last again, so that it
// re-reads a file that changed on disk, or repeats an error.
void TakeMainFileChoice(ProgramState& state, Frontend& frontend, const std::string& chosen,
                        std::string_view shown_last);

}  // namespace quorvane
