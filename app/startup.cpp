#include "app/startup.h"

#include "app/command_line.h"
#include "app/main_file.h"
#include "app/messages.h"
#include "app/options.h"
#include "app/run_view.h"

#include <utility>

namespace quorvane {

bool ChoosesBatchRun(const ProgramState& state) {
  return !state.workspace.declare_file.empty() && state.command_line_mode;
}

// The notice says every declare file holds its list: after an error it
// would report a failure as a success. A file that fails keeps the others
// from nothing; each failure is shown with its file.
void RunBatch(ProgramState& state, Frontend& frontend) {
  if (!state.workspace.main_file_valid) return;
  bool all_written = SaveDeclareFile(state, frontend, state.workspace.declare_file);
  for (const ModuleDeclarations& module : state.module_lists)
    all_written =
        SaveListToFile(frontend, ModuleListText(module), module.declare_file) && all_written;
  if (all_written) frontend.ShowNotice();
}

bool TakeProgramOptions(ProgramState& state, Frontend& frontend,
                        std::vector<std::string>* arguments, const char* environment_home) {
  ProgramOptions options = TakeOptions(*arguments, environment_home);
  if (!options.bad_option.empty()) {
    frontend.ShowError(kUnknownOption, options.bad_option);
    return false;
  }
  state.compiler_rules = options.compiler_rules;
  state.compiler_reading = ReadingOptionsFor(options);
  *arguments = std::move(options.files);
  return true;
}

void RunProgram(ProgramState& state, Frontend& frontend,
                const std::vector<std::string>& arguments) {
  ReadCommandLine(state, frontend, arguments);
  if (ChoosesBatchRun(state)) {
    RunBatch(state, frontend);
  } else {
    ShowModuleLists(state.module_lists, state.declaration_panel);
    state.show_module_lists = true;  // for the runs the window makes
    frontend.RunInteractive();
  }
}

}  // namespace quorvane
