// Numbered windows and gadgets. The program names its windows and controls
// by fixed numbers, as the PureBasic tools it serves do; this layer keeps the
// handles behind the numbers and the events that the windows report.
#pragma once

#include <windows.h>

#include <string>

namespace quorvane::ui {

struct GadgetSpec {
  const char* class_name;
  DWORD style;
  DWORD ex_style;
  int x, y, width, height;
  const char* text;
};

HWND WindowHandle(int window);
HWND GadgetHandle(int gadget);

// Gives a window its number; a window that held the number is closed first.
void SetWindowNumber(int window, HWND handle);
// Destroys the window and forgets it and the gadgets that lay on it.
void CloseNumberedWindow(int window);

// Creates a child control whose control identifier is its gadget number, in
// the default GUI font. Returns nullptr (and the gadget is simply missing)
// when the system refuses it.
HWND CreateGadget(int gadget, HWND parent, const GadgetSpec& form);
// Puts a new handle behind a gadget number (a re-created control).
void SetGadgetNumber(int gadget, HWND handle);

// text is UTF-8 (a path).
void SetGadgetText(int gadget, const std::string& text);

// Creates a top-level window, invisible, whose client area has the given
// size, centred on the primary screen (at 0 along a side the screen is too
// small for). Returns nullptr when the system refuses it.
HWND CreateCentredWindow(const char* class_name, const char* title, DWORD style, int client_width,
                         int client_height);
// The text in the ANSI code page, as a list panel holds its bytes.
std::string WindowText(HWND handle);
// The text as UTF-8, as the program holds paths.
std::string WindowTextUtf8(HWND handle);

// What the windows report, one at a time, in the order it happened.
struct Event {
  enum Kind { kGadget, kClose } kind;
  int window;
  int gadget;  // for kGadget
};
void QueueEvent(const Event& event);
bool TakeEvent(Event* event);

// Shutdown: every numbered window, and with it every gadget.
void CloseAllWindows();
// Shutdown: the events and messages still waiting.
void DropQueuedEvents();

}  // namespace quorvane::ui
