// Choosing the main file with the choose-file button and the file dialog.
#include <gtest/gtest.h>

#include "tests/windows/gui_fixture.h"

namespace quorvane::gui_test {
namespace {

using FileChoice = WindowTest;

TEST_F(FileChoice, ChosenFileIsShownAndItsIncludeTreeListed) {
  std::string main_file = WorkedMainFile();
  ChooseFile(main_file);
  EXPECT_FALSE(program.HasBox(kErrorTitle));
  EXPECT_EQ(program.Text(kFilePath), main_file);
  EXPECT_EQ(program.Text(kIncludePanel), IncludePanelAfterChoice(main_file));
  EXPECT_EQ(program.Text(kDeclarationPanel), "");
}

// Reading a chosen file shows the wait cursor; the error box and the window
// after it have the arrow again.
TEST_F(FileChoice, InvalidFileLeavesTheArrowForTheBoxAndAfterIt) {
  ASSERT_TRUE(program.Activate());
  const HCURSOR arrow = program.ArrowOverBackground();
  ASSERT_NE(arrow, nullptr);
  program.Press(kChooseFile);
  HWND dialog = program.WaitForBox(kChooseFileTitle);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ChooseInDialog(dialog, tree.sources + "nowhere.pb"));
  HWND box = program.WaitForBox(kErrorTitle);
  ASSERT_NE(box, nullptr) << "no error message";
  EXPECT_EQ(CurrentCursor(), arrow) << "the wait cursor over the box";
  ASSERT_TRUE(ConfirmBox(box));
  ASSERT_TRUE(program.Settle());
  EXPECT_EQ(CurrentCursor(), arrow);
  // And after a file that was read.
  ChooseFile(WorkedMainFile());
  EXPECT_EQ(CurrentCursor(), arrow);
}

TEST_F(FileChoice, DialogIsOwnedByTheWindowAndOffersEveryFileWithoutReadOnlyBox) {
  program.Press(kChooseFile);
  HWND dialog = program.WaitForBox(kChooseFileTitle);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), program.window());
  // The "open as read-only" check box (chx1) is hidden; the file-type list
  // (cmb1) holds no filter.
  HWND read_only = GetDlgItem(dialog, 0x410);
  EXPECT_TRUE(read_only == nullptr || !IsWindowVisible(read_only));
  HWND types = GetDlgItem(dialog, 0x470);
  if (types) {
    EXPECT_EQ(SendMessageA(types, CB_GETCOUNT, 0, 0), 0);
  }
  ASSERT_TRUE(CancelDialog(dialog));
}

TEST_F(FileChoice, CancelWithEmptyPathFieldChangesNothing) {
  CancelFileChoice();
  EXPECT_FALSE(program.HasBox(kErrorTitle));
  EXPECT_EQ(program.Text(kFilePath), "");
  EXPECT_EQ(program.Text(kIncludePanel), "");
  // No valid main file: "Filtern" does nothing either.
  program.Press(kFilter);
  EXPECT_EQ(program.Text(kDeclarationPanel), "");
  EXPECT_EQ(program.Text(kIncludePanel), "");
}

TEST_F(FileChoice, CancelWithValidPathRebuildsIncludesAndEmptiesDeclarations) {
  std::string main_file = ChooseAndFilterWorkedExample();
  ASSERT_NE(program.Text(kDeclarationPanel), "");
  // The file changed on disk meanwhile: the cancel reads it afresh.
  tree.dir.Write("My Sources/extra.pbi", "Procedure Extra()\nEndProcedure\n");
  tree.dir.Write("My Sources/main.pb", "IncludeFile \"extra.pbi\"\n");
  CancelFileChoice();
  EXPECT_FALSE(program.HasBox(kErrorTitle));
  EXPECT_EQ(program.Text(kFilePath), main_file);
  EXPECT_EQ(program.Text(kIncludePanel), IncludePanelAfterChoice(main_file));
  EXPECT_NE(program.Text(kIncludePanel).find("extra.pbi"), std::string::npos);
  EXPECT_EQ(program.Text(kDeclarationPanel), "");
}

TEST_F(FileChoice, MissingNameIsReportedAndKeepsBothPanels) {
  std::string main_file = ChooseAndFilterWorkedExample();
  const std::string includes = program.Text(kIncludePanel);
  const std::string declarations = program.Text(kDeclarationPanel);
  ASSERT_EQ(includes, IncludePanelAfterFilter(main_file));
  ASSERT_EQ(declarations, WorkedDeclarations());

  std::string missing = tree.sources + "nowhere.pb";
  program.Press(kChooseFile);
  HWND dialog = program.WaitForBox(kChooseFileTitle);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ChooseInDialog(dialog, missing));
  HWND box = program.WaitForBox(kErrorTitle);
  ASSERT_NE(box, nullptr) << "no error message";
  EXPECT_EQ(BoxText(box), std::string(kInvalidMainFile) + "\n<" + missing + ">");
  EXPECT_EQ(program.Text(kFilePath), missing) << "shown before it was checked";
  ASSERT_TRUE(ConfirmBox(box));
  ASSERT_TRUE(program.Settle());
  EXPECT_EQ(program.Text(kFilePath), missing);
  EXPECT_EQ(program.Text(kIncludePanel), includes);
  EXPECT_EQ(program.Text(kDeclarationPanel), declarations);

  // "Filtern" does nothing now, while "Liste kopieren" still copies the
  // old list.
  program.Press(kFilter);
  EXPECT_EQ(program.Text(kIncludePanel), includes);
  EXPECT_EQ(program.Text(kDeclarationPanel), declarations);
  WriteClipboard("before");
  program.Press(kCopyList);
  std::string copied;
  ASSERT_TRUE(ReadClipboard(&copied));
  EXPECT_EQ(copied, declarations);

  // A cancel takes the path field's name again, and so the same error.
  program.Press(kChooseFile);
  dialog = program.WaitForBox(kChooseFileTitle);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(CancelDialog(dialog));
  box = program.WaitForBox(kErrorTitle);
  ASSERT_NE(box, nullptr) << "no error message after the cancel";
  EXPECT_EQ(BoxText(box), std::string(kInvalidMainFile) + "\n<" + missing + ">");
  ASSERT_TRUE(ConfirmBox(box));
  ASSERT_TRUE(program.Settle());
  EXPECT_EQ(program.Text(kDeclarationPanel), declarations);
}

}  // namespace
}  // namespace quorvane::gui_test
