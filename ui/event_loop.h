// The interactive road: the main window shown, its events handled.
#pragma once

#include "app/frontend.h"
#include "app/program_state.h"
#include "ui/rich_edit_panel.h"

namespace quorvane::ui {

// Shows the main window in its normal state, activates it and runs the
// buttons' commands until the user closes it. The window is left for the
// shutdown to destroy.
void RunEventLoop(ProgramState& state, Frontend& frontend, const RichEditPanel& include_panel,
                  const RichEditPanel& declaration_panel);

}  // namespace quorvane::ui
