// The commands behind the main window's buttons.
#pragma once

#include "app/frontend.h"
#include "app/program_state.h"

namespace quorvane::ui {

// The file dialog, then the chosen path (or, after a cancel, the path shown
// last) validated. The caller rebuilds the include list afterwards.
void ChooseMainFile(ProgramState& state, Frontend& frontend);

// The declaration panel's current text, the user's edits included, onto the
// clipboard. Says nothing either way.
void CopyDeclarations(const TextPanel& declaration_panel);

// The About box.
void ShowAbout();

// Runs the command of a gadget event; gadgets without one do nothing.
void RunGadgetCommand(int gadget, ProgramState& state, Frontend& frontend);

}  // namespace quorvane::ui
