// The border of a text panel under a visual style.
#pragma once

#include <windows.h>

namespace quorvane::ui {

// Gives control a frame drawn with the visual style's edit border, as wide as
// the sunken edge it takes the place of. The Rich Edit control draws none of
// its own: without this, a themed panel is a plain white box.
void DrawThemedBorder(HWND control);

}  // namespace quorvane::ui
