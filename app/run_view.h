// A declaration run as the user sees it: the two panels' lines and the
// warnings' texts. The core hands over data; the words are the program's.
#pragma once

#include <string>

#include "app/program_state.h"
#include "core/declaration_run.h"
#include "core/text_panel.h"

namespace quorvane {

// The line that reports a warning, in the include panel and on the terminal.
std::string WarningText(const RunWarning& warning);

// Fills both panels afresh: the include panel with the listed files, then one
// line per warning in the order met; the declaration panel with the header
// line, then per section the empty line, "; --- " and the file's name, and
// the section's lines. The sections are taken out of run, not copied; its
// warnings stay.
void ShowRun(DeclarationRun& run, TextPanel& include_panel, TextPanel& declaration_panel);

// The text of a module's own declare file: the header line and its
// sections, in the form of the program's list.
std::string ModuleListText(const ModuleDeclarations& module);

// Appends the modules' lists below the program's list: per module an empty
// line, "; --- Module " and its name, then its sections in the form above
// (the header line and its mark stand only at the top).
void ShowModuleLists(const std::vector<ModuleDeclarations>& modules, TextPanel& declaration_panel);

// One declaration run shown in the state's panels (the modules' lists below
// the program's while the state shows them), its warnings kept in the
// state. Nothing happens while the main file is not valid.
void RunDeclarations(ProgramState& state);

// The main file's include tree afresh in the include panel, the declaration
// panel emptied, as after choosing a file. Nothing happens while the main
// file is not valid.
void ListIncludes(ProgramState& state);

}  // namespace quorvane
