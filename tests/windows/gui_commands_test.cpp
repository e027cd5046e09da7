// "Filtern", "Liste kopieren" and "About".
#include <gtest/gtest.h>

#include "tests/windows/gui_fixture.h"

namespace quorvane::gui_test {
namespace {

using Commands = WindowTest;

TEST_F(Commands, FilterFillsBothPanels) {
  std::string main_file = ChooseAndFilterWorkedExample();
  EXPECT_EQ(program.Text(kDeclarationPanel), WorkedDeclarations());
  EXPECT_EQ(program.Text(kIncludePanel), IncludePanelAfterFilter(main_file));
  // Again: both panels are emptied first, not appended to.
  program.Press(kFilter);
  EXPECT_EQ(program.Text(kDeclarationPanel), WorkedDeclarations());
  EXPECT_EQ(program.Text(kIncludePanel), IncludePanelAfterFilter(main_file));
}

// "Filtern" shows the wait cursor while it works, and the arrow again once
// both panels are filled. The list is large enough to take a while.
TEST_F(Commands, FilterShowsTheWaitCursorUntilItIsDone) {
  std::string main;
  for (int i = 0; i < 3000; ++i) main += "Procedure.s Busy" + std::to_string(i) + "(a.s)\r\n";
  const std::string main_file = testing::Backslashed(tree.dir.Write("busy/main.pb", main));
  ChooseFile(main_file);
  ASSERT_TRUE(program.Activate());
  const HCURSOR arrow = program.ArrowOverBackground();
  ASSERT_NE(arrow, nullptr);
  PostMessageA(program.Gadget(kFilter), BM_CLICK, 0, 0);
  bool waited = WaitFor([&] { return CurrentCursor() != arrow; }, 20000);
  ASSERT_TRUE(program.Settle());
  EXPECT_TRUE(waited) << "no other cursor while \"Filtern\" ran";
  EXPECT_NE(program.Text(kDeclarationPanel).find("Busy2999"), std::string::npos);
  EXPECT_EQ(CurrentCursor(), arrow);
}

TEST_F(Commands, CopyPutsTheListOnTheClipboard) {
  ChooseAndFilterWorkedExample();
  WriteClipboard("before");
  program.Press(kCopyList);
  std::string copied;
  ASSERT_TRUE(ReadClipboard(&copied));
  EXPECT_EQ(copied, WorkedDeclarations());
}

TEST_F(Commands, CopyOfAnEmptyPanelLeavesAnEmptyText) {
  WriteClipboard("before");
  program.Press(kCopyList);
  std::string copied = "not read";
  ASSERT_TRUE(ReadClipboard(&copied)) << "the clipboard holds no text";
  EXPECT_EQ(copied, "");
}

TEST_F(Commands, CopyTakesWhatTheUserTypedIntoTheList) {
  ChooseAndFilterWorkedExample();
  ASSERT_TRUE(program.Activate());
  // Into the declaration panel by keyboard.
  ASSERT_TRUE(program.TabTo(kDeclarationPanel));
  // The list appears from its start; the user goes to its end.
  PressKey(VK_END, {VK_CONTROL});
  TypeText("; mine");
  const std::string edited = WorkedDeclarations() + "; mine";
  ASSERT_TRUE(WaitFor([&] { return program.Text(kDeclarationPanel) == edited; }))
      << program.Text(kDeclarationPanel);
  program.Press(kCopyList);
  std::string copied;
  ASSERT_TRUE(ReadClipboard(&copied));
  EXPECT_EQ(copied, edited);
}

TEST_F(Commands, AboutShowsNameVersionAndYearsAndChangesNothing) {
  std::string main_file = ChooseAndFilterWorkedExample();
  program.Press(kAbout);
  HWND box = program.WaitForBox("Informationen");
  ASSERT_NE(box, nullptr) << "no About box";
  EXPECT_EQ(GetWindow(box, GW_OWNER), program.window());
  std::string text = BoxText(box);
  // A message box shows the CR LF of its text as line breaks; the static
  // control hands the text back as it was given.
  std::size_t first_end = text.find("\r\n");
  ASSERT_NE(first_end, std::string::npos) << text;
  std::string first_line = text.substr(0, first_end);
  EXPECT_NE(first_line.find("Quorvane"), std::string::npos) << first_line;
  EXPECT_NE(first_line.find("2007 - 2015"), std::string::npos) << first_line;
  std::string rest = text.substr(first_end + 2);
  EXPECT_EQ(rest.substr(0, rest.find("\r\n\r\n")), "Version 1.04 [30.04.2015]");
  ASSERT_NE(rest.find("\r\n\r\n"), std::string::npos) << "no empty third line: " << text;
  std::string fourth = rest.substr(rest.find("\r\n\r\n") + 4);
  EXPECT_FALSE(fourth.empty());
  EXPECT_EQ(fourth.find("\r\n"), std::string::npos) << "more than four lines: " << text;
  EXPECT_EQ(text.find('#'), std::string::npos) << "a placeholder is left: " << text;
  // The maker's web address, as the field at the top right shows it.
  const std::string web_address = program.Text(kWebAddress);
  ASSERT_FALSE(web_address.empty());
  EXPECT_NE(text.find(web_address), std::string::npos) << text;

  // One OK button and nothing to choose.
  EXPECT_NE(GetDlgItem(box, IDOK), nullptr);
  EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr);
  ASSERT_TRUE(ConfirmBox(box));
  ASSERT_TRUE(program.Settle());
  EXPECT_EQ(program.Text(kFilePath), main_file);
  EXPECT_EQ(program.Text(kDeclarationPanel), WorkedDeclarations());
  EXPECT_EQ(program.Text(kIncludePanel), IncludePanelAfterFilter(main_file));
}

}  // namespace
}  // namespace quorvane::gui_test
