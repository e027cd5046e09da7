/*
 * Drives the file choice through a table of dialog results, using files in memory and a front end
 * that records what it is told. Each case builds its own state, so neither errors nor validity
 * carry over to the next.
 */
#include "app/main_file_choice.h"

#include <gtest/gtest.h>

#include "tests/recording_frontend.h"
#include "tests/support/memory_file_system.h"

namespace quorvane {
namespace {

// The file choice without a window: what the dialog gave (empty after a
// cancel) and what the path field showed decide the main file.
TEST(TakeMainFileChoice, ChosenOrShownLastThenValidated) {
  const std::string kInvalid = "Ungültige Datei angegeben!\n<";
  struct Case {
    const char* what;
    std::string chosen, shown_last;
    bool valid_before;
    std::string main_file;
    bool valid;
    // Stays empty when a cancel brings back a path that fails the check, since only a chosen or a
    // valid path is shown.
    std::string path_field;  // as the front end was told
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"an existing file chosen", "/p/m.pb", "/p/old.pb", false, "/p/m.pb", true, "/p/m.pb", {}},
      {"a missing file chosen: shown, then reported",
       "/p/x.pb",
       "/p/m.pb",
       true,
       "/p/x.pb",
       false,
       "/p/x.pb",
       {kInvalid + "/p/x.pb>"}},
      {"a directory chosen", "/p", "", true, "/p", false, "/p", {kInvalid + "/p>"}},
      {"cancelled: the path shown last again",
       "",
       "/p/m.pb",
       false,
       "/p/m.pb",
       true,
       "/p/m.pb",
       {}},
      {"cancelled: a shown path that is gone now is reported again",
       "",
       "/p/gone.pb",
       true,
       "/p/gone.pb",
       false,
       "",
       {kInvalid + "/p/gone.pb>"}},
      {"cancelled with nothing shown: nothing happens", "", "", true, "", true, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::MemoryFileSystem files;
    // Only these two files are added, so /p/x.pb and /p/gone.pb are missing, and /p is no more
    // than their directory.
    files.AddFile("/p/m.pb", "");
    files.AddFile("/p/old.pb", "Procedure Old()");
    MemoryTextPanel includes, declarations;
    ProgramState state(includes, declarations);
    state.workspace.files = &files;
    state.workspace.main_file = "/p/old.pb";
    // In the first five cases this is the opposite of the expected result, which proves that the
    // flag is really written. In the last one it must survive, because an empty name is neither
    // accepted nor reported.
    state.workspace.main_file_valid = c.valid_before;
    testing::RecordingFrontend frontend;
    TakeMainFileChoice(state, frontend, c.chosen, c.shown_last);
    EXPECT_EQ(state.workspace.main_file, c.main_file);
    EXPECT_EQ(state.workspace.main_file_valid, c.valid);
    EXPECT_EQ(frontend.path_field, c.path_field);
    EXPECT_EQ(frontend.errors, c.errors);
    EXPECT_EQ(files.OpenCount("/p/m.pb"), 0u);  // validated by its size, not read
  }
}

}  // namespace
}  // namespace quorvane
