#include "app/startup.h"

#include "app/command_line.h"
#include "app/main_file.h"
#include "app/messages.h"
#include "app/options.h"

#include <utility>

namespace quorvane {

bool ChoosesBatchRun(const ProgramState& state) {
  return !state.declare_file.empty() && state.command_line_mode;
}

// The notice says the declare file holds the list: after an error it would
// report a failure as a success.
void RunBatch(ProgramState& state, Frontend& frontend) {
  if (!state.workspace.main_file_valid) return;
  if (!state.unread_sources.empty()) {
    frontend.ShowError(kSourceNotRead, SeveralPaths(state.unread_sources));
    return;
  }
  for (const ListForFile& out : ListsToWrite(state))
    if (!SaveDeclareFile(frontend, *state.declare_file_calls, out)) return;
  frontend.ShowNotice();
}

OptionsOutcome TakeProgramOptions(ProgramState& state, Frontend& frontend,
                                  std::vector<std::string>* arguments,
                                  const char* environment_home) {
  ProgramOptions options = TakeOptions(*arguments, environment_home);
  if (!options.bad_option.empty()) {
    frontend.ShowError(options.lacks_value ? kOptionNeedsDirectory : kUnknownOption,
                       options.bad_option);
    return OptionsOutcome::kUsageError;
  }
  switch (options.request) {
    case ProgramOptions::Request::kUsage:
      frontend.ShowUsage();
      return OptionsOutcome::kAnswered;
    case ProgramOptions::Request::kVersion:
      frontend.ShowVersion();
      return OptionsOutcome::kAnswered;
    case ProgramOptions::Request::kRun:
      break;
  }
  state.compiler_rules = options.compiler_rules;
  state.compiler_reading = ReadingOptionsFor(options);
  *arguments = std::move(options.files);
  return OptionsOutcome::kRun;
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
