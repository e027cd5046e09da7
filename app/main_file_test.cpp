#include "app/main_file.h"

#include <gtest/gtest.h>

#include <filesystem>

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

// A write and a check refuse the same files with the same message; a check
// never reaches the write that fails on a full device.
TEST_F(DeclareFileTest, SettleReportsWhatFailed) {
  DeclareFileCalls& calls = SystemDeclareFileCalls();
  const std::string list = "Declare A()";
  const std::string missing_dir = dir.Path("no/such/out.pbi");
  const std::string source = dir.Write("m.pb", "Procedure A()\r\nEndProcedure");
  struct Case {
    std::string path;
    std::string error;
    bool on_check;  // a check reports it too
  };
  std::vector<Case> cases = {
      {missing_dir, "Ausgabedatei konnte nicht geöffnet werden!", true},
      {dir.path(), "Ausgabedatei konnte nicht geöffnet werden!", true},
      {source, "Ausgabedatei ist keine Deklarationsdatei!", true},
  };
#if !defined(_WIN32)
  cases.push_back({"/dev/full", "Ausgabedatei konnte nicht geschrieben werden!", false});
#endif
  for (bool check : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.path + (check ? " (check)" : ""));
      frontend.errors.clear();
      const Settled settled = SettleDeclareFile(frontend, calls, {c.path, list}, check);
      EXPECT_EQ(settled, Settled::kFailed);
      if (check && !c.on_check) {
        EXPECT_EQ(frontend.errors, std::vector<std::string>{
                                       "Deklarationsdatei nicht aktuell!\n<" + c.path + ">"});
      } else {
        EXPECT_EQ(frontend.errors, std::vector<std::string>{c.error + "\n<" + c.path + ">"});
      }
    }
  }
  EXPECT_EQ(ReadFileBytes(source), "Procedure A()\r\nEndProcedure");
  EXPECT_FALSE(std::filesystem::exists(missing_dir));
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
  // An empty file has size 0 and still counts as an existing main file.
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
