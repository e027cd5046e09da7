#include "ui/message_box.h"

#include <windows.h>

#include <string>

#include "app/messages.h"
#include "core/text/wide_text_win32.h"
#include "ui/busy_cursor.h"
#include "ui/gadgets.h"
#include "ui/main_window.h"

namespace quorvane::ui {
namespace {

// A box of a run without a window (the IDE's batch run) would come up
// behind the IDE that waits for it: it takes the foreground, and stays
// above the IDE's window.
UINT Placement(HWND owner) {
  HWND main_window = WindowHandle(kMainWindow);
  const bool window_shown = main_window && IsWindowVisible(main_window);
  return MB_SETFOREGROUND | (owner || window_shown ? 0 : MB_TOPMOST);
}

void ShowBox(std::wstring_view title, std::wstring_view text, UINT style) {
  const std::wstring title_text(title);
  const std::wstring message(text);
  // The box waits for the user: the program is not busy while it is open.
  EndBusyCursor();
  HWND owner = ModalOwner();
  MessageBoxW(owner, message.c_str(), title_text.c_str(), style | Placement(owner));
}

}  // namespace

// A box owned by a window the user does not see would appear behind others
// or vanish with it: the main window owns it only while it is in front.
HWND ModalOwner() {
  HWND main_window = WindowHandle(kMainWindow);
  return main_window && GetForegroundWindow() == main_window ? main_window : nullptr;
}

void ShowErrorBox(std::string_view text) {
  ShowBox(WideFromAnsi(kErrorTitle), WideFromUtf8(text), MB_OK | MB_ICONERROR);
}

void ShowInformationBox(std::string_view title, std::string_view text) {
  ShowBox(WideFromAnsi(title), WideFromAnsi(text), MB_OK | MB_ICONINFORMATION);
}

}  // namespace quorvane::ui
