// Checking the main file and writing the declare file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/frontend.h"
#include "app/program_state.h"
#include "core/declare_file/declare_file.h"

namespace quorvane {

// Sets MainFileValid from whether MainFile names an existing file; reports a
// non-empty name that does not.
void ValidateMainFile(ProgramState& state, Frontend& frontend);

// A declare file and the list it is to hold.
struct ListForFile {
  std::string path;
  std::string_view list;
  std::size_t warnings = 0;  // the warnings it holds as comment lines
};

// The declare files a batch run writes, from the state: the one the command
// line decided on, with the run's list, then each module's own with its
// list.
std::vector<ListForFile> ListsToWrite(const ProgramState& state);

// Writes the list into its file (see WriteDeclareFile for how it is kept
// whole) and reports a failure. For a check, writes nothing: a file the
// write would refuse is reported as the write reports it, and one it would
// write is shown with the lines that would change (ShowStaleFile).
enum class Settled {
  kFailed,     // reported: not written, or for a check not holding the list
  kWritten,    // the file now holds the list
  kUnchanged,  // it held the list already and was left as it was
};
Settled SettleDeclareFile(Frontend& frontend, DeclareFileCalls& calls, const ListForFile& out,
                          bool check);

}  // namespace quorvane
