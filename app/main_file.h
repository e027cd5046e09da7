// Checking the main file and writing the declare file.
#pragma once

#include <string>

#include "app/frontend.h"
#include "app/program_state.h"

namespace quorvane {

// Sets MainFileValid from whether MainFile names an existing file; reports a
// non-empty name that does not.
void ValidateMainFile(ProgramState& state, Frontend& frontend);

enum class WriteOutcome {
  kWritten,     // every byte of the text form is in the file
  kNotCreated,  // the file could be neither created nor truncated
  kNotWritten,  // created or truncated, but not all bytes were stored
};

// Writes the panel's text form into a new or truncated file.
WriteOutcome WritePanelToFile(const TextPanel& panel, const std::string& path);

// Writes the declaration panel to path and reports a failure. Returns true
// when the file holds the list.
bool SaveDeclareFile(ProgramState& state, Frontend& frontend, const std::string& path);

}  // namespace quorvane
