#include "ui/message_box.h"

#include <windows.h>

#include <string>

#include "app/messages.h"
#include "ui/busy_cursor.h"
#include "ui/gadgets.h"
#include "ui/main_window.h"

namespace quorvane::ui {

// A box owned by a window the user does not see would appear behind others
// or vanish with it: the main window owns it only while it is in front.
HWND ModalOwner() {
  HWND main_window = WindowHandle(kMainWindow);
  return main_window && GetForegroundWindow() == main_window ? main_window : nullptr;
}

void ShowErrorBox(std::string_view text) {
  std::string title(kErrorTitle);
  std::string message(text);
  // The box waits for the user: the program is not busy while it is open.
  EndBusyCursor();
  MessageBoxA(ModalOwner(), message.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}

void ShowInformationBox(std::string_view title, std::string_view text) {
  std::string title_text(title);
  std::string message(text);
  EndBusyCursor();
  MessageBoxA(ModalOwner(), message.c_str(), title_text.c_str(), MB_OK | MB_ICONINFORMATION);
}

}  // namespace quorvane::ui
