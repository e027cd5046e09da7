// A source held open without sharing by another program, while the IDE's
// batch run writes the declare file: the run fails with its box and no
// notice, and the declare file keeps its old list, whether the held file is
// an included one or the main file itself.
#include <gtest/gtest.h>

#include <string>

#include "tests/windows/worked_tree.h"

namespace quorvane::testing {
namespace {

const char kOldList[] = "; the user's own list\r\nDeclare Old()";
const char kUnreadable[] = "Quelldatei konnte nicht gelesen werden!";

// hold_file.exe (built beside the tests) holding path until destroyed.
class HeldFile {
 public:
  explicit HeldFile(const std::string& path) {
    const std::string event_name = "QuorvaneHeldFile" + std::to_string(GetCurrentProcessId());
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, event_name.c_str());
    const std::string command =
        "\"" + ProgramDirectory() + "hold_file.exe\" \"" + path + "\" " + event_name;
    if (ready && StartProcess(command, nullptr, &process_)) {
      HANDLE waits[] = {ready, process_.hProcess};
      held_ = WaitForMultipleObjects(2, waits, FALSE, 10000) == WAIT_OBJECT_0;
    }
    if (ready) CloseHandle(ready);
  }
  ~HeldFile() {
    if (!process_.hProcess) return;
    TerminateProcess(process_.hProcess, 0);
    WaitForSingleObject(process_.hProcess, 5000);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  bool held() const { return held_; }

 private:
  PROCESS_INFORMATION process_{};
  bool held_ = false;
};

TEST(HeldFile, BatchRunFailsAndKeepsTheDeclareFile) {
  WorkedTree tree;
  const std::string out = tree.root + "out.pbi";
  for (const std::string held_name : {"common.pbi", "main.pb"}) {
    const std::string held_path = tree.sources + held_name;
    SCOPED_TRACE(held_path);
    tree.dir.Write("out.pbi", kOldList);
    ChildRun run;
    {
      HeldFile holder(held_path);
      ASSERT_TRUE(holder.held());
      // Another program cannot read it now.
      HANDLE probe =
          CreateFileA(held_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      EXPECT_EQ(probe, INVALID_HANDLE_VALUE);
      if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
      run = tree.Run(" \"" + tree.sources + "main.pb\" \"" + out + "\"");
    }
    ASSERT_TRUE(run.started);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.exit_code, 0u);
    EXPECT_FALSE(run.window_shown);
    EXPECT_EQ(run.notices, 0);
    ASSERT_EQ(run.error_boxes.size(), 1u);
    EXPECT_EQ(run.error_boxes[0].rfind(kUnreadable, 0), 0u) << run.error_boxes[0];
    EXPECT_NE(run.error_boxes[0].find(held_path), std::string::npos) << run.error_boxes[0];
    EXPECT_TRUE(run.boxes_in_front);
    EXPECT_EQ(ReadFileBytes(out), kOldList);

    // Let go, the same run writes the list.
    run = tree.Run(" \"" + tree.sources + "main.pb\" \"" + out + "\"");
    EXPECT_TRUE(run.error_boxes.empty());
    EXPECT_EQ(run.notices, 1);
    EXPECT_EQ(ReadFileBytes(out), tree.expected);
  }
}

// The main file held, with the marker that names its declare file: the
// program started with it alone cannot see the marker, so it opens its
// window, as with any main file that names no declare file, and the window
// shows the warning. Nothing is written.
TEST(HeldFile, AHeldMainFileWithItsOwnMarkerShowsTheWindow) {
  WorkedTree tree;
  const std::string main = tree.marked + "main.pb";
  for (const char* option : {"", " --compiler-rules"}) {
    SCOPED_TRACE(option);
    ChildRun run;
    {
      HeldFile holder(main);
      ASSERT_TRUE(holder.held());
      run = tree.Run(option + std::string(" \"") + main + "\"");
    }
    ASSERT_TRUE(run.started);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.exit_code, 0u);
    EXPECT_TRUE(run.window_shown);
    EXPECT_EQ(run.notices, 0);
    EXPECT_TRUE(run.error_boxes.empty());
    EXPECT_NE(run.include_panel.find("ACHTUNG: Datei " + main + " konnte nicht gelesen werden!"),
              std::string::npos)
        << run.include_panel;
    EXPECT_FALSE(tree.Exists(tree.marked + "decl.pbi"));
  }
}

}  // namespace
}  // namespace quorvane::testing
