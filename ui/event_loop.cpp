// The window's commands come with the buttons; for now the loop shows what
// the command line left in the window and ends when the window is closed.
#include "ui/event_loop.h"

#include "ui/gadgets.h"
#include "ui/main_window.h"

namespace quorvane::ui {

void RunEventLoop(const RichEditPanel& include_panel, const RichEditPanel& declaration_panel) {
  HWND window = WindowHandle(kMainWindow);
  if (!window) return;  // no window whose close could end the loop
  include_panel.Flush();
  declaration_panel.Flush();
  ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
  for (;;) {
    Event event;
    while (TakeEvent(&event)) {
      if (event.kind == Event::kClose && event.window == kMainWindow) return;
    }
    include_panel.Flush();
    declaration_panel.Flush();
    MSG message;
    if (GetMessageA(&message, nullptr, 0, 0) <= 0) return;
    // Tab and Shift+Tab move through the tab stops.
    if (IsDialogMessageA(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace quorvane::ui
