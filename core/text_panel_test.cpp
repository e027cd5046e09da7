/*
 * Checks the panel's joined text against a shared table of steps, and its single lines by index.
 */
#include "core/text_panel.h"

#include <gtest/gtest.h>

#include "tests/text_form_cases.h"

namespace quorvane {
namespace {

TEST(MemoryTextPanel, TextForm) {
  for (const testing::TextFormCase& c : testing::TextFormCases()) {
    MemoryTextPanel panel;
    testing::ApplySteps(panel, c.steps);
    EXPECT_EQ(panel.Text(), c.text) << ::testing::PrintToString(c.steps);
  }
}

TEST(MemoryTextPanel, LinesReadBack) {
  MemoryTextPanel panel;
  panel.AppendLine("first");
  // Two separators then stand side by side, "first\r\n\r\nthird", and the empty line must still be
  // counted.
  panel.AppendLine("");
  panel.AppendLine("third");
  ASSERT_EQ(panel.LineCount(), 3u);
  EXPECT_EQ(panel.Line(0), "first");
  EXPECT_EQ(panel.Line(1), "");
  EXPECT_EQ(panel.Line(2), "third");
}

}  // namespace
}  // namespace quorvane
