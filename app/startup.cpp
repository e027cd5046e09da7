#include "app/startup.h"

#include "app/command_line.h"
#include "app/main_file.h"

namespace quorvane {

bool ChoosesBatchRun(const ProgramState& state) {
  return !state.workspace.declare_file.empty() && state.command_line_mode;
}

// The notice says the declare file holds the list: after an error it would
// report a failure as a success.
void RunBatch(ProgramState& state, Frontend& frontend) {
  if (state.workspace.main_file_valid && SaveDeclareFile(state, frontend, state.workspace.declare_file))
    frontend.ShowNotice();
}

void RunProgram(ProgramState& state, Frontend& frontend,
                const std::vector<std::string>& arguments) {
  ReadCommandLine(state, frontend, arguments);
  if (ChoosesBatchRun(state)) {
    RunBatch(state, frontend);
  } else {
    frontend.RunInteractive();
  }
}

}  // namespace quorvane
