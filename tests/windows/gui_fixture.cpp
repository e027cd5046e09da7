#include "tests/windows/gui_fixture.h"

#include "core/include_walk.h"
#include "core/procedure_scan.h"
#include "core/text_panel.h"
#include "core/workspace.h"

namespace quorvane::gui_test {
namespace {

std::string WorkedFile(const char* name) {
  return testing::ReadFileBytes(std::string(QUORVANE_SOURCE_DIR) + "/tests/fixtures/worked/" +
                                name);
}

}  // namespace

std::string WindowTest::WriteWorkedExample() {
  dir.Write("common.pbi", WorkedFile("common.pbi"));
  return WindowsPath(dir.Write("main.pb", WorkedFile("main.pb")));
}

std::string WindowTest::WorkedDeclarations() { return WorkedFile("expected.pbi"); }

std::string WindowTest::IncludePanelAfterChoice(const std::string& main_file) {
  MemoryTextPanel includes;
  MemoryTextPanel declarations;
  Workspace workspace(includes, declarations);
  workspace.main_file = main_file;
  workspace.main_file_valid = true;
  RebuildIncludeList(workspace);
  return includes.Text();
}

std::string WindowTest::IncludePanelAfterFilter(const std::string& main_file) {
  MemoryTextPanel includes;
  MemoryTextPanel declarations;
  Workspace workspace(includes, declarations);
  workspace.main_file = main_file;
  workspace.main_file_valid = true;
  GenerateDeclarations(workspace);
  return includes.Text();
}

void WindowTest::ChooseFile(const std::string& path) {
  program.Press(kChooseFile);
  HWND dialog = program.WaitForBox(kChooseFileTitle);
  ASSERT_NE(dialog, nullptr) << "no file dialog";
  ASSERT_TRUE(ChooseInDialog(dialog, path));
  ASSERT_TRUE(program.Settle());
}

void WindowTest::CancelFileChoice() {
  program.Press(kChooseFile);
  HWND dialog = program.WaitForBox(kChooseFileTitle);
  ASSERT_NE(dialog, nullptr) << "no file dialog";
  ASSERT_TRUE(CancelDialog(dialog));
  ASSERT_TRUE(program.Settle());
}

std::string WindowTest::ChooseAndFilterWorkedExample() {
  std::string main_file = WriteWorkedExample();
  ChooseFile(main_file);
  program.Press(kFilter);
  return main_file;
}

}  // namespace quorvane::gui_test
