// The main window's keyboard: Tab and Shift+Tab move the focus, and that is
// the only key the program itself handles.
#pragma once

#include <windows.h>

namespace quorvane::ui {

// Handles a Tab key press meant for the window or one of its controls and
// reports true; anything else is left to the controls (false). In a text
// panel a plain Tab is the panel's own: it types a tab character.
bool HandleTabKey(HWND window, const MSG& message);

}  // namespace quorvane::ui
