#include "app/terminal_main.h"

#include "app/messages.h"
#include "app/startup.h"
#include "app/terminal_frontend.h"

namespace quorvane {

// A usage error is told on standard error with the usage behind it.
int RunTerminalProgram(const std::vector<std::string>& given, const char* environment_home,
                       std::FILE* out, std::FILE* err, const TerminalFiles& files) {
  std::vector<std::string> arguments = given;
  NoPanel include_panel;
  NoPanel declaration_panel;
  ProgramState state(include_panel, declaration_panel);
  state.workspace.files = files.sources;
  state.declare_file_calls = files.declare_file;
  state.environment = files.environment;
  TerminalFrontend frontend(state, out, err);
  auto usage_error = [&] {
    std::fputs(UsageText().c_str(), err);
    return 2;
  };
  if (arguments.empty()) return usage_error();
  switch (TakeProgramOptions(state, frontend, &arguments, environment_home, OptionReader{})) {
    case OptionsOutcome::kAnswered:
      return 0;
    case OptionsOutcome::kUsageError:
      return usage_error();
    case OptionsOutcome::kRun:
      break;
  }
  if (arguments.empty()) return usage_error();  // options, but no file
  // The window passes over what follows the declare file; a tool that ran
  // on with a file it did not use would hide a slip in a script.
  if (arguments.size() > 2) {
    frontend.ShowError(kTooManyArguments, arguments[2]);
    return usage_error();
  }
  // An empty name names no file; the window, given one, stays silent and
  // opens empty, but a tool has nothing to show then but the error.
  if (arguments[0].empty()) {
    frontend.ShowError(kInvalidMainFile, arguments[0]);
    return 1;
  }
  if (RunProgram(state, frontend, arguments) == RunOutcome::kNothingToCheck)
    return usage_error();
  return frontend.reported_error() ? 1 : 0;
}

}  // namespace quorvane
