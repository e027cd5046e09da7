#include "core/include_walk.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/reference_rules.h"
#include "tests/temp_dir.h"

namespace quorvane {
namespace {

using testing::TempDir;
using Paths = std::vector<std::string>;

TEST(IsIncludeLine, KeywordQuotesAndSpaces) {
  struct Case { std::string_view text; bool include; Position open, close; };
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

class IncludeWalk : public ::testing::Test {
 protected:
  // Rebuilds the list for main (a file in the fixture directory), and holds
  // it against the plain statement of the rules. The plain walk recurses and
  // looks paths up one by one: trees far deep or wide are beyond it.
  Paths Rebuild(const std::string& main, bool against_reference = true) {
    workspace.main_file = main;
    workspace.main_file_valid = true;
    EXPECT_TRUE(RebuildIncludeList(workspace));
    if (against_reference) {
      reference::Walk walk = reference::CollectTree(main, reference::ReadFromDisk);
      EXPECT_EQ(workspace.include_list.paths(), walk.paths) << "plain walk";
      if (!walk.declare_file.empty()) {
        EXPECT_EQ(workspace.declare_file, walk.declare_file);
      }
    }
    return workspace.include_list.paths();
  }
  std::string P(std::string_view name) const { return dir.Path(name); }

  TempDir dir;
  MemoryTextPanel includes, declarations;
  Workspace workspace{includes, declarations};
};

TEST_F(IncludeWalk, DepthFirstDiscoveryOrder) {
  dir.Write("M.pb", "IncludeFile \"A.pbi\"\nIncludeFile \"B.pbi\"\n");
  dir.Write("A.pbi", "IncludeFile \"X.pbi\"\r\nIncludeFile \"B.pbi\"\r\n");
  dir.Write("X.pbi", "");
  dir.Write("B.pbi", "IncludeFile \"A.pbi\"");
  EXPECT_EQ(Rebuild(P("M.pb")), (Paths{P("M.pb"), P("A.pbi"), P("X.pbi"), P("B.pbi")}));
  EXPECT_EQ(includes.Text(), P("M.pb") + "\r\n" + P("A.pbi") + "\r\n" + P("X.pbi") + "\r\n" + P("B.pbi"));
}

TEST_F(IncludeWalk, NamesArePathsFromTheMainDirectory) {
  dir.Write("M.pb",
            "IncludeFile \"M.pb\"\n"           // itself: not listed twice
            "IncludeFile \"m.PB\"\n"           // other letter case: another entry
            "IncludeFile \"  Sub.pbi  \"\n"    // spaces around the name go
            "IncludeFile \"lib\\a.pbi\"\n"     // a backslash works on every system
            "IncludeFile \"\"\n");             // the directory itself
  dir.Write("lib/a.pbi", "IncludeFile \"b.pbi\"\n");
  dir.Write("b.pbi", "");
  dir.Write("lib/b.pbi", "");
  EXPECT_EQ(Rebuild(P("M.pb")), (Paths{P("M.pb"), P("m.PB"), P("Sub.pbi"), P("lib\\a.pbi"),
                                       P("b.pbi"), dir.path()}));
}

TEST_F(IncludeWalk, MainFileWithoutDirectoryGivesBareNames) {
  std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  dir.Write("main.pb", "IncludeFile \"a.pbi\"\n");
  dir.Write("a.pbi", "IncludeFile \"b.pbi\"\n");
  EXPECT_EQ(Rebuild("main.pb"), (Paths{"main.pb", "a.pbi", "b.pbi"}));
  std::filesystem::current_path(old);
}

TEST_F(IncludeWalk, Markers) {
  dir.Write("M.pb",
            "IncludeFile \"decl.pbi\" ; %DECLAREFILE\n"
            "IncludeFile \"low.pbi\" ; %declarefile\n"
            "IncludeFile \"both.pbi\" ; %IGNOREFILE %DECLAREFILE\n"
            "IncludeFile \"skip.pbi\" ; %IGNOREFILE\n"
            "IncludeFile \"close.pbi\"%IGNOREFILE\n"    // right behind the quote
            "IncludeFile \"low.pbi\" ; %IGNOREFILE\n"   // already listed: marker ignored
            "IncludeFile \"skip.pbi\"\n");             // unmarked now: listed after all
  dir.Write("decl.pbi", "IncludeFile \"never.pbi\"\n");
  dir.Write("low.pbi", "IncludeFile \"viaLow.pbi\"\n");
  dir.Write("skip.pbi", "");
  EXPECT_EQ(Rebuild(P("M.pb")), (Paths{P("M.pb"), P("low.pbi"), P("viaLow.pbi"), P("skip.pbi")}));
  EXPECT_EQ(workspace.declare_file, P("both.pbi"));
}

TEST_F(IncludeWalk, DeclareFileIsKeptByLaterRunsWithoutMarker) {
  dir.Write("M.pb", "IncludeFile \"d.pbi\" ;%DECLAREFILE\n");
  dir.Write("N.pb", "");
  Rebuild(P("M.pb"));
  Rebuild(P("N.pb"));
  EXPECT_EQ(workspace.declare_file, P("d.pbi"));
}

TEST_F(IncludeWalk, SeveralIncludesOnOneLine) {
  dir.Write("M.pb",
            "IncludeFile \"a.pbi\" IncludeFile \"b.pbi\"includefile\"c.pbi\"\n"
            "IncludeFile \"d.pbi\" : IncludeFile \"e.pbi\"\n"
            "IncludeFile \"x.pbi\n"                      // no closing quote: no include
            "IncludeFile \"f.pbi\" IncludeFile \"g.pbi\n"  // the second has no closing quote
            "IncludeFile \"h.pbi\"\n");
  dir.Write("a.pbi", "IncludeFile \"a1.pbi\"\n");
  EXPECT_EQ(Rebuild(P("M.pb")), (Paths{P("M.pb"), P("a.pbi"), P("a1.pbi"), P("b.pbi"), P("c.pbi"),
                                       P("d.pbi"), P("f.pbi"), P("h.pbi")}));
}

TEST_F(IncludeWalk, InvalidMainFileChangesNothing) {
  includes.AppendLine("old include");
  declarations.AppendLine("old declare");
  workspace.include_list.AddEntry();
  workspace.include_list.SetCurrentPath("old.pb");
  workspace.main_file = P("M.pb");
  workspace.main_file_valid = false;
  EXPECT_FALSE(RebuildIncludeList(workspace));
  EXPECT_EQ(includes.Text(), "old include");
  EXPECT_EQ(declarations.Text(), "old declare");
  EXPECT_EQ(workspace.include_list.paths(), Paths{"old.pb"});
}

TEST_F(IncludeWalk, EmptyMainFileListsItselfAndClearsPanels) {
  declarations.AppendLine("old");
  dir.Write("M.pb", "");
  EXPECT_EQ(Rebuild(P("M.pb")), Paths{P("M.pb")});
  EXPECT_EQ(includes.Text(), P("M.pb"));
  EXPECT_EQ(declarations.Text(), "");
}

// Every include of a line used to copy and upper-case the rest of the line,
// so a line of 100,000 includes took hours. A marker anywhere behind an
// include still counts for it, and one inside a name does not.
TEST_F(IncludeWalk, ManyIncludesOnOneLine) {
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
  dir.Write("M.pb", "IncludeFile \"%IGNOREFILE.pbi\" IncludeFile \"e.pbi\"\n" + same + "\n" +
                        distinct + "\n" + marked + "; %IGNOREFILE counts for every one\n" +
                        "IncludeFile \"d3.pbi\" ; %DECLAREFILE\n");
  dir.Write("a.pbi", "IncludeFile \"b.pbi\"");
  EXPECT_EQ(Rebuild(P("M.pb"), false), expected);
  EXPECT_EQ(workspace.declare_file, P("d3.pbi"));
}

// A chain far deeper than the call stack or the descriptor limit allows, with
// an include line after the nested one in every file (so each level must be
// resumed) and a cycle back to the top at the bottom.
TEST_F(IncludeWalk, DeepChainAndCycle) {
#if defined(_WIN32)
  // Wine creates a file in about a millisecond, so the chain is shorter
  // here; a walk that recursed per level would still overrun Windows' 1 MB
  // main-thread stack long before its end.
  constexpr int kDepth = 20000;
#else
  constexpr int kDepth = 100000;
#endif
  // A hundred files to a directory: Wine looks through the whole directory
  // for a name differing only in case whenever it creates a file.
  auto name = [](int i) {
    return "chain/" + std::to_string(i / 100) + "/f" + std::to_string(i) + ".pbi";
  };
  for (int i = 0; i < kDepth; ++i) {
    std::string next = i + 1 < kDepth ? name(i + 1) : "M.pb";
    dir.Write(name(i), "IncludeFile \"" + next + "\" IncludeFile \"" + name(i) + "\"\n" +
                           "IncludeFile \"tail" + std::to_string(i % 2) + ".pbi\"\n");
  }
  dir.Write("M.pb", "IncludeFile \"" + name(0) + "\"\n");
  Paths expected{P("M.pb")};
  for (int i = 0; i < kDepth; ++i) expected.push_back(P(name(i)));
  expected.push_back(P("tail1.pbi"));
  expected.push_back(P("tail0.pbi"));
  EXPECT_EQ(Rebuild(P("M.pb"), false), expected);
}

}  // namespace
}  // namespace quorvane
