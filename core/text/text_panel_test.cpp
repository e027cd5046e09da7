#include "core/text/text_panel.h"

#include <gtest/gtest.h>

#include <vector>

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
  panel.AppendLine("");
  panel.AppendLine("third");
  ASSERT_EQ(panel.LineCount(), 3u);
  EXPECT_EQ(panel.Line(0), "first");
  EXPECT_EQ(panel.Line(1), "");
  EXPECT_EQ(panel.Line(2), "third");
}

// Lines that the panel only records, so that the split of a text of lines
// into AppendLine calls (what a control-backed panel receives) is seen.
class RecordingPanel : public TextPanel {
 public:
  void Clear() override { lines.clear(); }
  void AppendLine(std::string_view line) override { lines.emplace_back(line); }
  std::string Text() const override { return {}; }
  std::vector<std::string> lines;
};

// AppendLines is AppendLine line by line, whether the panel copies the text
// or takes its storage over (the text then has room for the panel's bytes in
// front), before and after other lines, with the line starts found after.
// A text of lines is never one empty line: that is no line.
TEST(MemoryTextPanel, AppendLinesAsLineByLine) {
  using Lines = std::vector<std::string>;
  struct Case {
    Lines before, lines, after;
  };
  const Case cases[] = {
      {{}, {}, {}},
      {{}, {"Declare A()"}, {}},
      {{""}, {"Declare A()", "Declare B()"}, {"x"}},
      {{"head", "", "; --- m.pb"}, {"Declare A()", "Declare B()"}, {"", "; --- n.pb"}},
      {{"head"}, {}, {"tail"}},
      {{std::string(100, 'h')}, {"A", "", "B", ""}, {}},
  };
  for (const Case& c : cases) {
    std::string text;
    for (const std::string& line : c.lines) text += (&line == &c.lines[0] ? "" : "\r\n") + line;
    for (std::size_t room : {std::size_t{0}, std::size_t{4096}}) {
      SCOPED_TRACE(::testing::PrintToString(text) + " room " + std::to_string(room));
      MemoryTextPanel by_line, by_text;
      RecordingPanel recorded;
      for (const std::string& line : c.before) {
        by_line.AppendLine(line);
        by_text.AppendLine(line);
      }
      for (const std::string& line : c.lines) by_line.AppendLine(line);
      std::string lines = text;
      lines.reserve(lines.size() + room);
      const char* storage = lines.data();
      const std::string& held = by_text.TextRef();
      const bool panel_full =
          held.capacity() - held.size() < text.size() + (c.before.empty() ? 0 : 2);
      by_text.AppendLines(std::move(lines));
      if (room > 0 && panel_full && !text.empty()) {
        EXPECT_EQ(by_text.TextRef().data(), storage);
      }
      recorded.AppendLines(text);
      EXPECT_EQ(recorded.lines, c.lines);
      for (const std::string& line : c.after) {
        by_line.AppendLine(line);
        by_text.AppendLine(line);
      }
      EXPECT_EQ(by_text.Text(), by_line.Text());
      ASSERT_EQ(by_text.LineCount(), by_line.LineCount());
      for (std::size_t i = 0; i < by_line.LineCount(); ++i)
        EXPECT_EQ(by_text.Line(i), by_line.Line(i));
    }
  }
}

TEST(MemoryTextPanel, TextViewIsThePanelsOwnText) {
  MemoryTextPanel panel;
  panel.AppendLine("a");
  panel.AppendLine("b");
  std::string scratch;
  const std::string_view view = panel.TextView(&scratch);
  EXPECT_EQ(view, "a\r\nb");
  EXPECT_EQ(view.data(), panel.TextRef().data());
  EXPECT_TRUE(scratch.empty());
  RecordingPanel recorded;
  EXPECT_EQ(recorded.TextView(&scratch), "");
}

}  // namespace
}  // namespace quorvane
