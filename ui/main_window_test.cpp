#include "ui/main_window.h"

#include <gtest/gtest.h>
#include <richedit.h>
#include <uxtheme.h>

#include <cstdlib>

#include <algorithm>
#include <string>
#include <vector>

#include "app/run_view.h"
#include "core/text/wide_text_win32.h"
#include "ui/choose_file_icon.h"
#include "ui/gadgets.h"

namespace quorvane::ui {
namespace {

// Wine's ntdll.dll exports wine_get_version, and the ntdll.dll of Windows does not.
bool RunningOnWine() {
  return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Rich Edit keeps its font as a character format rather than answering
// WM_GETFONT, so its face and size are compared with the default GUI font's.
bool HasDefaultGuiFont(HWND control, const std::string& class_name) {
  HGDIOBJ gui_font = GetStockObject(DEFAULT_GUI_FONT);
  // rfind from position 0 tests for a prefix: "RichEdit20A" goes on to the format comparison,
  // while "Edit" and "Button" are settled by the font handle.
  if (class_name.rfind("RichEdit", 0) != 0)
    return reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)) == gui_font;
  LOGFONTA font = {};
  GetObjectA(gui_font, sizeof font, &font);
  CHARFORMATA format = {};
  format.cbSize = sizeof format;
  SendMessageA(control, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
  HDC screen = GetDC(nullptr);
  // lfHeight is in pixels and negative when it means the character height, hence the abs. A twip
  // is 1/1440 inch, so a height of -11 at 96 dots per inch gives 11 * 1440 / 96 = 165 twips, or
  // 8.25 points.
  LONG twips = MulDiv(std::abs(font.lfHeight), 1440, GetDeviceCaps(screen, LOGPIXELSY));
  ReleaseDC(nullptr, screen);
  return std::string(format.szFaceName) == font.lfFaceName && format.yHeight == twips;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return text;
}

class MainWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    icon_ = CreateChooseFileIcon();
    built_ = BuildMainWindow(icon_, *include_panel_, *declaration_panel_);
  }
  static void TearDownTestSuite() {
    CloseAllWindows();
    DestroyIcon(icon_);
  }
  static inline HICON icon_ = nullptr;
  static inline bool built_ = false;
  static inline RichEditPanel* include_panel_ = new RichEditPanel(PanelText::kUtf8);
  static inline RichEditPanel* declaration_panel_ = new RichEditPanel;
};

TEST_F(MainWindowTest, WindowIsHiddenCentredWithItsClientArea) {
  ASSERT_TRUE(built_);
  HWND window = WindowHandle(kMainWindow);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(ClassOf(window), kMainWindowClass);
  EXPECT_EQ(WindowText(window), kMainWindowTitle);
  EXPECT_NE(std::string(kMainWindowTitle).find("2007 - 2015"), std::string::npos);

  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right - client.left, 348);
  EXPECT_EQ(client.bottom - client.top, 382);

  RECT outer;
  GetWindowRect(window, &outer);
  int screen_width = GetSystemMetrics(SM_CXSCREEN);
  int screen_height = GetSystemMetrics(SM_CYSCREEN);
  int width = outer.right - outer.left, height = outer.bottom - outer.top;
  EXPECT_EQ(outer.left, (screen_width - std::min(screen_width, width)) / 2);
  EXPECT_EQ(outer.top, (screen_height - std::min(screen_height, height)) / 2);

  // The system adds WS_CLIPSIBLINGS to every top-level window and
  // WS_EX_WINDOWEDGE to every window with a caption, Windows and Wine alike.
  LONG style = GetWindowLongA(window, GWL_STYLE) & ~WS_CLIPSIBLINGS;
  EXPECT_EQ(style, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & ~WS_EX_WINDOWEDGE, 0);

  EXPECT_EQ(GetClassLongPtrA(window, GCL_STYLE), CS_DBLCLKS);
  EXPECT_EQ(GetClassLongPtrA(window, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
  EXPECT_NE(GetClassLongPtrA(window, GCLP_HICON), 0);
  EXPECT_EQ(GetMenu(window), nullptr);
}

struct GadgetRow {
  int number;
  const char* class_name;
  int x, y, width, height;
  DWORD style;
  DWORD ex_style;
  const char* text;
};

constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOPREFIX;
constexpr DWORD kField =
    WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kPanel = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL |
                         ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL |
                         ES_WANTRETURN;

TEST_F(MainWindowTest, GadgetsAsTheTableSays) {
  ASSERT_TRUE(built_);
  const DWORD panel_edge = IsAppThemed() ? 0 : WS_EX_CLIENTEDGE;
  const GadgetRow rows[] = {
      {0, "Edit", 265, 0, 80, 15, kField, 0, kWebAddress},
      {1, "Static", 5, 5, 40, 15, kLabel, 0, "Datei:"},
      {2, "Edit", 5, 20, 315, 20, kField, WS_EX_CLIENTEDGE, ""},
      {3, "Button", 325, 20, 20, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, ""},
      {4, "Static", 5, 45, 315, 15, kLabel, 0, "Darin includierte Dateien:"},
      {5, "RichEdit20W", 5, 60, 340, 105, kPanel, panel_edge, ""},  // paths, in any script
      {6, "Static", 5, 170, 340, 15, kLabel, 0, "Generierte Declare-Procedure Liste:"},
      {7, "RichEdit20A", 5, 185, 340, 145, kPanel, panel_edge, ""},
      {8, "Button", 5, 335, 45, 25, kButton, 0, "About"},
      {9, "Button", 140, 335, 100, 25, kButton, 0, "Filtern"},
      {10, "Button", 245, 335, 100, 25, kButton, 0, "Liste kopieren"},
      {11, "Button", 5, 365, 340, 15,
       WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX, 0,
       "Wie der Compiler lesen (XIncludeFile, Module)"},
  };
  HWND window = WindowHandle(kMainWindow);
  HWND previous = nullptr;
  for (const GadgetRow& row : rows) {
    SCOPED_TRACE("gadget " + std::to_string(row.number));
    HWND gadget = GetDlgItem(window, row.number);
    ASSERT_NE(gadget, nullptr);
    EXPECT_EQ(gadget, GadgetHandle(row.number));
    EXPECT_EQ(GetDlgCtrlID(gadget), row.number);
    // Class names are matched without case: "BUTTON" and "Button" are one class.
    EXPECT_EQ(Lower(ClassOf(gadget)), Lower(row.class_name));

    RECT rect;
    GetWindowRect(gadget, &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, row.x);
    EXPECT_EQ(rect.top, row.y);
    EXPECT_EQ(rect.right - rect.left, row.width);
    EXPECT_EQ(rect.bottom - rect.top, row.height);

    DWORD style = static_cast<DWORD>(GetWindowLongA(gadget, GWL_STYLE));
    DWORD expected_style = row.style;
    if (row.style == kPanel && RunningOnWine()) {
      // Wine drops a Rich Edit's scroll-bar styles until its text needs
      // them; Windows keeps the styles it was created with.
      expected_style &= ~(WS_VSCROLL | WS_HSCROLL);
      style &= ~(WS_VSCROLL | WS_HSCROLL);
    }
    EXPECT_EQ(style, expected_style) << std::hex << style << " " << expected_style;
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(gadget, GWL_EXSTYLE)), row.ex_style);
    EXPECT_EQ(WindowText(gadget), row.text);
    EXPECT_TRUE(HasDefaultGuiFont(gadget, row.class_name));

    // Created in number order, so the tab order is the number order.
    EXPECT_EQ(GetWindow(gadget, GW_HWNDPREV), previous);
    previous = gadget;
  }
  EXPECT_EQ(GetWindow(previous, GW_HWNDNEXT), nullptr);
}

TEST_F(MainWindowTest, ChooseFileButtonShowsTheFolderIcon) {
  ASSERT_TRUE(built_);
  ASSERT_NE(icon_, nullptr);
  HWND button = GadgetHandle(kGadgetChooseFile);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(button, BM_GETIMAGE, IMAGE_ICON, 0)), icon_);
}

TEST_F(MainWindowTest, PanelsTakeTextBeyondTheDefaultLimit) {
  ASSERT_TRUE(built_);
  // -1 as the control keeps it; Wine's control keeps -1 as a negative count
  // that refuses all typing, and takes the largest positive one instead.
  for (int number : {kGadgetIncludePanel, kGadgetDeclarationPanel}) {
    // Cut to 32 bits, so a limit of -1 reads as 0xFFFFFFFF even when the 64-bit result is
    // sign-extended.
    DWORD limit = static_cast<DWORD>(SendMessageA(GadgetHandle(number), EM_GETLIMITTEXT, 0, 0));
    EXPECT_TRUE(limit == 0xFFFFFFFFu || limit == 0x7FFFFFFEu) << std::hex << limit;
  }
}

// The window's XIncludeFile hint is read without scrolling sideways: each
// of its lines, with a count of one digit or of three, fits the include
// panel's text area beside a vertical scroll bar, in the panel's font.
TEST_F(MainWindowTest, XIncludeHintFitsTheIncludePanel) {
  ASSERT_TRUE(built_);
  HWND panel = GadgetHandle(kGadgetIncludePanel);
  RECT area = {};
  SendMessageA(panel, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  LONG width = area.right - area.left;
  if (!(GetWindowLongA(panel, GWL_STYLE) & WS_VSCROLL)) width -= GetSystemMetrics(SM_CXVSCROLL);
  ASSERT_GT(width, 200);
  HDC dc = GetDC(panel);
  HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  for (std::size_t count : {std::size_t{1}, std::size_t{999}}) {
    const std::vector<std::string> lines =
        PanelWarningLines({RunWarning::Kind::kXIncludeLinesPassed, {}, count, {}});
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
      const std::wstring text = WideFromUtf8(line);
      SIZE size = {};
      GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
      EXPECT_LE(size.cx, width) << line;
    }
  }
  SelectObject(dc, old_font);
  ReleaseDC(panel, dc);
}

// The check box shows the reading it is told, gives back what the user
// made of it, and reports a click as its gadget's event.
TEST_F(MainWindowTest, CheckBoxShowsTheReading) {
  ASSERT_TRUE(built_);
  EXPECT_FALSE(ReadingShown(true));  // off until told otherwise
  ShowReading(true);
  EXPECT_TRUE(ReadingShown(false));
  SendMessageA(GadgetHandle(kGadgetCompilerRules), BM_CLICK, 0, 0);
  EXPECT_FALSE(ReadingShown(true));
  Event event;
  ASSERT_TRUE(TakeEvent(&event));
  EXPECT_EQ(event.kind, Event::kGadget);
  EXPECT_EQ(event.gadget, kGadgetCompilerRules);
  while (TakeEvent(&event)) {
  }
}

TEST_F(MainWindowTest, CloseOnlyAsks) {
  ASSERT_TRUE(built_);
  HWND window = WindowHandle(kMainWindow);
  // The first event taken below has to be the close, so the queue must be empty at this point: a
  // test that causes events has to take them itself.
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(window));
  Event event;
  ASSERT_TRUE(TakeEvent(&event));
  EXPECT_EQ(event.kind, Event::kClose);
  EXPECT_EQ(event.window, kMainWindow);

  // BM_CLICK acts as a press and release; the button then sends its parent WM_COMMAND with its own
  // handle in lparam, which the window procedure requires before it queues a gadget event.
  SendMessageA(GadgetHandle(kGadgetFilter), BM_CLICK, 0, 0);
  ASSERT_TRUE(TakeEvent(&event));
  EXPECT_EQ(event.kind, Event::kGadget);
  EXPECT_EQ(event.gadget, kGadgetFilter);
}

}  // namespace
}  // namespace quorvane::ui
