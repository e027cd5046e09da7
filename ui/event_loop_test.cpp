#include "ui/event_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/gadgets.h"
#include "ui/main_window.h"
#include "tests/recording_frontend.h"
#include "tests/support/memory_file_system.h"

namespace quorvane::ui {
namespace {

// Sources that note the cursor of the moment they are opened: what the
// user sees while the command reads them, however fast it does.
class CursorAtOpen : public testing::MemoryFileSystem {
 public:
  std::unique_ptr<ByteSource> OpenForReading(const std::string& path) override {
    cursors.push_back(GetCursor());
    return MemoryFileSystem::OpenForReading(path);
  }
  std::vector<HCURSOR> cursors;
};

// "Filtern" through the event loop, as a press gives it: every file is
// read under the wait cursor, and the arrow is back once the lines are in
// the panels, before the next event is taken.
TEST(EventLoop, FilterReadsUnderTheWaitCursorAndEndsWithTheArrow) {
  RichEditPanel include_panel(PanelText::kUtf8), declaration_panel(PanelText::kUtf8);
  ASSERT_TRUE(BuildMainWindow(nullptr, include_panel, declaration_panel));
  CursorAtOpen files;
  files.AddFile("/p/main.pb", "IncludeFile \"a.pbi\"\nProcedure Main()\n");
  files.AddFile("/p/a.pbi", "Procedure A()\n");
  ProgramState state(include_panel, declaration_panel);
  state.workspace.files = &files;
  state.workspace.main_file = "/p/main.pb";
  state.workspace.main_file_valid = true;
  testing::RecordingFrontend frontend;
  const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  const HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
  SetCursor(arrow);

  QueueEvent({Event::kGadget, kMainWindow, kGadgetFilter});
  QueueEvent({Event::kClose, kMainWindow, -1});
  RunEventLoop(state, frontend, include_panel, declaration_panel);

  EXPECT_EQ(files.cursors, (std::vector<HCURSOR>{wait, wait}));
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_NE(declaration_panel.Text().find("Declare A()"), std::string::npos)
      << declaration_panel.Text();
  CloseAllWindows();
}

}  // namespace
}  // namespace quorvane::ui
