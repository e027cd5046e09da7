#include "ui/busy_cursor.h"

#include <windows.h>

namespace quorvane::ui {
namespace {

bool busy = false;

}  // namespace

void ShowBusyCursor() {
  // No message is handled while the command runs, so nothing sets the
  // cursor back behind its back.
  SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  busy = true;
}

void EndBusyCursor() {
  if (!busy) return;
  busy = false;
  // The arrow at once, not at the next mouse move; the control under the
  // pointer puts its own cursor back when the mouse moves over it.
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

}  // namespace quorvane::ui
