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
  std::string information;  // the beginning of the one information box, or "" for none
};

Expected Batch(std::vector<std::string> boxes, std::string written) {
  return {std::move(boxes), std::move(written), false, "", ""};
}
Expected Window(std::vector<std::string> boxes, std::string path_field) {
  return {std::move(boxes), "", true, std::move(path_field), ""};
}
// --help or --version answered in a box: nothing else happens.
Expected Answer(std::string information) { return {{}, "", false, "", std::move(information)}; }

void Check(const WorkedTree& tree, const std::string& arguments, const Expected& expected) {
  SCOPED_TRACE("arguments: " + arguments);
  if (!expected.written.empty()) DeleteFileA(expected.written.c_str());
  ChildRun run = tree.Run(arguments);
  ASSERT_TRUE(run.started);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(run.error_boxes, expected.boxes);
  EXPECT_EQ(run.window_shown, expected.window);
  if (expected.information.empty()) {
    EXPECT_TRUE(run.information_boxes.empty());
  } else {
    ASSERT_EQ(run.information_boxes.size(), 1u);
    EXPECT_EQ(run.information_boxes[0].rfind(expected.information, 0), 0u)
        << run.information_boxes[0];
  }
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

// Options stand anywhere: before, between and behind the files; "--" ends
// them, so that a name beginning with "-" (or spelled like an option) is a
// file; an unknown one, the command-line tool's own among them, is a usage
// error wherever it stands: its box, nothing written, no window, exit code 0
// as on every road. A third plain argument is passed over.
TEST(CommandLineRun, OptionsAnywhere) {
  WorkedTree tree;
  const std::string main = "\"" + tree.sources + "main.pb\"";
  const std::string out = tree.root + "out.pbi";
  const std::string quoted_out = "\"" + out + "\"";
  const std::string usage = "Aufruf: quorvane.exe [OPTIONEN] [--] [\"HAUPTDATEI\"";
  const std::string version = "Quorvane 1.04 [30.04.2015] (Commit ";
  const std::string unknown = "Unbekannte Option angegeben!\n<";
  const struct {
    std::string arguments;
    Expected expected;
  } cases[] = {
      {" --pb-home \"C:\\PB\" " + main + " " + quoted_out, Batch({}, out)},
      {" " + main + " --pb-home \"C:\\PB\" " + quoted_out, Batch({}, out)},
      {" " + main + " " + quoted_out + " --pb-home C:\\PB", Batch({}, out)},
      {" " + main + " " + quoted_out + " --", Batch({}, out)},
      {" -- " + main + " " + quoted_out + " \"third.pbi\"", Batch({}, out)},
      {" " + main + " " + quoted_out + " --help", Answer(usage)},
      {" " + main + " -h " + quoted_out, Answer(usage)},
      {" " + main + " " + quoted_out + " /?", Answer(usage)},
      {" -v", Answer(version)},
      {" " + main + " " + quoted_out + " --version", Answer(version)},
      {" " + main + " " + quoted_out + " --bogus", Batch({unknown + "--bogus>"}, "")},
      {" " + main + " -x " + quoted_out, Batch({unknown + "-x>"}, "")},
      {" " + main + " " + quoted_out + " --check", Batch({unknown + "--check>"}, "")},
      {" -q " + main + " " + quoted_out, Batch({unknown + "-q>"}, "")},
      {" \"-dash.pb\"", Batch({unknown + "-dash.pb>"}, "")},
      {" " + main + " " + quoted_out + " --pb-home",
       Batch({"Option braucht ein Verzeichnis!\n<--pb-home>"}, "")},
      {" " + main + " --", Window({}, tree.sources + "main.pb")},
      {" --compiler-rules --pb-home", Batch({"Option braucht ein Verzeichnis!\n<--pb-home>"}, "")},
  };
  for (const auto& c : cases) {
    Check(tree, c.arguments, c.expected);
    if (c.expected.written.empty()) EXPECT_FALSE(tree.Exists(out)) << c.arguments;
    DeleteFileA(out.c_str());
  }
  EXPECT_FALSE(tree.Exists(tree.root + "third.pbi"));

  // Behind "--", a file whose name begins with "-", and a declare file
  // spelled like an option, both relative to the working directory.
  tree.dir.Write("-dash.pb", "Procedure Dash()\r\n");
  ChildRun run = tree.Run(" -- \"-dash.pb\" \"--help\"");
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_TRUE(run.error_boxes.empty());
  EXPECT_TRUE(run.information_boxes.empty());
  EXPECT_EQ(run.notices, 1);
  EXPECT_EQ(ReadFileBytes(tree.root + "--help"),
            "; --- Procedure declarations, generated by Quorvane 1.04 [30.04.2015] ---\r\n\r\n"
            "; --- -dash.pb\r\nDeclare Dash()");
}

}  // namespace
}  // namespace quorvane::testing
