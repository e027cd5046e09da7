// quorvane.exe started with a declare file: the file is written, boxes
// report what failed, the notice shows, and the exit code is 0 on every road.
#include <gtest/gtest.h>

#include "tests/windows/worked_tree.h"

namespace quorvane::testing {
namespace {

const char kInvalid[] = "Ungültige Datei angegeben!\n<";
const char kNotOpened[] = "Ausgabedatei konnte nicht geöffnet werden!\n<";

void ExpectBatchEnd(const ChildRun& run) {
  ASSERT_TRUE(run.started);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_FALSE(run.window_shown);
  EXPECT_EQ(run.notices, 1);
  EXPECT_EQ(run.notice_text, "Deklarationen erstellt!");
  EXPECT_NE(run.notice_title.find("1.04 [30.04.2015]"), std::string::npos) << run.notice_title;
  EXPECT_NE(run.notice_title.find("2007 - 2015"), std::string::npos) << run.notice_title;
}

TEST(BatchRun, WorkedExampleByteForByte) {
  WorkedTree tree;
  std::string out = tree.root + "out.pbi";
  tree.dir.Write("out.pbi", std::string(5000, ';'));  // a longer list: no stale bytes
  ChildRun run = tree.Run(" \"" + tree.sources + "main.pb\" \"" + out + "\"");
  ExpectBatchEnd(run);
  EXPECT_TRUE(run.error_boxes.empty());
  EXPECT_EQ(ReadFileBytes(out), tree.expected);
}

TEST(BatchRun, MarkerNamesTheDeclareFile) {
  WorkedTree tree;
  ChildRun run = tree.Run(" \"" + tree.marked + "main.pb\"");
  ExpectBatchEnd(run);
  EXPECT_TRUE(run.error_boxes.empty());
  EXPECT_EQ(ReadFileBytes(tree.marked + "decl.pbi"), tree.expected);
}

TEST(BatchRun, SecondArgumentWinsOverTheMarker) {
  WorkedTree tree;
  std::string out = tree.root + "chosen.pbi";
  ChildRun run = tree.Run(" \"" + tree.marked + "main.pb\" \"" + out + "\"");
  ExpectBatchEnd(run);
  EXPECT_EQ(ReadFileBytes(out), tree.expected);
  EXPECT_FALSE(tree.Exists(tree.marked + "decl.pbi"));
}

// An invalid main file generates nothing; the user's declare file is kept
// rather than emptied.
TEST(BatchRun, InvalidMainFileRaisesItsBox) {
  WorkedTree tree;
  std::string kept = tree.root + "kept.pbi";
  tree.dir.Write("kept.pbi", "Declare Kept()");
  const std::string main_files[] = {tree.root + "missing.pb", tree.sources.substr(0, tree.sources.size() - 1)};
  for (const std::string& main : main_files) {
    SCOPED_TRACE(main);
    ChildRun run = tree.Run(" \"" + main + "\" \"" + kept + "\"");
    ExpectBatchEnd(run);
    EXPECT_EQ(run.error_boxes, std::vector<std::string>{kInvalid + main + ">"});
    // The main window is hidden, so the box has no owner.
    EXPECT_FALSE(run.boxes_had_owner);
    EXPECT_TRUE(run.boxes_ok_only);
    EXPECT_TRUE(run.boxes_had_icon);
    EXPECT_EQ(ReadFileBytes(kept), "Declare Kept()");
  }
}

TEST(BatchRun, UncreatableDeclareFileRaisesItsBox) {
  WorkedTree tree;
  std::string out = tree.root + "no such dir\\out.pbi";
  ChildRun run = tree.Run(" \"" + tree.sources + "main.pb\" \"" + out + "\"");
  ExpectBatchEnd(run);
  EXPECT_EQ(run.error_boxes, std::vector<std::string>{kNotOpened + out + ">"});
  EXPECT_TRUE(run.boxes_ok_only);
  EXPECT_TRUE(run.boxes_had_icon);
  EXPECT_FALSE(tree.Exists(out));
}

// The texts are Windows-1252 bytes, as a Western system shows them.
TEST(BatchRun, BoxTextsAreInTheAnsiCodePage) {
  EXPECT_NE(std::string(kInvalid).find("Ung\xFCltige"), std::string::npos);
  EXPECT_NE(std::string(kNotOpened).find("ge\xF6" "ffnet"), std::string::npos);
  EXPECT_EQ(std::string(kNotOpened).find('\xC3'), std::string::npos);  // no UTF-8 left
}

}  // namespace
}  // namespace quorvane::testing
