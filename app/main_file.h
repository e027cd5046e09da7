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

// Writes text into the declare file at path and reports a failure, naming
// the file. Returns true when the file holds the text, also when it held it
// already.
bool SaveListToFile(Frontend& frontend, std::string_view text, const std::string& path);

// SaveListToFile with the declaration panel's text.
bool SaveDeclareFile(ProgramState& state, Frontend& frontend, const std::string& path);

}  // namespace quorvane
