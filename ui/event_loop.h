// The interactive road: the main window shown, its events handled.
#pragma once

#include "ui/rich_edit_panel.h"

namespace quorvane::ui {

// Shows the main window in its normal state, activates it and handles its
// events until the user closes it.
void RunEventLoop(const RichEditPanel& include_panel, const RichEditPanel& declaration_panel);

}  // namespace quorvane::ui
