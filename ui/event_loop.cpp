#include "ui/event_loop.h"

#include "ui/busy_cursor.h"
#include "ui/commands.h"
#include "ui/gadgets.h"
#include "ui/keyboard.h"
#include "ui/main_window.h"

namespace quorvane::ui {
namespace {

// A message box or the file dialog hands the focus back to the main window
// itself when it closes; the control that had it before gets it back, so
// that Space on a button and Tab go on from where the user was.
void RunCommandKeepingFocus(HWND window, int gadget, ProgramState& state, Frontend& frontend) {
  HWND focus = GetFocus();
  int focused_gadget = focus && GetParent(focus) == window ? GetDlgCtrlID(focus) : -1;
  RunGadgetCommand(gadget, state, frontend);
  if (focused_gadget < 0 || GetForegroundWindow() != window) return;
  HWND now = GetFocus();
  if (now && now != window) return;
  // By number: a panel emptied by the command is a new control.
  if (HWND control = GadgetHandle(focused_gadget)) SetFocus(control);
}

}  // namespace

void RunEventLoop(ProgramState& state, Frontend& frontend, const RichEditPanel& include_panel,
                  const RichEditPanel& declaration_panel) {
  HWND window = WindowHandle(kMainWindow);
  if (!window) return;  // no window whose close could end the loop
  include_panel.Flush();
  declaration_panel.Flush();
  ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
  // Tab and Shift+Tab work from the first key press.
  if (HWND first = GetNextDlgTabItem(window, nullptr, FALSE)) SetFocus(first);
  for (;;) {
    {
      // A command that reads files shows the wait cursor until its lines
      // are in the panels, and ends it on every road out.
      BusyCursorScope busy;
      Event event;
      while (TakeEvent(&event)) {
        if (event.window != kMainWindow) continue;
        if (event.kind == Event::kClose) return;
        RunCommandKeepingFocus(window, event.gadget, state, frontend);
      }
      // A command's lines reach the controls in one piece, before the user
      // sees or touches the panels again.
      include_panel.Flush();
      declaration_panel.Flush();
    }
    MSG message;
    if (GetMessageA(&message, nullptr, 0, 0) <= 0) return;
    if (HandleTabKey(window, message)) continue;
    // The program binds no shortcut of its own, so there is no table; the
    // call is where one would take effect.
    if (TranslateAcceleratorA(window, nullptr, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace quorvane::ui
