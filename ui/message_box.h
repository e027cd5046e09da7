// The program's modal message boxes.
#pragma once

#include <windows.h>

#include <string_view>

namespace quorvane::ui {

// A "Fehler" box with the error icon and an OK button; it waits for the user.
// text is UTF-8.
void ShowErrorBox(std::string_view text);

// A box with the information icon and an OK button; it waits for the user.
// title and text are the program's own, in the ANSI code page.
void ShowInformationBox(std::string_view title, std::string_view text);

// The owner of a modal box or dialog: the main window while it is the
// foreground window, otherwise none.
HWND ModalOwner();

}  // namespace quorvane::ui
