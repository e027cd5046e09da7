// The program's course after its window (if any) exists: the command line,
// then either the batch run or the interactive road.
#pragma once

#include <string>
#include <vector>

#include "app/frontend.h"
#include "app/program_state.h"

namespace quorvane {

// True when a declare file is known and the program was given arguments.
bool ChoosesBatchRun(const ProgramState& state);

// Writes the declare file and, once the file holds the list, shows the
// notice. Nothing is written from an invalid main file (it has generated
// nothing, and an empty list would wipe the user's file), nor while a
// listed file that exists could not be read: that is reported instead, with
// every such file, and the declare file keeps its old list.
void RunBatch(ProgramState& state, Frontend& frontend);

// Takes the options (--compiler-rules, --pb-home DIR) off the front of
// arguments into the state: kRun. An unknown option, or one without its
// value, is told to the user (kUsageError); --help and --version are
// answered (kAnswered); nothing is run then.
enum class OptionsOutcome { kRun, kAnswered, kUsageError };
OptionsOutcome TakeProgramOptions(ProgramState& state, Frontend& frontend,
                                  std::vector<std::string>* arguments,
                                  const char* environment_home);

// ReadCommandLine, then the road it chose.
void RunProgram(ProgramState& state, Frontend& frontend, const std::vector<std::string>& arguments);

}  // namespace quorvane
