#include "ui/rich_edit_panel.h"

#include <gtest/gtest.h>
#include <richedit.h>

#include <string>
#include <vector>

#include "tests/text_form_cases.h"
#include "ui/gadgets.h"

namespace quorvane::ui {
namespace {

constexpr int kGadget = 50;

class RichEditPanelTest : public ::testing::TestWithParam<RichEditVersion> {
 protected:
  void SetUp() override {
    parent_ = CreateWindowExA(0, "Static", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(parent_, nullptr);
    ASSERT_TRUE(panel_.Create(kGadget, parent_, 5, 5, 300, 200, GetParam()));
  }
  void TearDown() override { DestroyWindow(parent_); }

  HWND parent_ = nullptr;
  RichEditPanel panel_;
};

// The same text forms the in-memory panel gives.
TEST_P(RichEditPanelTest, TextForm) {
  for (const testing::TextFormCase& c : testing::TextFormCases()) {
    panel_.Clear();
    testing::ApplySteps(panel_, c.steps);
    EXPECT_EQ(panel_.Text(), c.text) << ::testing::PrintToString(c.steps);
  }
}

// The same text forms when every step is handed to the control at once.
TEST_P(RichEditPanelTest, TextFormThroughTheControl) {
  for (const testing::TextFormCase& c : testing::TextFormCases()) {
    panel_.Clear();
    for (const std::string& step : c.steps) {
      testing::ApplySteps(panel_, {step});
      panel_.Flush();
    }
    EXPECT_EQ(panel_.Text(), c.text) << ::testing::PrintToString(c.steps);
    EXPECT_EQ(WindowText(GadgetHandle(kGadget)), c.text) << ::testing::PrintToString(c.steps);
  }
}

// While the window has never been shown, the panel's lines stay its own:
// reading them puts nothing into the control (a batch run never fills it).
TEST_P(RichEditPanelTest, HiddenPanelIsReadWithoutTheControl) {
  panel_.AppendLine("one");
  panel_.AppendLine("");
  panel_.AppendLine("three");
  EXPECT_EQ(panel_.Text(), "one\r\n\r\nthree");
  EXPECT_EQ(WindowText(GadgetHandle(kGadget)), "");
  // Once handed over, what follows goes behind it, not in front.
  panel_.Flush();
  panel_.AppendLine("four");
  EXPECT_EQ(panel_.Text(), "one\r\n\r\nthree\r\nfour");
  EXPECT_EQ(WindowText(GadgetHandle(kGadget)), "one\r\n\r\nthree\r\nfour");
}

// Shown, a panel is read from the control, where the user may have typed.
TEST_P(RichEditPanelTest, ShownPanelIsReadFromTheControl) {
  ShowWindow(parent_, SW_SHOWNOACTIVATE);
  panel_.AppendLine("one");
  EXPECT_EQ(panel_.Text(), "one");
  EXPECT_EQ(WindowText(GadgetHandle(kGadget)), "one");
}

// A handed-over list shows its first line and first column, not the end
// where its last line went in.
TEST_P(RichEditPanelTest, HandOverShowsTheStart) {
  ShowWindow(parent_, SW_SHOWNOACTIVATE);
  for (int i = 0; i < 300; ++i)
    panel_.AppendLine("Declare P" + std::to_string(i) + "(" + std::string(i, 'x') + ")");
  panel_.Flush();
  HWND control = GadgetHandle(kGadget);
  EXPECT_EQ(SendMessageA(control, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  EXPECT_EQ(GetScrollPos(control, SB_HORZ), 0);
  CHARRANGE selection = {-1, -1};
  SendMessageA(control, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  EXPECT_EQ(selection.cpMin, 0);
  EXPECT_EQ(selection.cpMax, 0);
}

// What the user types is the panel's content from then on.
TEST_P(RichEditPanelTest, UserChangesAreReadBack) {
  panel_.AppendLine("Declare A()");
  panel_.Flush();
  HWND control = GadgetHandle(kGadget);
  CHARRANGE all = {0, -1};
  SendMessageA(control, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
  SendMessageA(control, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("edited"));
  EXPECT_EQ(panel_.Text(), "edited");
  panel_.AppendLine("Declare B()");
  EXPECT_EQ(panel_.Text(), "edited\r\nDeclare B()");
}

// Clearing may put a new control in the old one's place: same number, place,
// styles, font, limit and tab position, and the focus stays with it.
TEST_P(RichEditPanelTest, ClearKeepsTheControlsPlace) {
  HWND before = CreateWindowExA(0, "Button", "b", WS_CHILD | WS_TABSTOP, 0, 0, 5, 5, parent_,
                                nullptr, nullptr, nullptr);
  SetWindowPos(before, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  HWND old_control = GadgetHandle(kGadget);
  SetWindowPos(old_control, before, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  LONG style = GetWindowLongA(old_control, GWL_STYLE);
  LONG ex_style = GetWindowLongA(old_control, GWL_EXSTYLE);
  CHARFORMATA old_format = {};
  old_format.cbSize = sizeof old_format;
  SendMessageA(old_control, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&old_format));
  for (int i = 0; i < 200; ++i) panel_.AppendLine("Declare P" + std::to_string(i) + "()");
  panel_.Flush();
  SetFocus(old_control);

  panel_.Clear();
  EXPECT_EQ(panel_.Text(), "");
  HWND control = GadgetHandle(kGadget);
  ASSERT_TRUE(IsWindow(control));
  EXPECT_EQ(GetParent(control), parent_);
  EXPECT_EQ(GetDlgCtrlID(control), kGadget);
  EXPECT_EQ(GetWindow(control, GW_HWNDPREV), before);
  EXPECT_EQ(GetWindowLongA(control, GWL_STYLE), style);
  EXPECT_EQ(GetWindowLongA(control, GWL_EXSTYLE), ex_style);
  CHARFORMATA format = {};
  format.cbSize = sizeof format;
  SendMessageA(control, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
  EXPECT_STREQ(format.szFaceName, old_format.szFaceName);
  EXPECT_EQ(format.yHeight, old_format.yHeight);
  // The largest limit: -1 as the control keeps it; Wine's control keeps it
  // as a negative count that refuses all typing, and takes the largest
  // positive one instead.
  DWORD limit = static_cast<DWORD>(SendMessageA(control, EM_GETLIMITTEXT, 0, 0));
  EXPECT_TRUE(limit == 0xFFFFFFFFu || limit == 0x7FFFFFFEu) << std::hex << limit;
  RECT rect;
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(rect.left, 5);
  EXPECT_EQ(rect.top, 5);
  EXPECT_EQ(rect.right - rect.left, 300);
  EXPECT_EQ(rect.bottom - rect.top, 200);
  EXPECT_EQ(GetFocus(), control);

  panel_.AppendLine("x");
  EXPECT_EQ(panel_.Text(), "x");
}

// A panel with long lines and many of them keeps every byte.
TEST_P(RichEditPanelTest, LargeTextsComeBackWhole) {
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    std::string line = "Declare.s Line" + std::to_string(i) + "(" + std::string(i % 97, 'x') + ")";
    panel_.AppendLine(line);
    if (i > 0) expected += "\r\n";
    expected += line;
  }
  panel_.Flush();
  EXPECT_EQ(WindowText(GadgetHandle(kGadget)), expected);
  EXPECT_EQ(panel_.Text(), expected);
}

INSTANTIATE_TEST_SUITE_P(Versions, RichEditPanelTest,
                         ::testing::Values(RichEditVersion::kBest, RichEditVersion::kOnlyVersion1),
                         [](const auto& info) {
                           return info.param == RichEditVersion::kBest ? "RichEdit20A"
                                                                       : "RichEdit10";
                         });

// The include panel takes UTF-8 lines: the control holds the characters
// they stand for, in any script, and the panel gives the UTF-8 back; a line
// break at a piece's edge stays one.
TEST(RichEditPanel, Utf8LinesAreShownAsTheirCharacters) {
  HWND parent = CreateWindowExA(0, "Static", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(parent, nullptr);
  RichEditPanel panel(PanelText::kUtf8);
  ASSERT_TRUE(panel.Create(kGadget, parent, 5, 5, 300, 200));
  const std::string polish =
      "C:\\\xC5\x81\xC3\xB3"
      "d\xC5\xBA\\main.pb";                                                    // Łódź
  const std::string chinese = "C:\\\xE6\xBA\x90\xE4\xBB\xA3\xE7\xA0\x81.pbi";  // 源代码
  const std::string western = "C:\\\xC3\xA4.pbi";                              // ä
  std::string expected;
  for (int i = 0; i < 3000; ++i) {  // long enough to be streamed in several pieces
    const std::string& line = i % 3 == 0 ? polish : i % 3 == 1 ? chinese : western;
    panel.AppendLine(line);
    expected += (i == 0 ? "" : "\r\n") + line;
  }
  EXPECT_EQ(panel.Text(), expected);  // not handed over yet
  panel.Flush();
  EXPECT_EQ(panel.Text(), expected);
  HWND control = GadgetHandle(kGadget);
  EXPECT_TRUE(IsWindowUnicode(control));
  wchar_t first[64] = {63};  // EM_GETLINE takes the buffer's size in its first character
  const LRESULT length = SendMessageW(control, EM_GETLINE, 1, reinterpret_cast<LPARAM>(first));
  // The line with its paragraph mark.
  EXPECT_EQ(std::wstring(first, static_cast<std::size_t>(length)), L"C:\\\u6E90\u4EE3\u7801.pbi\r");
  DestroyWindow(parent);
}

TEST(RichEditPanel, WithoutControlKeepsItsLines) {
  RichEditPanel panel;  // never created
  panel.AppendLine("");
  panel.AppendLine("a");
  EXPECT_EQ(panel.Text(), "\r\na");
  panel.Clear();
  panel.AppendLine("b");
  EXPECT_EQ(panel.Text(), "b");
}

}  // namespace
}  // namespace quorvane::ui
