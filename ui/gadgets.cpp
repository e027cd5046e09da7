/*
 * Keeps windows and controls reachable by number and holds the events waiting to be handled. Two
 * maps take numbers to handles, and a queue gives events back in the order they came; the
 * functions here share all three without a lock, so they must be used from one thread. Creating a
 * gadget enters it in its map, and closing a numbered window takes its direct children out again.
 * Text goes in as UTF-8 and can be read back as UTF-8 or in the ANSI code page.
 */
#include "ui/gadgets.h"

#include <algorithm>
#include <deque>
#include <map>

#include "core/text/wide_text_win32.h"

namespace quorvane::ui {
namespace {

std::map<int, HWND>& Windows() {
  static std::map<int, HWND> windows;
  return windows;
}

std::map<int, HWND>& Gadgets() {
  static std::map<int, HWND> gadgets;
  return gadgets;
}

std::deque<Event>& Events() {
  static std::deque<Event> events;
  return events;
}

HWND Find(const std::map<int, HWND>& handles, int number) {
  auto found = handles.find(number);
  return found == handles.end() ? nullptr : found->second;
}

}  // namespace

HWND WindowHandle(int window) { return Find(Windows(), window); }
HWND GadgetHandle(int gadget) { return Find(Gadgets(), gadget); }

// A number already in use loses its old window first, together with that window's gadgets.
void SetWindowNumber(int window, HWND handle) {
  CloseNumberedWindow(window);
  Windows()[window] = handle;
}

void CloseNumberedWindow(int window) {
  HWND handle = WindowHandle(window);
  if (!handle) return;
  // This must run before DestroyWindow: afterwards the children are gone and GetParent could no
  // longer match them. Entries whose control has already been destroyed are dropped in the same
  // pass.
  for (auto it = Gadgets().begin(); it != Gadgets().end();) {
    if (GetParent(it->second) == handle || !IsWindow(it->second))
      it = Gadgets().erase(it);
    else
      ++it;
  }
  DestroyWindow(handle);
  Windows().erase(window);
}

// Made as wide controls, so that they can show a path outside the ANSI code
// page; the program's own texts are in that code page.
HWND CreateGadget(int gadget, HWND parent, const GadgetSpec& form) {
  const std::wstring class_name = WideFromAnsi(form.class_name);
  const std::wstring text = WideFromAnsi(form.text ? form.text : "");
  HWND handle = CreateWindowExW(form.ex_style, class_name.c_str(), text.c_str(), form.style, form.x,
                                form.y, form.width, form.height, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(gadget)),
                                GetModuleHandleA(nullptr), nullptr);
  if (!handle) return nullptr;
  SendMessageA(handle, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
               FALSE);
  SetGadgetNumber(gadget, handle);
  return handle;
}

// An existing entry is overwritten but its control is not destroyed, so a control made anew can
// take over the number.
void SetGadgetNumber(int gadget, HWND handle) { Gadgets()[gadget] = handle; }

void SetGadgetText(int gadget, const std::string& text) {
  if (HWND handle = GadgetHandle(gadget)) SetWindowTextW(handle, WideFromUtf8(text).c_str());
}

std::string WindowText(HWND handle) {
  if (!handle) return {};
  // WM_GETTEXT rather than GetWindowTextA: the latter does not ask an Edit
  // or Rich Edit control of another thread's window for its text.
  LRESULT length = SendMessageA(handle, WM_GETTEXTLENGTH, 0, 0);
  // One more than the length, because WM_GETTEXT counts the closing NUL in the buffer size but not
  // in its result; the resize below cuts the text to what was really copied.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  LRESULT got =
      SendMessageA(handle, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(got));
  return text;
}

std::string WindowTextUtf8(HWND handle) {
  if (!handle) return {};
  LRESULT length = SendMessageW(handle, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  LRESULT got =
      SendMessageW(handle, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(got));
  return Utf8FromWide(text);
}

void QueueEvent(const Event& event) {
  Events().push_back(event);
  // An event can arise inside GetMessage, from a message another program
  // sent; the wake-up makes the waiting loop take it at once.
  PostMessageA(nullptr, WM_NULL, 0, 0);
}

// Returns false on an empty queue and then leaves the caller's event as it was.
bool TakeEvent(Event* event) {
  if (Events().empty()) return false;
  *event = Events().front();
  Events().pop_front();
  return true;
}

void CloseAllWindows() {
  while (!Windows().empty()) CloseNumberedWindow(Windows().begin()->first);
  // Forgets gadgets that were not direct children of a numbered window.
  Gadgets().clear();
}

void DropQueuedEvents() {
  Events().clear();
  // Messages still waiting for this thread are removed without being dispatched, so no window
  // procedure can queue a new event from them.
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

HWND CreateCentredWindow(const char* class_name, const char* title, DWORD style, int client_width,
                         int client_height) {
  // The size asked for is that of the client area; the frame is added around it, which makes left
  // and top negative, hence the differences below.
  RECT frame = {0, 0, client_width, client_height};
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // An outer size of 800 on a screen of 1920 starts at (1920 - 800) / 2 = 560; one larger than the
  // screen starts at 0, so the title bar is not pushed off the top.
  auto centred = [](int screen, int outer) { return (screen - std::min(screen, outer)) / 2; };
  return CreateWindowExA(0, class_name, title, style, centred(GetSystemMetrics(SM_CXSCREEN), width),
                         centred(GetSystemMetrics(SM_CYSCREEN), height), width, height, nullptr,
                         nullptr, GetModuleHandleA(nullptr), nullptr);
}

}  // namespace quorvane::ui
