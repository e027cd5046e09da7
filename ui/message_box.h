// The program's modal message boxes.
#pragma once

#include <string_view>

namespace quorvane::ui {

// A "Fehler" box with the error icon and an OK button; it waits for the user.
void ShowErrorBox(std::string_view text);

}  // namespace quorvane::ui
