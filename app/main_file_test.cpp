/*
 * Covers the way from a panel to the declare file, and the check of the main file that a batch run
 * depends on. The files are real ones in a temporary directory, so the tests compare the bytes on
 * disk as well as the returned results and the recorded messages.
 */
#include "app/main_file.h"

#include <gtest/gtest.h>

#include "app/startup.h"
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

TEST_F(DeclareFileTest, WritePanelReplacesTheWholeFile) {
  // The old content is a declaration line, so it is not refused as the Procedure source in the
  // next test is. It is far longer than the new text, so a write that did not cut the file off
  // would leave spaces behind.
  std::string path = dir.Write("out.pbi", "Declare Old()" + std::string(5000, ' '));
  declarations.AppendLine("; a");
  declarations.AppendLine("Declare B()");
  EXPECT_EQ(WritePanelToFile(declarations, path), DeclareFileResult::kWritten);
  EXPECT_EQ(ReadFileBytes(path), "; a\r\nDeclare B()");
  // The same text a second time is reported as unchanged, which SaveDeclareFile counts as a
  // success.
  EXPECT_EQ(WritePanelToFile(declarations, path), DeclareFileResult::kUnchanged);

  MemoryTextPanel empty;
  EXPECT_EQ(WritePanelToFile(empty, path), DeclareFileResult::kWritten);
  EXPECT_EQ(ReadFileBytes(path), "");
}

TEST_F(DeclareFileTest, SaveReportsWhatFailed) {
  declarations.AppendLine("Declare A()");
  std::string missing_dir = dir.Path("no/such/out.pbi");
  // Holds a Procedure line instead of a list, so the save must refuse to replace it.
  std::string source = dir.Write("m.pb", "Procedure A()\r\nEndProcedure");
  EXPECT_FALSE(SaveDeclareFile(state, frontend, missing_dir));
  EXPECT_FALSE(SaveDeclareFile(state, frontend, dir.path()));
  EXPECT_FALSE(SaveDeclareFile(state, frontend, source));
#if !defined(_WIN32)
  // On Linux this device can be opened but fails each write for lack of space, which leads to the
  // message for a failed write instead of a failed open.
  EXPECT_FALSE(SaveDeclareFile(state, frontend, "/dev/full"));
#endif
  // In the order of the calls above, each with the path that was passed in.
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
  state.workspace.declare_file = out;
  state.command_line_mode = true;
  RunBatch(state, frontend);
  EXPECT_EQ(ReadFileBytes(out), "the user's declarations");
  EXPECT_EQ(frontend.notices, 0);  // nothing was created
  // The one error comes from ValidateMainFile. RunBatch stops at the invalid main file, before
  // SaveDeclareFile could report a second.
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
