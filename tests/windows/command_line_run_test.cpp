// quorvane.exe given exact command-line texts: how they split decides which
// file is main, which is the declare file, and which road is taken.
#include <gtest/gtest.h>

#include "tests/windows/worked_tree.h"

namespace quorvane::testing {
namespace {

const char kInvalid[] = "Ungültige Datei angegeben!\n<";
const char kNotOpened[] = "Ausgabedatei konnte nicht geöffnet werden!\n<";

struct Expected {
  std::vector<std::string> boxes;
  std::string written;     // a declare file holding the worked list, or "" (no notice)
  bool window;             // the interactive road
  std::string path_field;  // what the window shows in it
};

Expected Batch(std::vector<std::string> boxes, std::string written) {
  return {std::move(boxes), std::move(written), false, ""};
}
Expected Window(std::vector<std::string> boxes, std::string path_field) {
  return {std::move(boxes), "", true, std::move(path_field)};
}

void Check(const WorkedTree& tree, const std::string& arguments, const Expected& expected) {
  SCOPED_TRACE("arguments: " + arguments);
  if (!expected.written.empty()) DeleteFileA(expected.written.c_str());
  ChildRun run = tree.Run(arguments);
  ASSERT_TRUE(run.started);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(run.error_boxes, expected.boxes);
  EXPECT_EQ(run.window_shown, expected.window);
  // The notice only once the declare file holds the list.
  EXPECT_EQ(run.notices, expected.written.empty() ? 0 : 1);
  if (!expected.written.empty()) {
    EXPECT_EQ(ReadFileBytes(expected.written), tree.expected);
  }
  if (expected.window) {
    EXPECT_EQ(run.path_field, expected.path_field);
    if (expected.path_field.empty()) {
      EXPECT_EQ(run.include_panel, "");
      EXPECT_EQ(run.declaration_panel, "");
    } else {
      EXPECT_EQ(run.include_panel.rfind(expected.path_field + "\r\n", 0), 0u) << run.include_panel;
      EXPECT_EQ(run.declaration_panel, tree.expected);
    }
  }
}

TEST(CommandLineRun, QuotesSpacesAndExtraArguments) {
  WorkedTree tree;
  const std::string main = tree.sources + "main.pb";
  const std::string out = tree.root + "out.pbi";
  const std::string third = tree.root + "third.pbi";
  Check(tree, " \"" + main + "\" \"" + out + "\"", Batch({}, out));
  // The next item begins right behind a closing quote.
  Check(tree, " \"" + main + "\"\"" + out + "\"", Batch({}, out));
  // Runs of spaces separate like one; a third argument is ignored.
  Check(tree, "    \"" + main + "\"     \"" + out + "\"   \"" + third + "\"   ", Batch({}, out));
  EXPECT_FALSE(tree.Exists(third));
  // Unquoted, the space splits the path: "...\My" is the main file and
  // "Sources\main.pb" the declare file, which an invalid main file leaves alone.
  Check(tree, " " + main + " " + out + "x", Batch({kInvalid + tree.root + "My>"}, ""));
  EXPECT_FALSE(tree.Exists(tree.root + "Sources\\main.pb"));
  EXPECT_FALSE(tree.Exists(out + "x"));
}

TEST(CommandLineRun, QuotesInsideAnItemAndTabsAreOrdinary) {
  WorkedTree tree;
  const std::string main = tree.marked + "main.pb";
  // One argument: an invalid main file, so no marker is read and the
  // window opens empty.
  Check(tree, " " + main + "\"x\"", Window({kInvalid + main + "\"x\">"}, ""));
  // A tab does not separate: argument 2 is a tab and the quoted name.
  const std::string out = tree.root + "out.pbi";
  Check(tree, " \"" + main + "\"\t\"" + out + "\"",
        Batch({kNotOpened + std::string("\t\"") + out + "\">"}, ""));
  EXPECT_FALSE(tree.Exists(out));
  EXPECT_FALSE(tree.Exists(tree.marked + "decl.pbi"));
}

// An empty argument 2 replaces the marker's declare file, so the window
// opens, filled, and nothing is written.
TEST(CommandLineRun, EmptySecondArgumentOpensTheWindow) {
  WorkedTree tree;
  const std::string main = tree.marked + "main.pb";
  Check(tree, " \"" + main + "\" \"\"", Window({}, main));
  Check(tree, " \"" + main + "\" \"", Window({}, main));  // a lone quote at the end
  EXPECT_FALSE(tree.Exists(tree.marked + "decl.pbi"));
}

TEST(CommandLineRun, WithoutArgumentsTheWindowOpensEmpty) {
  WorkedTree tree;
  Check(tree, "", Window({}, ""));
  Check(tree, "   ", Window({}, ""));
}

TEST(CommandLineRun, EmptyFirstArgumentWritesNothing) {
  WorkedTree tree;
  const std::string out = tree.root + "out.pbi";
  Check(tree, " \"\" \"" + out + "\"", Batch({}, ""));
  EXPECT_FALSE(tree.Exists(out));
}

}  // namespace
}  // namespace quorvane::testing
