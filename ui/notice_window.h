// The short notice of a batch run: "Deklarationen erstellt!".
#pragma once

#include <windows.h>

namespace quorvane::ui {

inline constexpr char kNoticeWindowClass[] = "QuorvaneNoticeWindow";
extern const char kNoticeWindowTitle[];
inline constexpr int kNoticeLabel = 0;  // control identifier of its label

// Opens the notice as window 0, centred, shown and activated; the hidden
// main window, whose panels have been written by now, is closed by that.
HWND OpenNoticeWindow();

// Opens the notice, keeps it for 31 pauses of 10 ms, handling at most one
// waiting message after each, and closes it.
void ShowNoticeWindow();

}  // namespace quorvane::ui
