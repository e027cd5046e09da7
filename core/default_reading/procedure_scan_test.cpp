#include "core/default_reading/procedure_scan.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/declare_file/declare_list_format.h"
#include "core/scan/keyword_search.h"
#include "core/text/text.h"
#include "core/scan/walk_files.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/reference_rules.h"
#include "tests/temp_dir.h"

namespace quorvane {
namespace {

using Paths = std::vector<std::string>;
using Sections = std::vector<std::pair<std::string, std::string>>;  // path, lines by CR LF

std::optional<std::string> None() { return std::nullopt; }

// The Declare line as the scanners make it: the keyword found by the search
// in any letter case, the rest tested on the line itself.
std::optional<std::string> FastDeclareLine(std::string_view line) {
  std::string_view tail;
  if (!DeclareTailAt(line, FindKeywordAnyCase(line, 0, {"PROCEDURE", ""}), &tail))
    return std::nullopt;
  return "Declare" + std::string(tail);
}

TEST(DeclareLineFor, LineTest) {
  struct Case {
    std::string line;
    std::optional<std::string> declare;
  };
  const Case cases[] = {
      {"Procedure Start()", "Declare Start()"},
      {"procedure start()", "Declare start()"},
      {"PROCEDURE START()", "Declare START()"},
      {"  Procedure.i Sum(a.i, b.i)", "Declare.i Sum(a.i, b.i)"},
      {"Procedure Foo() : ProcedureReturn 1 : EndProcedure", "Declare Foo() :"},
      {"Procedure Foo() ; see: notes", "Declare Foo() ; see:"},
      {"Procedure Foo()   ", "Declare Foo()   "},
      {"x = 1:Procedure Foo()", "Declare Foo()"},
      {":Procedure Foo()", "Declare Foo()"},
      {"Procedure", "Declare"},
      {"Procedure:", "Declare:"},
      {"  Procedure:", "Declare:"},
      {"ProcedureDLL Init()", "DeclareDLL Init()"},
      {"ProcedureCDLL.l Init()", "DeclareCDLL.l Init()"},
      {"ProcedureC Init()", "DeclareC Init()"},
      {"ProcedureReturn x", "DeclareReturn x"},
      {"Procedures = 3", "Declares = 3"},
      {"Procedure\tFoo()", "Declare\tFoo()"},
      {"\t Procedure Foo()", "Declare Foo()"},
      {"Procedure.s Name(id.i = 0) ; returns the name", "Declare.s Name(id.i = 0) ;"},
      {"  ProcedureReturn x", None()},
      {"  ProcedureDLL Init()", None()},
      {"EndProcedure", None()},
      {"   EndProcedure", None()},
      {"  Procedure", None()},
      {"  Procedure\tFoo()", None()},
      {"\tProcedure Hidden()", None()},
      {"; Procedure Old()", None()},
      {"x = 1 ; Procedure Foo()", None()},
      {"EndProcedure : Procedure Foo()", None()},
      {"Declare Foo()", None()},
      {std::string(kHeaderLine), None()},
      {"Debug \" Procedure x\"", "Declare x\""},
      {"Debug \"Procedure x\"", None()},
      {"Procedure s(a.s = \"a:b\")", "Declare s(a.s = \"a:"},
      {"Procedure.s s(a.s = \";\")", "Declare.s s(a.s = \";"},
      {"x$ = \";\" : Procedure Foo()", None()},
      {"Procedure Foo() ; a ; b : c", "Declare Foo() ; a ; b :"},
      {"Procedure F(t.s = \"\xE4\xF6\xFC\")", "Declare F(t.s = \"\xE4\xF6\xFC\")"},
      {"\xEF\xBB\xBFProcedure Start()", None()},
      {"PROCEDURE.\xE4", "Declare.\xE4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DeclareLineFor(c.line), c.declare) << c.line;
    EXPECT_EQ(FastDeclareLine(c.line), c.declare) << c.line;
  }
}

// The test made where the search found the keyword, on the line itself,
// against the rule as written, over lines made of the pieces the rule looks
// at: what stands before the keyword, the byte after it, and tails whose
// ':' and ';' fall on both sides of the 16-byte steps of the mark search.
std::vector<std::string> RuleTableLines() {
  std::vector<std::string> lines;
  const std::string tail32(32, 'x');
  const std::string befores[] = {"",   " ",   "  ", "\t",  "\t ", ":",
                                 "x:", "End", ";",  "a; ", "\"",  " ; "};
  const std::string keywords[] = {"Procedure", "pROCEDURE"};
  const std::string afters[] = {"", " ", ".", ":", ";", "\t", "R", "Return"};
  std::vector<std::string> tails = {"", " F()", " a:b", " a;b", " a;b:c", " a:b;c", "Procedure x"};
  for (std::size_t at : {1u, 15u, 16u, 17u, 31u, 40u}) {
    for (std::string mark : {":", ";", ";:", ":;"}) {
      std::string tail = tail32 + tail32;
      tail.insert(at, mark);
      tails.push_back(tail);
    }
  }
  for (const std::string& before : befores)
    for (const std::string& keyword : keywords)
      for (const std::string& after : afters)
        for (const std::string& tail : tails) lines.push_back(before + keyword + after + tail);
  for (Position p : {9997, 9998, 9999, 10000})
    for (std::string_view rest : {" F()", " F() ;", " F() : x ; y", ""})
      lines.push_back(std::string(static_cast<std::size_t>(p - 1), ' ') + "Procedure" +
                      std::string(rest));
  return lines;
}

TEST(DeclareTailAt, AgreesWithTheRuleAsWritten) {
  for (const std::string& line : RuleTableLines())
    EXPECT_EQ(FastDeclareLine(line), DeclareLineFor(line)) << ::testing::PrintToString(line);
}

TEST(DeclareLineFor, CommentLimitAt9999) {
  auto at = [](Position p, std::string_view after) {
    return std::string(static_cast<size_t>(p - 1), ' ') + "Procedure" + std::string(after);
  };
  EXPECT_EQ(DeclareLineFor(at(9998, " F()")), "Declare F()");
  EXPECT_EQ(DeclareLineFor(at(9999, " F()")), None());
  EXPECT_EQ(DeclareLineFor(at(12000, " F() ;")), "Declare F() ;");
  std::string rest(20000 - 9, 'r');
  EXPECT_EQ(DeclareLineFor("Procedure" + rest), "Declare" + rest);
}

// A run's list written out the plain way: the header, then per section an
// empty line, the file comment line and its lines.
std::string ListText(const quorvane::DeclarationRun& run) {
  std::string text(kHeaderLine);
  for (const RunSection& section : run.sections) {
    text += "\r\n\r\n; --- " + reference::FileName(section.path);
    if (!section.text.empty()) text += "\r\n" + section.text;
  }
  return text;
}

// Declaration runs over a tree held in memory, for each of a table of read
// block sizes.
class Run : public ::testing::TestWithParam<std::size_t> {
 protected:
  Run() {
    workspace.files = &files;
    reading.read_block_size = GetParam();
  }
  // Runs the declaration run on main and, unless told otherwise, holds its
  // list against the plain statement of the rules. The plain reading knows
  // nothing of failing reads or files changing under a run, and looks paths
  // up one by one, which very wide trees are beyond.
  quorvane::DeclarationRun Generate(const std::string& main, bool against_reference = true) {
    workspace.main_file = main;
    workspace.main_file_valid = true;
    std::optional<quorvane::DeclarationRun> run = GenerateDeclarations(workspace, reading);
    EXPECT_TRUE(run.has_value());
    if (against_reference && run) {
      reference::Walk walk = reference::CollectTree(main, files.Reader());
      EXPECT_EQ(ListText(*run), reference::DeclarationList(walk.paths, files.Reader()))
          << "plain reading";
    }
    return run.value_or(quorvane::DeclarationRun{});
  }
  static Sections SectionsOf(const quorvane::DeclarationRun& run) {
    Sections sections;
    for (const RunSection& section : run.sections)
      sections.emplace_back(section.path, section.text);
    return sections;
  }
  static Paths WarnedFiles(const quorvane::DeclarationRun& run) {
    Paths paths;
    for (const RunWarning& warning : run.warnings) {
      EXPECT_EQ(warning.kind, RunWarning::Kind::kUnreadableFile);
      paths.push_back(warning.path);
    }
    return paths;
  }
  static std::string P(std::string_view name) { return "/src/" + std::string(name); }
  void Write(std::string_view name, std::string text) { files.AddFile(P(name), std::move(text)); }

  testing::MemoryFileSystem files;
  Workspace workspace;
  DefaultReading reading;
};

INSTANTIATE_TEST_SUITE_P(BlockSizes, Run, ::testing::Values(1, 2, 7, kReadBlockSize));

// Large trees: one block size of a few bytes is enough there.
class LargeRun : public Run {};
INSTANTIATE_TEST_SUITE_P(BlockSizes, LargeRun, ::testing::Values(7, kReadBlockSize));

TEST_P(Run, WorkedExample) {
  std::string fixtures = std::string(QUORVANE_SOURCE_DIR) + "/tests/fixtures/worked/";
  Write("main.pb", testing::ReadFileBytes(fixtures + "main.pb"));
  Write("common.pbi", testing::ReadFileBytes(fixtures + "common.pbi"));
  const quorvane::DeclarationRun run = Generate(P("main.pb"));
  EXPECT_EQ(run.listed_files, (Paths{P("main.pb"), P("common.pbi"), P("missing.pbi")}));
  EXPECT_EQ(SectionsOf(run),
            (Sections{{P("main.pb"), "Declare Start()\r\nDeclare.s Name(id.i = 0) ;"},
                      {P("common.pbi"), "Declare.i Sum(a.i, b.i)\r\nDeclareDLL Init() :"},
                      {P("missing.pbi"), ""}}));
  EXPECT_EQ(run.unreadable_files, Paths{P("missing.pbi")});
  EXPECT_EQ(WarnedFiles(run), Paths{P("missing.pbi")});
  EXPECT_EQ(run.declare_file, "");
  EXPECT_FALSE(run.begins_with_bom);
  // Read once each, on the walk; a second run gives the same, not two copies.
  EXPECT_EQ(files.OpenCount(P("main.pb")), 1u);
  EXPECT_EQ(files.OpenCount(P("common.pbi")), 1u);
  const quorvane::DeclarationRun again = Generate(P("main.pb"));
  EXPECT_EQ(SectionsOf(again), SectionsOf(run));
  EXPECT_EQ(again.warnings.size(), 1u);
}

// The search passes over lines by where their keyword stands before the
// line test sees them: on the walk, between include lines and on their
// own, every line the rule takes must still come through.
TEST_P(Run, RuleTableLinesOnTheWalkAndOnTheirOwn) {
  std::string text;
  auto add = [&](const std::string& line, std::string_view end) {
    text += line;
    text += end;
  };
  for (const std::string& line : RuleTableLines()) {
    add(line, line.size() % 3 == 0 ? "\n" : "\r\n");
    if (line.size() % 5 == 0) add("IncludeFile \"sub.pbi\" : Procedure.i x", "\r");
  }
  Write("main.pb", text);
  Generate(P("main.pb"));  // against the plain reading
}

TEST_P(Run, EmptyAndUnreadableFilesAndMixedLineEnds) {
  Write("m.pb",
        "IncludeFile \"e.pbi\"\rIncludeFile \"sub\"\nProcedure A()\r\n  Procedure.l B()\rProcedure "
        "C()");
  Write("e.pbi", "");
  files.AddDirectory(P("sub"));  // listed, but a directory
  const quorvane::DeclarationRun run = Generate(P("m.pb"));
  EXPECT_EQ(SectionsOf(run), (Sections{{P("m.pb"), "Declare A()\r\nDeclare.l B()\r\nDeclare C()"},
                                       {P("e.pbi"), ""},
                                       {P("sub"), ""}}));
  EXPECT_EQ(WarnedFiles(run), Paths{P("sub")});
}

// The walk reads each file once and the Declare lines are gathered on that
// read: lines of a file that come before and after its nested includes, and
// a line that is both an include and a procedure line, must land in their
// own file's section.
TEST_P(Run, LinesAroundNestedIncludesStayInTheirSections) {
  Write("m.pb", "Procedure M1()\nIncludeFile \"a.pbi\" : Procedure M2()\nProcedure M3()\n");
  Write("a.pbi",
        "Procedure A1()\r\nIncludeFile \"b.pbi\"\r\nProcedure A2()\r\nIncludeFile \"m.pb\"");
  Write("b.pbi", "Procedure B1()");
  const quorvane::DeclarationRun run = Generate(P("m.pb"));
  EXPECT_EQ(SectionsOf(run), (Sections{{P("m.pb"), "Declare M1()\r\nDeclare M2()\r\nDeclare M3()"},
                                       {P("a.pbi"), "Declare A1()\r\nDeclare A2()"},
                                       {P("b.pbi"), "Declare B1()"}}));
  EXPECT_TRUE(run.warnings.empty());
}

TEST_P(Run, MarkerNamesTheRunsDeclareFile) {
  Write("m.pb", "IncludeFile \"d.pbi\" ; %DECLAREFILE\n");
  Write("n.pb", "");
  EXPECT_EQ(Generate(P("m.pb")).declare_file, P("d.pbi"));
  EXPECT_EQ(Generate(P("n.pb")).declare_file, "");  // this run found none
}

// A read that fails before the end of a file makes it a file that cannot be
// read: its warning, and no Declare line from it, not even from the lines
// before the failure. Includes of those lines were followed already and
// stay in the list.
TEST_P(Run, ReadFailureMakesTheFileUnreadable) {
  const std::string a =
      "Procedure A1()\nIncludeFile \"x.pbi\"\nProcedure A2()\nIncludeFile \"y.pbi\"\n";
  struct Case {
    const char* what;
    std::string path;      // the file whose reading fails
    std::size_t offset;    // where
    std::size_t refusals;  // opens that fail before (the walk's, then the scan's)
    Paths listed;
    Sections sections;
  };
  const std::string m = "Procedure M()\nIncludeFile \"a.pbi\"\nIncludeFile \"late.pbi\"\n";
  const Case cases[] = {
      {"in an included file, after one include",
       P("a.pbi"),
       a.find("A2"),
       0,
       {P("m.pb"), P("a.pbi"), P("x.pbi"), P("late.pbi")},
       {{P("m.pb"), "Declare M()"},
        {P("a.pbi"), ""},
        {P("x.pbi"), "Declare X()"},
        {P("late.pbi"), "Declare Late()"}}},
      {"at the very end of a file",
       P("a.pbi"),
       a.size(),
       0,
       {P("m.pb"), P("a.pbi"), P("x.pbi"), P("y.pbi"), P("late.pbi")},
       {{P("m.pb"), "Declare M()"},
        {P("a.pbi"), ""},
        {P("x.pbi"), "Declare X()"},
        {P("y.pbi"), "Declare Y()"},
        {P("late.pbi"), "Declare Late()"}}},
      {"in the main file, before its second include",
       P("m.pb"),
       m.find("late"),
       0,
       {P("m.pb"), P("a.pbi"), P("x.pbi"), P("y.pbi")},
       {{P("m.pb"), ""},
        {P("a.pbi"), "Declare A1()\r\nDeclare A2()"},
        {P("x.pbi"), "Declare X()"},
        {P("y.pbi"), "Declare Y()"}}},
      {"in a file the walk could not open (each file is read once a run)",
       P("late.pbi"),
       3,
       1,
       {P("m.pb"), P("a.pbi"), P("x.pbi"), P("y.pbi"), P("late.pbi")},
       {{P("m.pb"), "Declare M()"},
        {P("a.pbi"), "Declare A1()\r\nDeclare A2()"},
        {P("x.pbi"), "Declare X()"},
        {P("y.pbi"), "Declare Y()"},
        {P("late.pbi"), ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files = testing::MemoryFileSystem();
    Write("m.pb", m);
    Write("a.pbi", a);
    Write("x.pbi", "Procedure X()");
    Write("y.pbi", "Procedure Y()");
    Write("late.pbi", "Procedure Late()\n");
    files.FailReadAt(c.path, c.offset);
    if (c.refusals > 0) files.RefuseOpen(c.path, c.refusals);
    const quorvane::DeclarationRun run = Generate(P("m.pb"), false);
    EXPECT_EQ(run.listed_files, c.listed);
    EXPECT_EQ(SectionsOf(run), c.sections);
    EXPECT_EQ(run.unreadable_files, Paths{c.path});
    EXPECT_EQ(WarnedFiles(run), Paths{c.path});
  }
}

// What another program does to the tree while a run reads it. Each file is
// read once a run, so a file changed after its read shows as it was read,
// and one the walk could not open stays unread. A file rewritten while it
// is read makes the run be made again; one rewritten on every try counts as
// unreadable at the last: the list never mixes two states of a file (the
// includes of one, the Declare lines of the other).
TEST_P(Run, FilesChangingDuringARun) {
  Write("m.pb", "IncludeFile \"a.pbi\"\nIncludeFile \"late.pbi\"\nProcedure Main()\n");
  Write("a.pbi", "Procedure A()\n");
  files.ChangeAfterOpens(P("a.pbi"), 1, "IncludeFile \"new.pbi\"\r\nProcedure A2()");
  Write("late.pbi", "Procedure Late()");
  files.RefuseOpen(P("late.pbi"), 1);  // held by another program during the walk
  quorvane::DeclarationRun run = Generate(P("m.pb"), false);
  EXPECT_EQ(
      SectionsOf(run),
      (Sections{{P("m.pb"), "Declare Main()"}, {P("a.pbi"), "Declare A()"}, {P("late.pbi"), ""}}));
  EXPECT_EQ(WarnedFiles(run), Paths{P("late.pbi")});
  EXPECT_EQ(files.OpenCount(P("a.pbi")), 1u);

  // The next run reads the files as they are now.
  files.RefuseOpen(P("late.pbi"));
  EXPECT_EQ(WarnedFiles(Generate(P("m.pb"), false)), (Paths{P("new.pbi"), P("late.pbi")}));
  EXPECT_EQ(files.OpenNow(), 0u);

  const std::string before = "Procedure Old()\nIncludeFile \"x.pbi\"\nProcedure Old2()\n";
  const std::string after = "Procedure New()\nIncludeFile \"y.pbi\"\nProcedure New2()\n";
  for (std::size_t at :
       {std::size_t{0}, std::size_t{5}, before.find("Include") + 3, before.size()}) {
    for (std::size_t rewrites : {std::size_t{1}, std::size_t{kRunsOnChange}}) {
      SCOPED_TRACE(std::to_string(at) + " " + std::to_string(rewrites));
      files = testing::MemoryFileSystem();
      Write("m.pb", "IncludeFile \"a.pbi\"\nProcedure Main()\n");
      Write("a.pbi", before);
      Write("x.pbi", "Procedure X()");
      Write("y.pbi", "Procedure Y()");
      files.ChangeWhileRead(P("a.pbi"), at, after, rewrites);
      run = Generate(P("m.pb"), false);
      if (rewrites == 1) {  // the second try reads the new file whole
        EXPECT_EQ(SectionsOf(run), (Sections{{P("m.pb"), "Declare Main()"},
                                             {P("a.pbi"), "Declare New()\r\nDeclare New2()"},
                                             {P("y.pbi"), "Declare Y()"}}));
        EXPECT_TRUE(run.warnings.empty());
        EXPECT_EQ(files.OpenCount(P("a.pbi")), 2u);
      } else {
        EXPECT_EQ(run.sections.at(1).path, P("a.pbi"));
        EXPECT_EQ(run.sections.at(1).text, "");
        EXPECT_EQ(WarnedFiles(run), Paths{P("a.pbi")});
        EXPECT_EQ(files.OpenCount(P("a.pbi")), std::size_t{kRunsOnChange});
      }
      EXPECT_EQ(files.OpenNow(), 0u);
    }
  }
}

TEST_P(Run, NothingWhileMainFileInvalid) {
  Write("m.pb", "IncludeFile \"d.pbi\" ; %DECLAREFILE\n");
  reading.declare_file = "earlier.pbi";
  workspace.main_file = P("m.pb");
  EXPECT_FALSE(GenerateDeclarations(workspace, reading).has_value());
  EXPECT_EQ(reading.declare_file, "earlier.pbi");
  EXPECT_EQ(files.OpenCount(P("m.pb")), 0u);
}

// 100 directories of 200 files, every leaf naming a shared file and some a
// missing one: discovery order over a wide tree, and the warnings in list
// order, each file read once.
TEST_P(LargeRun, TwentyThousandFiles) {
  constexpr int kDirs = 100, kLeaves = 199;
  auto numbered = [](std::string_view prefix, int number, std::string_view suffix) {
    return std::string(prefix) + std::to_string(number) + std::string(suffix);
  };
  auto include = [](const std::string& name) { return "IncludeFile \"" + name + "\"\n"; };
  std::string main;
  Sections expected = {{P("M.pb"), ""}};
  Paths missing;
  for (int d = 0; d < kDirs; ++d) {
    std::string sub = numbered("d", d, "/");
    main += include(sub + "index.pbi");
    std::string index = numbered("Procedure Index", d, "()\n");
    expected.emplace_back(P(sub + "index.pbi"), numbered("Declare Index", d, "()"));
    for (int f = 0; f < kLeaves; ++f) {
      std::string leaf = sub + numbered("f", f, ".pbi");
      std::string id = numbered("", d, "_") + std::to_string(f);
      index += include(leaf);
      std::string text = "Procedure L" + id + "()\n" + include("common.pbi");
      expected.emplace_back(P(leaf), "Declare L" + id + "()");
      if (d == 0 && f == 0) expected.emplace_back(P("common.pbi"), "Declare Common()");
      if (f == 7) {
        text += include(sub + "missing.pbi");
        expected.emplace_back(P(sub + "missing.pbi"), "");
        missing.push_back(P(sub + "missing.pbi"));
      }
      Write(leaf, text);
    }
    Write(sub + "index.pbi", index);
  }
  Write("common.pbi", "Procedure Common()\n");
  Write("M.pb", main);
  const quorvane::DeclarationRun run = Generate(P("M.pb"), false);
  EXPECT_EQ(SectionsOf(run), expected);
  EXPECT_EQ(WarnedFiles(run), missing);
  EXPECT_EQ(files.OpenCount(P("common.pbi")), 1u);
  EXPECT_EQ(files.OpenCount(P("d99/f198.pbi")), 1u);
}

}  // namespace
}  // namespace quorvane
