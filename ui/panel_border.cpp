#include "ui/panel_border.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>

namespace quorvane::ui {
namespace {

constexpr UINT_PTR kSubclass = 1;

void PaintBorder(HWND control) {
  HDC dc = GetWindowDC(control);
  if (!dc) return;
  RECT outer;
  GetWindowRect(control, &outer);
  OffsetRect(&outer, -outer.left, -outer.top);
  RECT inner = outer;
  InflateRect(&inner, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
  // Only the frame: the scroll bars and the text lie inside it.
  ExcludeClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
  if (HTHEME theme = OpenThemeData(control, L"Edit")) {
    int state = IsWindowEnabled(control) ? ETS_NORMAL : ETS_DISABLED;
    DrawThemeBackground(theme, dc, EP_EDITTEXT, state, &outer, nullptr);
    CloseThemeData(theme);
  } else {
    // The style was switched off while the program ran.
    DrawEdge(dc, &outer, EDGE_SUNKEN, BF_RECT);
  }
  ReleaseDC(control, dc);
}

LRESULT CALLBACK BorderProc(HWND control, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                            DWORD_PTR) {
  switch (message) {
    case WM_NCCALCSIZE: {
      // The frame first; the control then takes its scroll bars from the rest.
      RECT* rect = wparam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam)->rgrc[0]
                          : reinterpret_cast<RECT*>(lparam);
      InflateRect(rect, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
      break;
    }
    case WM_NCPAINT: {
      LRESULT result = DefSubclassProc(control, message, wparam, lparam);
      PaintBorder(control);
      return result;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(control, BorderProc, kSubclass);
      break;
  }
  return DefSubclassProc(control, message, wparam, lparam);
}

}  // namespace

void DrawThemedBorder(HWND control) {
  if (!SetWindowSubclass(control, BorderProc, kSubclass, 0)) return;
  // The control was sized before it had a frame.
  SetWindowPos(control, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace quorvane::ui
