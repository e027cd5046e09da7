// The wait cursor while a command reads files and fills the panels.
#pragma once

namespace quorvane::ui {

// Shows the wait cursor until EndBusyCursor; the window takes no input
// meanwhile, and this is the sign that it is working.
void ShowBusyCursor();

// Back to the arrow, if the wait cursor is showing. Called before every
// message box, which waits for the user, and when a command has ended.
void EndBusyCursor();

// Ends the wait cursor when the command's scope ends, on whatever road.
class BusyCursorScope {
 public:
  BusyCursorScope() = default;
  ~BusyCursorScope() { EndBusyCursor(); }
  BusyCursorScope(const BusyCursorScope&) = delete;
  BusyCursorScope& operator=(const BusyCursorScope&) = delete;
};

}  // namespace quorvane::ui
