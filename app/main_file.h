// Checking the main file and writing the declare file.
#pragma once

#include <string>

#include "app/frontend.h"
#include "app/program_state.h"
#include "core/declare_file.h"

namespace quorvane {

// Sets MainFileValid from whether MainFile names an existing file; reports a
// non-empty name that does not.
void ValidateMainFile(ProgramState& state, Frontend& frontend);

// Puts the panel's text form into the declare file at path (see
// WriteDeclareFile for how it is kept whole).
DeclareFileResult WritePanelToFile(const TextPanel& panel, const std::string& path);

// Writes the declaration panel to path and reports a failure. Returns true
// when the file holds the list, also when it held it already.
bool SaveDeclareFile(ProgramState& state, Frontend& frontend, const std::string& path);

}  // namespace quorvane
