#include "ui/notice_window.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/wide_text_win32.h"
#include "ui/gadgets.h"

namespace quorvane::ui {
namespace {

TEST(NoticeWindow, TitleFrameAndLabel) {
  HWND notice = OpenNoticeWindow();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(WindowHandle(0), notice);
  EXPECT_TRUE(IsWindowVisible(notice));
  std::string title = WindowText(notice);
  EXPECT_NE(title.find("1.04 [30.04.2015]"), std::string::npos);
  EXPECT_NE(title.find("2007 - 2015"), std::string::npos);

  RECT client;
  GetClientRect(notice, &client);
  EXPECT_EQ(client.right, 370);
  EXPECT_EQ(client.bottom, 20);
  RECT outer;
  GetWindowRect(notice, &outer);
  int width = outer.right - outer.left, height = outer.bottom - outer.top;
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
  // No system menu, so no close, minimise or maximise box; no sizing border.
  LONG style = GetWindowLongA(notice, GWL_STYLE) & ~WS_CLIPSIBLINGS;
  EXPECT_EQ(style, WS_CAPTION | WS_VISIBLE);

  HWND label = GetDlgItem(notice, kNoticeLabel);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(WindowText(label), "Deklarationen erstellt!");
  // SS_LEFT is zero, so the type bits are masked out and compared; testing for a set bit would
  // prove nothing.
  EXPECT_EQ(GetWindowLongA(label, GWL_STYLE) & SS_TYPEMASK, SS_LEFT);
  RECT rect;
  GetWindowRect(label, &rect);
  // The rectangle goes in as two corner points and comes back relative to the notice's client
  // area, not the screen.
  MapWindowPoints(nullptr, notice, reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 3);
  EXPECT_EQ(rect.right - rect.left, 300);
  EXPECT_EQ(rect.bottom - rect.top, 20);
  CloseAllWindows();
}

// A second line (the warnings the declare files hold) below the first, the
// window a line higher; a name outside the code page shown as it is.
TEST(NoticeWindow, SecondLineBelowTheFirst) {
  const std::string line = "2 Warnungen als ACHTUNG-Zeilen in \xC5\x81\xC3\xB3\x64\xC5\xBA.pbi";
  HWND notice = OpenNoticeWindow(line);
  ASSERT_NE(notice, nullptr);
  RECT client;
  GetClientRect(notice, &client);
  EXPECT_EQ(client.right, 370);
  EXPECT_EQ(client.bottom, 36);
  HWND first = GetDlgItem(notice, kNoticeLabel);
  HWND second = GetDlgItem(notice, kNoticeWarningsLabel);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(WindowText(first), "Deklarationen erstellt!");
  wchar_t wide[128] = {};
  GetWindowTextW(second, wide, 128);
  EXPECT_EQ(Utf8FromWide(wide), line);
  RECT upper, lower;
  GetWindowRect(first, &upper);
  GetWindowRect(second, &lower);
  EXPECT_EQ(lower.left, upper.left);
  EXPECT_GE(lower.top, upper.top + 16);
  EXPECT_LE(lower.bottom, upper.top - 3 + 36);  // inside the client area
  EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(second, WM_GETFONT, 0, 0)),
            GetStockObject(DEFAULT_GUI_FONT));
  CloseAllWindows();
  // Without one the notice has no second label.
  notice = OpenNoticeWindow();
  EXPECT_EQ(GetDlgItem(notice, kNoticeWarningsLabel), nullptr);
  CloseAllWindows();
}

// The notice takes number 0: a hidden window holding it is closed.
TEST(NoticeWindow, ReplacesWindowZeroAndClosesItself) {
  HWND hidden = CreateWindowExA(0, "Static", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  SetWindowNumber(0, hidden);
  ShowNoticeWindow();
  EXPECT_FALSE(IsWindow(hidden));
  EXPECT_EQ(WindowHandle(0), nullptr);
  // Looked up by class, so a notice that had lost its number but stayed open would be found too.
  EXPECT_EQ(FindWindowA(kNoticeWindowClass, nullptr), nullptr);
}

}  // namespace
}  // namespace quorvane::ui
