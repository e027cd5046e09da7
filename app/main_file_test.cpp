#include "app/main_file.h"

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/run_view.h"
#include "app/startup.h"
#include "core/declare_file/declare_list_format.h"
#include "tests/recording_frontend.h"
#include "tests/temp_dir.h"

namespace quorvane {
namespace {

using testing::ReadFileBytes;

class DeclareFileTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
  MemoryTextPanel includes, declarations;
  ProgramState state{includes, declarations};
  testing::RecordingFrontend frontend;
};

// The declare file gets the run's list as it was formatted: what the user
// typed into the panel since is the clipboard's, not the file's.
TEST_F(DeclareFileTest, BatchRunWritesTheRunsListNotThePanel) {
  const std::string main = dir.Write("m.pb", "Procedure A()\n");
  const std::string out = dir.Write("out.pbi", "Declare Old()" + std::string(5000, ' '));
  ReadCommandLine(state, frontend, {main, out});
  ShowList(state);  // as the window would show it
  const std::string shown = declarations.Text();
  declarations.AppendLine("Declare Typed()");
  RunBatch(state, frontend);
  EXPECT_EQ(ReadFileBytes(out), shown);
  EXPECT_EQ(shown, std::string(kHeaderLine) + "\r\n\r\n; --- m.pb\r\nDeclare A()");
  EXPECT_EQ(frontend.notices, 1);
  EXPECT_TRUE(frontend.errors.empty());
}

TEST_F(DeclareFileTest, SaveReportsWhatFailed) {
  DeclareFileCalls& calls = SystemDeclareFileCalls();
  const std::string list = "Declare A()";
  std::string missing_dir = dir.Path("no/such/out.pbi");
  std::string source = dir.Write("m.pb", "Procedure A()\r\nEndProcedure");
  EXPECT_FALSE(SaveDeclareFile(frontend, calls, {missing_dir, list}));
  EXPECT_FALSE(SaveDeclareFile(frontend, calls, {dir.path(), list}));
  EXPECT_FALSE(SaveDeclareFile(frontend, calls, {source, list}));
#if !defined(_WIN32)
  EXPECT_FALSE(SaveDeclareFile(frontend, calls, {"/dev/full", list}));
#endif
  std::vector<std::string> expected = {
    "Ausgabedatei konnte nicht geöffnet werden!\n<" + missing_dir + ">",
    "Ausgabedatei konnte nicht geöffnet werden!\n<" + dir.path() + ">",
    "Ausgabedatei ist keine Deklarationsdatei!\n<" + source + ">",
#if !defined(_WIN32)
    "Ausgabedatei konnte nicht geschrieben werden!\n</dev/full>",
#endif
  };
  EXPECT_EQ(frontend.errors, expected);
}

TEST_F(DeclareFileTest, BatchRunKeepsDeclareFileWhenMainFileInvalid) {
  std::string out = dir.Write("out.pbi", "the user's declarations");
  state.workspace.main_file = dir.Path("missing.pb");
  ValidateMainFile(state, frontend);
  state.declare_file = out;
  state.command_line_mode = true;
  RunBatch(state, frontend);
  EXPECT_EQ(ReadFileBytes(out), "the user's declarations");
  EXPECT_EQ(frontend.notices, 0);  // nothing was created
  EXPECT_EQ(frontend.errors.size(), 1u);
}

TEST_F(DeclareFileTest, ValidateMainFile) {
  std::string main = dir.Write("m.pb", "");
  state.workspace.main_file = main;
  ValidateMainFile(state, frontend);
  EXPECT_TRUE(state.workspace.main_file_valid);
  EXPECT_EQ(frontend.path_field, main);

  state.workspace.main_file = "";  // empty: nothing happens, validity stays
  ValidateMainFile(state, frontend);
  EXPECT_TRUE(state.workspace.main_file_valid);
  EXPECT_TRUE(frontend.errors.empty());

  state.workspace.main_file = dir.Path("gone.pb");
  ValidateMainFile(state, frontend);
  EXPECT_FALSE(state.workspace.main_file_valid);
  EXPECT_EQ(frontend.path_field, main);  // the path field keeps its content
  EXPECT_EQ(frontend.errors.size(), 1u);
}

}  // namespace
}  // namespace quorvane
