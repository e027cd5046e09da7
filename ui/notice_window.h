// The short notice of a batch run: "Deklarationen erstellt!".
#pragma once

#include <windows.h>

#include <string_view>

namespace quorvane::ui {

inline constexpr char kNoticeWindowClass[] = "QuorvaneNoticeWindow";
extern const char kNoticeWindowTitle[];
inline constexpr int kNoticeLabel = 0;  // control identifier of its label
// The second line's label, there only when the notice is given one.
inline constexpr int kNoticeWarningsLabel = 1;

// Opens the notice as window 0, centred, shown and activated; the hidden
// main window, whose panels have been written by now, is closed by that.
// A second line (UTF-8; see WarningsNoticeLine) makes it a line higher.
HWND OpenNoticeWindow(std::string_view second_line = {});

// Opens the notice, keeps it for 31 pauses of 10 ms, handling at most one
// waiting message after each, and closes it.
void ShowNoticeWindow(std::string_view second_line = {});

}  // namespace quorvane::ui
