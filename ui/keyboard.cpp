#include "ui/keyboard.h"

#include "ui/main_window.h"

namespace quorvane::ui {
namespace {

bool KeyIsDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// The window's own child that holds (or is) the focus, or nullptr when the
// window itself has it.
HWND ChildOf(HWND window, HWND focus) {
  while (focus && focus != window && GetParent(focus) != window) focus = GetParent(focus);
  return focus == window ? nullptr : focus;
}

bool IsTextPanel(HWND control) {
  int gadget = GetDlgCtrlID(control);
  return gadget == kGadgetIncludePanel || gadget == kGadgetDeclarationPanel;
}

}  // namespace

bool HandleTabKey(HWND window, const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_TAB) return false;
  if (message.hwnd != window && !IsChild(window, message.hwnd)) return false;
  HWND from = ChildOf(window, message.hwnd);
  bool shift = KeyIsDown(VK_SHIFT);
  bool control = KeyIsDown(VK_CONTROL);
  if (from && IsTextPanel(from) && !shift && !control) return false;
  // Without a dialog manager the window would give Tab to whichever control
  // has the focus. The order is the controls' creation order (a re-created
  // panel takes its predecessor's place in it), and it wraps at both ends;
  // from the window itself a Tab goes to the first stop, Shift+Tab to the
  // last.
  if (HWND to = GetNextDlgTabItem(window, from, shift)) SetFocus(to);
  return true;
}

}  // namespace quorvane::ui
