// What the window tests share: a fresh program per test and the worked
// example (a main file, one include that exists, one that does not) in a
// directory of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/windows/worked_tree.h"
#include "tests/windows/gui_driver.h"

namespace quorvane::gui_test {

inline constexpr char kErrorTitle[] = "Fehler";
inline constexpr char kInvalidMainFile[] = "Ungültige Datei angegeben!";

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(program.window(), nullptr) << "no main window appeared"; }

  // The worked example's main file (in a folder whose name holds a space)
  // and the declaration list the project's fixture holds for it.
  std::string WorkedMainFile() const { return tree.sources + "main.pb"; }
  const std::string& WorkedDeclarations() const { return tree.expected; }
  // What the include panel shows for main_file once the file is chosen, and
  // once "Filtern" has run (with its warnings): the core's own runs.
  static std::string IncludePanelAfterChoice(const std::string& main_file);
  static std::string IncludePanelAfterFilter(const std::string& main_file);

  // The choose-file button, then the dialog filled in with path (or
  // cancelled); returns once the program has handled it.
  void ChooseFile(const std::string& path);
  void ChooseFile(const std::wstring& path);
  void CancelFileChoice();

  // Generates the worked example's list in the window.
  std::string ChooseAndFilterWorkedExample();

  testing::WorkedTree tree;
  RunningProgram program;
};

}  // namespace quorvane::gui_test
