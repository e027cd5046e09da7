#include "app/startup.h"

#include "app/command_line.h"
#include "app/main_file.h"
#include "app/messages.h"
#include "app/options.h"
#include "app/run_view.h"

#include <algorithm>
#include <utility>

#include "core/compiler_reading/paths.h"

namespace quorvane {

bool ChoosesBatchRun(const ProgramState& state) {
  return !state.declare_file.empty() && state.command_line_mode;
}

// The notice says every declare file holds its list: after an error it
// would report a failure as a success. A file that fails keeps the others
// from nothing; each failure is shown with its file. Two lists for one file
// (two modules' markers naming it) would leave one of them lost: the second
// is not written and reported so. A check goes the same way and writes
// nothing.
void RunBatch(ProgramState& state, Frontend& frontend) {
  if (!state.workspace.main_file_valid) return;
  if (!state.unread_sources.empty()) {
    frontend.ShowError(kSourceNotRead, SeveralPaths(state.unread_sources));
    return;
  }
  bool all_held = true;
  bool any_written = false;
  // The files' keys, so that no list replaces another: of full paths, since
  // the second argument is as typed and a module's file as the walk formed it.
  std::vector<std::string> written;
  const std::string working_directory = state.workspace.files->WorkingDirectory();
  for (const ListForFile& out : ListsToWrite(state)) {
    std::string key = compiler_reading::FileKey(
        compiler_reading::FromWorkingDirectory(working_directory, out.path),
        state.compiler_reading.case_blind);
    if (std::find(written.begin(), written.end(), key) != written.end()) {
      frontend.ShowError(kDeclareFileNotWritten, out.path);
      all_held = false;
      continue;
    }
    written.push_back(std::move(key));
    switch (SettleDeclareFile(frontend, *state.declare_file_calls, out, state.check)) {
      case Settled::kFailed:
        all_held = false;
        break;
      case Settled::kWritten:
        any_written = true;
        break;
      case Settled::kUnchanged:
        break;
    }
  }
  if (!all_held) return;
  using Notice = Frontend::Notice;
  frontend.ShowNotice(state.check    ? Notice::kCurrent
                      : any_written ? Notice::kWritten
                                    : Notice::kUnchanged);
}

OptionsOutcome TakeProgramOptions(ProgramState& state, Frontend& frontend,
                                  std::vector<std::string>* arguments,
                                  const char* environment_home, const OptionReader& reader) {
  ProgramOptions options = TakeOptions(*arguments, environment_home, reader);
  if (!options.usage_error.empty()) {
    frontend.ShowError(options.usage_error, options.bad_option);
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
  state.given_constants = options.constants;
  state.target = options.target;
  state.check = options.check;
  state.quiet = options.quiet;
  *arguments = std::move(options.files);
  return OptionsOutcome::kRun;
}

RunOutcome RunProgram(ProgramState& state, Frontend& frontend,
                      const std::vector<std::string>& arguments) {
  ReadCommandLine(state, frontend, arguments);
  if (ChoosesBatchRun(state)) {
    RunBatch(state, frontend);
    return RunOutcome::kDone;
  }
  // A check compares declare files; with none named it has nothing to do,
  // and showing the list instead would pass for a check that found it fine.
  if (state.check) {
    if (!state.workspace.main_file_valid) return RunOutcome::kDone;  // reported already
    // A main file that could not be read may hold the marker the check
    // needs: that is the error, as on the batch run's road.
    if (state.main_file_unread) {
      frontend.ShowError(kSourceNotRead, SeveralPaths(state.unread_sources));
      return RunOutcome::kDone;
    }
    frontend.ShowError(kNoDeclareFileToCheck, state.workspace.main_file);
    return RunOutcome::kNothingToCheck;
  }
  ShowList(state);  // from here on the window's runs show their lists at once
  frontend.RunInteractive();
  return RunOutcome::kDone;
}

}  // namespace quorvane
