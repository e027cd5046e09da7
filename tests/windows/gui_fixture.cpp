/*
 * Works out the include-panel text a test should find, by running the program's core over memory
 * panels, and carries out the file-dialog steps that tests share. Because the expected text comes
 * from the core itself, comparing with it shows that the window passes on the core's result, not
 * that this result is right. The dialog helpers press, wait, fill in or cancel, and settle, in
 * that order. A failed ASSERT leaves only its helper, so the calling test records the failure and
 * goes on.
 */
#include "tests/windows/gui_fixture.h"

#include "app/program_state.h"
#include "app/run_view.h"
#include "core/text/text_panel.h"

namespace quorvane::gui_test {
namespace {

// The program's own run over memory panels.
std::string IncludePanelOf(const std::string& main_file, bool filtered) {
  MemoryTextPanel includes;
  MemoryTextPanel declarations;
  ProgramState state(includes, declarations);
  state.workspace.main_file = main_file;
  // Set directly, as no dialog or path check runs here.
  state.workspace.main_file_valid = true;
  if (filtered)
    RunDeclarations(state);
  else
    ListIncludes(state);
  return includes.Text();
}

}  // namespace

std::string WindowTest::IncludePanelAfterChoice(const std::string& main_file) {
  return IncludePanelOf(main_file, false);
}

std::string WindowTest::IncludePanelAfterFilter(const std::string& main_file) {
  return IncludePanelOf(main_file, true);
}

void WindowTest::ChooseFile(const std::string& path) {
  program.Press(kChooseFile);
  HWND dialog = program.WaitForBox(kChooseFileTitle);
  ASSERT_NE(dialog, nullptr) << "no file dialog";
  ASSERT_TRUE(ChooseInDialog(dialog, path));
  ASSERT_TRUE(program.Settle());
}

void WindowTest::ChooseFile(const std::wstring& path) {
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
  const std::string main_file = WorkedMainFile();
  ChooseFile(main_file);
  program.Press(kFilter);
  return main_file;
}

}  // namespace quorvane::gui_test
