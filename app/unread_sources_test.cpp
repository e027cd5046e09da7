#include "app/unread_sources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run_view.h"
#include "app/startup.h"
#include "tests/recording_frontend.h"
#include "tests/support/memory_file_system.h"
#include "tests/temp_dir.h"

namespace quorvane {
namespace {

using Paths = std::vector<std::string>;

// A tree whose listed files fail in the ways a source can, run by either
// reading: which of them fail the run, and what the batch run then says.
struct Case {
  const char* what;
  std::function<void(testing::MemoryFileSystem&)> fault;
  Paths unread;        // the files named in the message, in list order; none: the list is written
  bool warned = true;  // each has its warning line in the include panel
};

class UnreadSourcesTest : public ::testing::TestWithParam<bool> {
 protected:
  UnreadSourcesTest() {
    files.AddFile("/p/m.pb",
                  "IncludeFile \"a.pbi\"\nIncludeFile \"b.pbi\"\nIncludeFile \"gone.pbi\"\n"
                  "IncludeFile \"dir\"\nProcedure Main()\n");
    files.AddFile("/p/a.pbi", "Procedure A()\nProcedure A2()\n");
    files.AddFile("/p/b.pbi", "Procedure B()\n");
    files.AddDirectory("/p/dir");
    state.workspace.files = &files;
    state.compiler_rules = GetParam();
  }

  // The batch run with the declare file given as argument 2 of a real file
  // on disk holding an older list.
  void RunBatchOn(const std::string& declare_file) {
    state.workspace.main_file_valid = false;
    ReadCommandLine(state, frontend, {"/p/m.pb", declare_file});
    ASSERT_TRUE(ChoosesBatchRun(state));
    RunBatch(state, frontend);
  }

  testing::MemoryFileSystem files;
  MemoryTextPanel includes, declarations;
  ProgramState state{includes, declarations};
  testing::RecordingFrontend frontend;
  testing::TempDir dir;
};

TEST_P(UnreadSourcesTest, ThoseThatExistFailTheBatchRun) {
  const Case cases[] = {
      {"a missing file and a directory stay warnings", [](auto&) {}, {}},
      {"held by another program", [](auto& f) { f.RefuseOpen("/p/a.pbi"); }, {"/p/a.pbi"}},
      // The default reading opens it again for its procedures: its Declare
      // lines are there, the files it includes are not.
      {"held for a moment", [](auto& f) { f.RefuseOpen("/p/a.pbi", 1); }, {"/p/a.pbi"}, GetParam()},
      {"a read error part way", [](auto& f) { f.FailReadAt("/p/a.pbi", 5); }, {"/p/a.pbi"}},
      {"a read error at the very end", [](auto& f) { f.FailReadAt("/p/b.pbi", 14); }, {"/p/b.pbi"}},
      {"the main file held", [](auto& f) { f.RefuseOpen("/p/m.pb"); }, {"/p/m.pb"}},
      {"two of them, each named",
       [](auto& f) {
         f.FailReadAt("/p/b.pbi", 0);
         f.RefuseOpen("/p/a.pbi");
       },
       {"/p/a.pbi", "/p/b.pbi"}},
  };
  const std::string old_list = "; the user's list\r\nDeclare Old()";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::MemoryFileSystem saved = files;
    c.fault(files);
    frontend = {};
    const std::string out = dir.Write("d.pbi", old_list);
    RunBatchOn(out);
    EXPECT_EQ(state.unread_sources, c.unread);
    if (c.unread.empty()) {
      EXPECT_TRUE(frontend.errors.empty());
      EXPECT_EQ(frontend.notices, 1);
      EXPECT_EQ(testing::ReadFileBytes(out), state.list);
    } else {
      std::string text = "Quelldatei konnte nicht gelesen werden!";
      for (const std::string& path : c.unread) text += "\n<" + path + ">";
      EXPECT_EQ(frontend.errors, Paths{text});
      EXPECT_EQ(frontend.notices, 0);
      EXPECT_EQ(testing::ReadFileBytes(out), old_list);
    }
    // The window and standard output show the run as before (the window
    // may write the paths with the system's separator).
    std::string shown = includes.Text();
    std::replace(shown.begin(), shown.end(), '\\', '/');
    EXPECT_EQ(shown.rfind("/p/m.pb\r\n", 0), 0u);
    for (const std::string& path : c.unread) {
      if (c.warned) {
        EXPECT_NE(shown.find("ACHTUNG: Datei " + path + " konnte nicht gelesen werden!"),
                  std::string::npos);
      }
    }
    // A batch run shows no panel; the window's road would show the list.
    EXPECT_EQ(declarations.Text(), "");
    ShowList(state);
    EXPECT_EQ(declarations.Text(), state.list);
    files = saved;
  }
}

INSTANTIATE_TEST_SUITE_P(BothReadings, UnreadSourcesTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "CompilerRules" : "Default"; });

// A file whose reading failed on the way counts even when the file cannot
// be found afterwards: a lost network drive takes the file with it.
TEST(UnreadSources, AFailedReadCountsWhenTheFileIsGone) {
  testing::MemoryFileSystem files;
  files.AddFile("/p/held.pbi", "");
  DeclarationRun run;
  run.listed_files = {"/p/m.pb", "/p/lost.pbi", "/p/missing.pbi", "/p/held.pbi"};
  run.unreadable_files = {"/p/lost.pbi", "/p/missing.pbi", "/p/held.pbi"};
  run.incomplete_files = {"/p/lost.pbi"};
  EXPECT_EQ(UnreadSources(run, files), (Paths{"/p/lost.pbi", "/p/held.pbi"}));
}

// The size query strips a final separator and finds the file; no open of
// that name can succeed, so an include named so is a file that does not
// exist. The main file keeps what the size query said before the run.
TEST(UnreadSources, ANameWithAFinalSeparatorNamesNoFile) {
  testing::MemoryFileSystem files;
  files.AddFile("/p/m.pb", "");
  files.AddFile("/p/c.pbi", "");
  DeclarationRun run;
  run.listed_files = {"/p/m.pb/", "/p/c.pbi/", "/p/c.pbi\\", "/p/c.pbi"};
  run.unreadable_files = run.listed_files;
  ASSERT_GE(files.SizeOf("/p/c.pbi/"), 0);
  EXPECT_EQ(UnreadSources(run, files), (Paths{"/p/m.pb/", "/p/c.pbi"}));
  // Read but not used whole, it counts whatever its name.
  run.incomplete_files = {"/p/c.pbi/"};
  EXPECT_EQ(UnreadSources(run, files), (Paths{"/p/m.pb/", "/p/c.pbi/", "/p/c.pbi"}));
}

}  // namespace
}  // namespace quorvane
