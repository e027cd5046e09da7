#include "core/text_panel.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace quorvane {
namespace {

TEST(MemoryTextPanel, TextForm) {
  struct Case { std::vector<std::string> steps; std::string text; };  // "\x01" clears
  const Case cases[] = {
      {{}, ""},
      {{"a", "b"}, "a\r\nb"},
      {{"a", ""}, "a\r\n"},
      {{"", "x"}, "\r\nx"},
      {{"", "\x01", "x"}, "x"},
      {{"", ""}, "\r\n"},
      {{""}, ""},
      {{"a", "b", "\x01"}, ""},
  };
  for (const Case& c : cases) {
    MemoryTextPanel panel;
    for (const std::string& step : c.steps) {
      if (step == "\x01") panel.Clear(); else panel.AppendLine(step);
    }
    EXPECT_EQ(panel.Text(), c.text) << ::testing::PrintToString(c.steps);
  }
}

TEST(MemoryTextPanel, LinesReadBack) {
  MemoryTextPanel panel;
  panel.AppendLine("first");
  panel.AppendLine("");
  panel.AppendLine("third");
  ASSERT_EQ(panel.LineCount(), 3u);
  EXPECT_EQ(panel.Line(0), "first");
  EXPECT_EQ(panel.Line(1), "");
  EXPECT_EQ(panel.Line(2), "third");
}

}  // namespace
}  // namespace quorvane
