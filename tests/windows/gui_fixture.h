// What the window tests share: a fresh program per test and the worked
// example (a main file, one include that exists, one that does not) in a
// directory of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/temp_dir.h"
#include "tests/windows/gui_driver.h"

namespace quorvane::gui_test {

inline constexpr char kErrorTitle[] = "Fehler";
inline constexpr char kInvalidMainFile[] = "Ungültige Datei angegeben!";

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(program.window(), nullptr) << "no main window appeared"; }

  // Writes the worked example into the test's directory; the main file's
  // Windows path.
  std::string WriteWorkedExample();
  // The declaration list of the worked example, as the project's fixture
  // holds it.
  static std::string WorkedDeclarations();
  // What the include panel shows for main_file once the file is chosen, and
  // once "Filtern" has run (with its warnings): the core's own runs over a
  // memory panel.
  static std::string IncludePanelAfterChoice(const std::string& main_file);
  static std::string IncludePanelAfterFilter(const std::string& main_file);

  // The choose-file button, then the dialog filled in with path (or
  // cancelled); returns once the program has handled it.
  void ChooseFile(const std::string& path);
  void CancelFileChoice();

  // Generates the worked example's list in the window.
  std::string ChooseAndFilterWorkedExample();

  testing::TempDir dir;
  RunningProgram program;
};

}  // namespace quorvane::gui_test
