#include "app/terminal_main.h"

#include "app/messages.h"
#include "app/startup.h"
#include "app/terminal_frontend.h"

namespace quorvane {
int RunTerminalProgram(const std::vector<std::string>& given, const char* environment_home,
                       std::FILE* out, std::FILE* err, const TerminalFiles& files) {
  std::vector<std::string> arguments = given;
  if (arguments.empty()) {
    std::fputs(kUsage, err);
    return 2;
  }

  NoPanel include_panel;
  NoPanel declaration_panel;
  ProgramState state(include_panel, declaration_panel);
  state.workspace.files = files.sources;
  state.declare_file_calls = files.declare_file;
  TerminalFrontend frontend(state, out, err);
  switch (TakeProgramOptions(state, frontend, &arguments, environment_home)) {
    case OptionsOutcome::kAnswered:
      return 0;
    case OptionsOutcome::kUsageError:
      std::fputs(kUsage, err);
      return 2;
    case OptionsOutcome::kRun:
      break;
  }
  if (arguments.empty()) {  // options, but no file
    std::fputs(kUsage, err);
    return 2;
  }
  RunProgram(state, frontend, arguments);
  return frontend.reported_error() ? 1 : 0;
}

}  // namespace quorvane
