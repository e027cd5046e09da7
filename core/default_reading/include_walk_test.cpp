#include "core/default_reading/include_walk.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/scan/walk_files.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/reference_rules.h"

namespace quorvane {
namespace {

using Paths = std::vector<std::string>;

TEST(IsIncludeLine, KeywordQuotesAndSpaces) {
  struct Case {
    std::string_view text;
    bool include;
    Position open, close;
  };
  const Case cases[] = {
      {"IncludeFile \"x.pbi\"", true, 13, 19},
      {"includefile \"x.pbi\"", true, 13, 19},
      {"   IncludeFile\"x.pbi\"", true, 15, 21},
      {"IncludeFile   \"x.pbi\" ; rest", true, 15, 21},
      {"XIncludeFile \"x.pbi\"", false, 0, 0},
      {"\tIncludeFile \"x.pbi\"", false, 0, 0},
      {"IncludeFile\t\"x.pbi\"", false, 0, 0},
      {"; IncludeFile \"x.pbi\"", false, 0, 0},
      {"IncludeFile #Dir + \"x.pbi\"", false, 0, 0},
      {"IncludeFile \"x.pbi", false, 0, 0},
      {"IncludeFile", false, 0, 0},
      {"IncludeFile \"\"", true, 13, 14},
      {" IncludeFile \"a.pbi\" IncludeFile \"b.pbi\"", true, 14, 20},
  };
  for (const Case& c : cases) {
    Position open = 0, close = 0;
    EXPECT_EQ(IsIncludeLine(c.text, &open, &close), c.include) << c.text;
    if (c.include) {
      EXPECT_EQ(open, c.open) << c.text;
      EXPECT_EQ(close, c.close) << c.text;
    }
  }
}

// The lines the hint counts: XIncludeFile as the line's first word, in any
// letter case, after spaces and tabs, the word ending there.
TEST(IsXIncludeLine, FirstWordOfTheLine) {
  const std::pair<std::string_view, bool> cases[] = {
      {"XIncludeFile \"x.pbi\"", true},
      {"xincludefile \"x.pbi\"", true},
      {" \t XINCLUDEFILE\"x.pbi\"", true},
      {"XIncludeFile #PB_Compiler_FilePath + \"x.pbi\" ; c", true},
      {"XIncludeFile", true},
      {"XIncludeFile\t\"x.pbi\"", true},
      {"XIncludeFiles \"x.pbi\"", false},
      {"XIncludeFile_2 \"x.pbi\"", false},
      {"XIncludeFile$ = \"x\"", false},
      {"IncludeFile \"x.pbi\"", false},
      {"; XIncludeFile \"x.pbi\"", false},
      {"If a : XIncludeFile \"x.pbi\" : EndIf", false},
      {"Debug \"XIncludeFile\"", false},
      {"XInclude \"x.pbi\"", false},
      {"", false},
  };
  for (const auto& [text, counted] : cases) EXPECT_EQ(IsXIncludeLine(text), counted) << text;
}

// The walk over a tree held in memory, once for each of a table of read
// block sizes: lines, CR LF pairs and include lines straddle block edges
// everywhere at the small ones.
class IncludeWalk : public ::testing::TestWithParam<std::size_t> {
 protected:
  IncludeWalk() {
    workspace.files = &files;
    reading.read_block_size = GetParam();
  }
  // Rebuilds the list for main, and holds it against the plain statement of
  // the rules. The plain walk recurses and looks paths up one by one: trees
  // far deep or wide are beyond it, and it knows nothing of failing reads.
  Paths Rebuild(const std::string& main, bool against_reference = true) {
    workspace.main_file = main;
    workspace.main_file_valid = true;
    EXPECT_TRUE(RebuildIncludeList(workspace, reading));
    if (against_reference) {
      reference::Walk walk = reference::CollectTree(main, files.Reader());
      EXPECT_EQ(reading.include_list.paths(), walk.paths) << "plain walk";
      if (!walk.declare_file.empty()) {
        EXPECT_EQ(reading.declare_file, walk.declare_file);
      }
    }
    return reading.include_list.paths();
  }
  static std::string P(std::string_view name) { return "/p/" + std::string(name); }
  void Write(std::string_view name, std::string text) { files.AddFile(P(name), std::move(text)); }

  testing::MemoryFileSystem files;
  Workspace workspace;
  DefaultReading reading;
};

INSTANTIATE_TEST_SUITE_P(BlockSizes, IncludeWalk, ::testing::Values(1, 2, 7, kReadBlockSize));

// Large inputs: one block size of a few bytes is enough there.
class LargeIncludeWalk : public IncludeWalk {};
INSTANTIATE_TEST_SUITE_P(BlockSizes, LargeIncludeWalk, ::testing::Values(7, kReadBlockSize));

TEST_P(IncludeWalk, DepthFirstDiscoveryOrder) {
  Write("M.pb", "IncludeFile \"A.pbi\"\nIncludeFile \"B.pbi\"\n");
  Write("A.pbi", "IncludeFile \"X.pbi\"\r\nIncludeFile \"B.pbi\"\r\n");
  Write("X.pbi", "");
  Write("B.pbi", "IncludeFile \"A.pbi\"");
  EXPECT_EQ(Rebuild(P("M.pb")), (Paths{P("M.pb"), P("A.pbi"), P("X.pbi"), P("B.pbi")}));
}

TEST_P(IncludeWalk, NamesArePathsFromTheMainDirectory) {
  Write("M.pb",
        "IncludeFile \"M.pb\"\n"         // itself: not listed twice
        "IncludeFile \"m.PB\"\n"         // other letter case: another entry
        "IncludeFile \"  Sub.pbi  \"\n"  // spaces around the name go
        "IncludeFile \"lib\\a.pbi\"\n"   // a backslash works on every system
        "IncludeFile \"\"\n");           // the directory itself
  Write("lib/a.pbi", "IncludeFile \"b.pbi\"\n");
  Write("b.pbi", "");
  Write("lib/b.pbi", "");
  EXPECT_EQ(Rebuild(P("M.pb")),
            (Paths{P("M.pb"), P("m.PB"), P("Sub.pbi"), P("lib\\a.pbi"), P("b.pbi"), P("")}));
}

TEST_P(IncludeWalk, MainFileWithoutDirectoryGivesBareNames) {
  files.AddFile("main.pb", "IncludeFile \"a.pbi\"\n");
  files.AddFile("a.pbi", "IncludeFile \"b.pbi\"\n");
  EXPECT_EQ(Rebuild("main.pb"), (Paths{"main.pb", "a.pbi", "b.pbi"}));
}

TEST_P(IncludeWalk, Markers) {
  Write("M.pb",
        "IncludeFile \"decl.pbi\" ; %DECLAREFILE\n"
        "IncludeFile \"low.pbi\" ; %declarefile\n"
        "IncludeFile \"both.pbi\" ; %IGNOREFILE %DECLAREFILE\n"
        "IncludeFile \"skip.pbi\" ; %IGNOREFILE\n"
        "IncludeFile \"close.pbi\"%IGNOREFILE\n"   // right behind the quote
        "IncludeFile \"low.pbi\" ; %IGNOREFILE\n"  // already listed: marker ignored
        "IncludeFile \"skip.pbi\"\n");             // unmarked now: listed after all
  Write("decl.pbi", "IncludeFile \"never.pbi\"\n");
  Write("low.pbi", "IncludeFile \"viaLow.pbi\"\n");
  Write("skip.pbi", "");
  EXPECT_EQ(Rebuild(P("M.pb")), (Paths{P("M.pb"), P("low.pbi"), P("viaLow.pbi"), P("skip.pbi")}));
  EXPECT_EQ(reading.declare_file, P("both.pbi"));
  EXPECT_EQ(files.OpenCount(P("decl.pbi")), 0u);
}

// They are counted in every file the walk reads, and followed by none: the
// list is the plain walk's. Files it does not read count nothing.
TEST_P(IncludeWalk, XIncludeLinesAreCountedNotFollowed) {
  Write("M.pb",
        "XIncludeFile \"x.pbi\"\n"
        "IncludeFile \"a.pbi\"\n"
        "  xincludefile \"y.pbi\" : XIncludeFile \"z.pbi\"\n"
        "IncludeFile \"skip.pbi\" ; %IGNOREFILE\n"
        "IncludeFile \"gone.pbi\"\n"
        "; XIncludeFile \"c.pbi\"\n");
  Write("a.pbi", "Procedure A()\nXIncludeFile \"x.pbi\"\nXIncludeFileB()\n");
  Write("skip.pbi", "XIncludeFile \"x.pbi\"\n");
  Write("x.pbi", "IncludeFile \"never.pbi\"\n");
  EXPECT_EQ(Rebuild(P("M.pb")), (Paths{P("M.pb"), P("a.pbi"), P("gone.pbi")}));
  EXPECT_EQ(reading.xinclude_lines_passed, 3u);
  Write("N.pb", "IncludeFile \"a.pbi\"\n");
  Rebuild(P("N.pb"));
  EXPECT_EQ(reading.xinclude_lines_passed, 1u);  // counted afresh
}

TEST_P(IncludeWalk, DeclareFileIsKeptByLaterRunsWithoutMarker) {
  Write("M.pb", "IncludeFile \"d.pbi\" ;%DECLAREFILE\n");
  Write("N.pb", "");
  Rebuild(P("M.pb"));
  Rebuild(P("N.pb"));
  EXPECT_EQ(reading.declare_file, P("d.pbi"));
}

TEST_P(IncludeWalk, SeveralIncludesOnOneLine) {
  Write("M.pb",
        "IncludeFile \"a.pbi\" IncludeFile \"b.pbi\"includefile\"c.pbi\"\n"
        "IncludeFile \"d.pbi\" : IncludeFile \"e.pbi\"\n"
        "IncludeFile \"x.pbi\n"                        // no closing quote: no include
        "IncludeFile \"f.pbi\" IncludeFile \"g.pbi\n"  // the second has no closing quote
        "IncludeFile \"h.pbi\"\n");
  Write("a.pbi", "IncludeFile \"a1.pbi\"\n");
  EXPECT_EQ(Rebuild(P("M.pb")), (Paths{P("M.pb"), P("a.pbi"), P("a1.pbi"), P("b.pbi"), P("c.pbi"),
                                       P("d.pbi"), P("f.pbi"), P("h.pbi")}));
}

TEST_P(IncludeWalk, InvalidMainFileChangesNothing) {
  reading.include_list.AddEntry();
  reading.include_list.SetCurrentPath("old.pb");
  workspace.main_file = P("M.pb");
  workspace.main_file_valid = false;
  EXPECT_FALSE(RebuildIncludeList(workspace, reading));
  EXPECT_EQ(reading.include_list.paths(), Paths{"old.pb"});
  EXPECT_EQ(files.OpenCount(P("M.pb")), 0u);
}

TEST_P(IncludeWalk, EmptyMainFileListsItself) {
  Write("M.pb", "");
  EXPECT_EQ(Rebuild(P("M.pb")), Paths{P("M.pb")});
}

// A read that fails in the middle of a file is no end of file: the includes
// of the lines read before it are followed, the line it cut off is not one,
// and nothing after it is seen. The file that failed stays listed.
TEST_P(IncludeWalk, ReadFailureInTheMiddleOfAFile) {
  const std::string a = "IncludeFile \"x.pbi\"\r\nIncludeFile \"y.pbi\"\r\nIncludeFile \"z.pbi\"\n";
  Write("M.pb", "IncludeFile \"a.pbi\"\nIncludeFile \"b.pbi\"\n");
  Write("a.pbi", a);
  files.FailReadAt(P("a.pbi"), a.find("y.pbi"));  // inside the second line
  Write("b.pbi", "");
  EXPECT_EQ(Rebuild(P("M.pb"), false), (Paths{P("M.pb"), P("a.pbi"), P("x.pbi"), P("b.pbi")}));
}

// Every include of a line used to copy and upper-case the rest of the line,
// so a line of 100,000 includes took hours. A marker anywhere behind an
// include still counts for it, and one inside a name does not.
TEST_P(LargeIncludeWalk, ManyIncludesOnOneLine) {
  constexpr int kCount = 100000;
  std::string same, distinct, marked;
  Paths expected{P("M.pb"), P("%IGNOREFILE.pbi"), P("e.pbi"), P("a.pbi"), P("b.pbi")};
  for (int i = 0; i < kCount; ++i) {
    std::string number = std::to_string(i);
    same += "IncludeFile \"a.pbi\" ";
    distinct += "IncludeFile \"c" + number + ".pbi\"";
    marked += "IncludeFile \"d" + number.substr(number.size() - 1) + ".pbi\" ";
    expected.push_back(P("c" + number + ".pbi"));
  }
  Write("M.pb", "IncludeFile \"%IGNOREFILE.pbi\" IncludeFile \"e.pbi\"\n" + same + "\n" + distinct +
                    "\n" + marked + "; %IGNOREFILE counts for every one\n" +
                    "IncludeFile \"d3.pbi\" ; %DECLAREFILE\n");
  Write("a.pbi", "IncludeFile \"b.pbi\"");
  EXPECT_EQ(Rebuild(P("M.pb"), false), expected);
  EXPECT_EQ(reading.declare_file, P("d3.pbi"));
}

// A chain far deeper than the call stack or the descriptor limit allows, with
// an include line after the nested one in every file (so each level must be
// resumed) and a cycle back to the top at the bottom. Each file is opened
// once, and no more than kMostOpenFiles are open at once, or than the
// system's limit where that is lower.
TEST_P(IncludeWalk, DeepChainAndCycle) {
  constexpr int kDepth = 100000;
  auto name = [](int i) { return "chain/f" + std::to_string(i) + ".pbi"; };
  for (int i = 0; i < kDepth; ++i) {
    std::string next = i + 1 < kDepth ? name(i + 1) : "M.pb";
    Write(name(i), "IncludeFile \"" + next + "\" IncludeFile \"" + name(i) + "\"\n" +
                       "IncludeFile \"tail" + std::to_string(i % 2) + ".pbi\"\n");
  }
  Write("M.pb", "IncludeFile \"" + name(0) + "\"\n");
  Paths expected{P("M.pb")};
  for (int i = 0; i < kDepth; ++i) expected.push_back(P(name(i)));
  expected.push_back(P("tail1.pbi"));
  expected.push_back(P("tail0.pbi"));
  for (std::size_t limit : {std::size_t{0}, std::size_t{20}, std::size_t{1}}) {
    SCOPED_TRACE(limit);
    testing::MemoryFileSystem fresh = files;
    files.open_limit = limit;
    EXPECT_EQ(Rebuild(P("M.pb"), false), expected);
    EXPECT_EQ(files.MostOpenAtOnce(), limit == 0 ? kMostOpenFiles : limit);
    EXPECT_EQ(files.OpenNow(), 0u);
    for (int i = 0; i < kDepth; i += 997) EXPECT_EQ(files.OpenCount(P(name(i))), 1u) << i;
    EXPECT_EQ(files.OpenCount(P("M.pb")), 1u);
    files = fresh;
  }
}

}  // namespace
}  // namespace quorvane
