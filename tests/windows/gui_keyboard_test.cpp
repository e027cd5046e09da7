// The keyboard: Tab and Shift+Tab through the tab stops, a tab character in
// the panels, Space on the focused button, and no other key of the program.
#include <gtest/gtest.h>

#include <vector>

#include "tests/windows/gui_fixture.h"

namespace quorvane::gui_test {
namespace {

using Keyboard = WindowTest;

struct Step {
  std::initializer_list<WORD> modifiers;
  int focus_after;
};

void ExpectFocusWalk(RunningProgram& program, int start, const std::vector<Step>& steps) {
  ASSERT_TRUE(program.Activate());
  ASSERT_TRUE(program.TabTo(start));
  for (const Step& step : steps) {
    int from = program.FocusedGadget();
    EXPECT_EQ(program.TabAway(step.modifiers), step.focus_after) << "from gadget " << from;
  }
}

// The first key press already moves the focus: it starts on the first stop.
TEST_F(Keyboard, FocusStartsOnTheFirstTabStop) {
  EXPECT_EQ(program.FocusedGadget(), kWebAddress);
  ASSERT_TRUE(program.Activate());
  EXPECT_EQ(program.TabAway({VK_SHIFT}), kCompilerRules);
}

TEST_F(Keyboard, TabVisitsTheTabStopsInOrderAndWraps) {
  // In a panel a plain Tab types; Ctrl+Tab moves on from there.
  ExpectFocusWalk(program, kWebAddress,
                  {{{}, kFilePath},
                   {{}, kChooseFile},  // from the path field to the folder button
                   {{}, kIncludePanel},
                   {{VK_CONTROL}, kDeclarationPanel},
                   {{VK_CONTROL}, kAbout},
                   {{}, kFilter},
                   {{}, kCopyList},
                   {{}, kCompilerRules},
                   {{}, kWebAddress}});
}

TEST_F(Keyboard, ShiftTabGoesBackwardsAndWraps) {
  ExpectFocusWalk(program, kWebAddress,
                  {{{VK_SHIFT}, kCompilerRules},
                   {{VK_SHIFT}, kCopyList},
                   {{VK_SHIFT}, kFilter},
                   {{VK_SHIFT}, kAbout},
                   {{VK_SHIFT}, kDeclarationPanel},
                   {{VK_SHIFT}, kIncludePanel},
                   {{VK_SHIFT}, kChooseFile},
                   {{VK_SHIFT}, kFilePath},
                   {{VK_SHIFT}, kWebAddress}});
}

TEST_F(Keyboard, TabInAPanelTypesATabCharacter) {
  ASSERT_TRUE(program.Activate());
  for (int panel : {kIncludePanel, kDeclarationPanel}) {
    ASSERT_TRUE(program.TabTo(panel));
    PressKey(VK_TAB);
    EXPECT_TRUE(WaitFor([&] { return program.Text(panel) == "\t"; }))
        << "gadget " << panel << " holds \"" << program.Text(panel) << "\"";
    EXPECT_EQ(program.FocusedGadget(), panel);
  }
}

TEST_F(Keyboard, SpacePressesTheFocusedButton) {
  ASSERT_TRUE(program.Activate());
  ASSERT_TRUE(program.TabTo(kAbout));
  PressKey(VK_SPACE);
  HWND box = program.WaitForBox("Informationen");
  ASSERT_NE(box, nullptr) << "Space did not press \"About\"";
  ASSERT_TRUE(ConfirmBox(box));
  // Back in the window, the button has the focus again, and Tab goes on
  // from there.
  EXPECT_TRUE(WaitFor([&] { return program.FocusedGadget() == kAbout; }));
  EXPECT_EQ(program.TabAway(), kFilter);
}

// Space on the focused check box turns the reading over, and back.
TEST_F(Keyboard, SpaceTurnsTheCheckBox) {
  ASSERT_TRUE(program.Activate());
  ASSERT_TRUE(program.TabTo(kCompilerRules));
  PressKey(VK_SPACE);
  EXPECT_TRUE(WaitFor([&] { return program.IsChecked(kCompilerRules); }));
  PressKey(VK_SPACE);
  EXPECT_TRUE(WaitFor([&] { return !program.IsChecked(kCompilerRules); }));
  EXPECT_EQ(program.FocusedGadget(), kCompilerRules);
}

TEST_F(Keyboard, EnterAndEscapePressNoButton) {
  ASSERT_TRUE(program.Activate());
  ASSERT_TRUE(program.TabTo(kAbout));
  PressKey(VK_RETURN);
  PressKey(VK_ESCAPE);
  // Keys are taken in order: once the Tab behind them has moved the focus,
  // they have been handled.
  EXPECT_EQ(program.TabAway(), kFilter);
  EXPECT_FALSE(program.HasBox("Informationen"));
  EXPECT_TRUE(IsWindowVisible(program.window()));
}

}  // namespace
}  // namespace quorvane::gui_test
