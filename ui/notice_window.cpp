/*
 * Shows a small captioned window with one or two label lines for about a third of a second, then
 * closes it. OpenNoticeWindow creates, fills and paints it; ShowNoticeWindow adds the pauses, the
 * message handling and the close.
 */
#include "ui/notice_window.h"

#include <mmsystem.h>

#include <algorithm>
#include <string>

#include "app/messages.h"
#include "core/text/wide_text_win32.h"
#include "ui/gadgets.h"

namespace quorvane::ui {

const char kNoticeWindowTitle[] =
    "Quorvane " QUORVANE_VERSION_TEXT " - (c) " QUORVANE_COPYRIGHT_YEARS " Quorvane-Projekt";

namespace {

// The same number as kMainWindow: once the notice is open, WindowHandle(kMainWindow) yields the
// notice, and the main window's gadgets are gone.
constexpr int kWindow = 0;
// Title bar and fixed border only: the notice closes itself.
constexpr DWORD kFrameStyle = WS_CAPTION;

bool RegisterNoticeClass(HINSTANCE instance) {
  WNDCLASSEXA window_class = {};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = DefWindowProcA;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
  window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kNoticeWindowClass;
  return RegisterClassExA(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

namespace {

void AddLabel(HWND window, int id, const std::wstring& text, int y, int width, int height) {
  // Created wide so that text outside the ANSI code page survives. A width of 350 from x 10 leaves
  // 10 pixels at the right of the 370-pixel client area.
  HWND label = CreateWindowExW(0, L"Static", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT, 10, y,
                               width, height, window, reinterpret_cast<HMENU>(id),
                               GetModuleHandleA(nullptr), nullptr);
  if (label)
    SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
}

}  // namespace

HWND OpenNoticeWindow(std::string_view second_line) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (!RegisterNoticeClass(instance)) return nullptr;
  constexpr int kLineHeight = 16;
  // With a second line the height is 36; that label starts at 3 + 16 = 19 and ends at 35.
  const int height = second_line.empty() ? 20 : 20 + kLineHeight;
  HWND window =
      CreateCentredWindow(kNoticeWindowClass, kNoticeWindowTitle, kFrameStyle, 370, height);
  if (!window) return nullptr;
  SetWindowNumber(kWindow, window);
  AddLabel(window, kNoticeLabel, WideFromAnsi(kDeclarationsWritten), 3, 300, 20);
  if (!second_line.empty())
    AddLabel(window, kNoticeWarningsLabel, WideFromUtf8(second_line), 3 + kLineHeight, 350,
             kLineHeight);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  // Paints now; otherwise the window would wait for the message loop, which starts with a Sleep.
  UpdateWindow(window);
  return window;
}

void ShowNoticeWindow(std::string_view second_line) {
  OpenNoticeWindow(second_line);
  // Raised once and kept until the process ends, so that the pauses last
  // what they say (about a third of a second in all).
  static const bool raised = timeBeginPeriod(1) == TIMERR_NOERROR;
  (void)raised;
  for (int pause = 0; pause < 31; ++pause) {
    Sleep(10);
    MSG message;
    // Takes messages for any window of this thread, without blocking; what 31 rounds do not reach
    // stays queued.
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  CloseNumberedWindow(kWindow);
}

}  // namespace quorvane::ui
