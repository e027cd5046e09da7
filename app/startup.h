// The program's course after its window (if any) exists: the command line,
// then either the batch run or the interactive road.
#pragma once

#include <string>
#include <vector>

#include "app/frontend.h"
#include "app/options.h"
#include "app/program_state.h"

namespace quorvane {

// True when a declare file is known and the program was given arguments.
bool ChoosesBatchRun(const ProgramState& state);

// Writes the declare file (and each module's) and, once every one holds its
// list, shows the notice: written, or held already. Nothing is written from
// an invalid main file (it has generated nothing, and an empty list would
// wipe the user's file), nor while a listed file that exists could not be
// read: that is reported instead, with every such file, and the declare
// file keeps its old list. For a check (state.check) the same road writes
// nothing: each file that does not hold its list is reported with what a
// write would change.
void RunBatch(ProgramState& state, Frontend& frontend);

// Takes the options (OptionTable) out of arguments into the state, leaving
// the plain arguments: kRun. An unknown option, or one without its value,
// is told to the user (kUsageError); --help and --version are answered
// (kAnswered); nothing is run then.
enum class OptionsOutcome { kRun, kAnswered, kUsageError };
OptionsOutcome TakeProgramOptions(ProgramState& state, Frontend& frontend,
                                  std::vector<std::string>* arguments,
                                  const char* environment_home, const OptionReader& reader);

// ReadCommandLine, then the road it chose: kNothingToCheck (reported) for a
// check of a valid main file with no declare file named.
enum class RunOutcome { kDone, kNothingToCheck };
RunOutcome RunProgram(ProgramState& state, Frontend& frontend,
                      const std::vector<std::string>& arguments);

}  // namespace quorvane
