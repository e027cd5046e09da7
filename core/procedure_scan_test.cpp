/*
 * Checks the rewriting of single lines against a table of expected results, then whole runs over
 * small source trees. The run tests write their files into a temporary directory first, call Run
 * on the main one and compare the panels' text exactly. Run also holds the declarations against a
 * second reading of the same files, so a change to the rules has to be made on both sides.
 */
#include "core/procedure_scan.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "tests/support/reference_rules.h"
#include "tests/temp_dir.h"

namespace quorvane {
namespace {

using testing::TempDir;

std::optional<std::string> None() { return std::nullopt; }

TEST(DeclareLineFor, LineTest) {
  struct Case { std::string line; std::optional<std::string> declare; };
  // A keyword at position 1 is taken whatever follows it, so "ProcedureReturn x" gives a line and
  // "  ProcedureReturn x" does not: further in, a space or ':' must stand before it and a space,
  // '.' or ':' behind it. Only the first occurrence is tried, which is why "EndProcedure :
  // Procedure Foo()" gives nothing. The copy ends with the first ':' behind the keyword even when
  // a ';' comes sooner, else with the first ';', else with the line. Quotes have no meaning here,
  // so marks inside strings count too.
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
  for (const Case& c : cases) EXPECT_EQ(DeclareLineFor(c.line), c.declare) << c.line;
}

TEST(DeclareLineFor, CommentLimitAt9999) {
  // Positions count from 1, so p - 1 spaces put the keyword's first letter at p.
  auto at = [](Position p, std::string_view after) {
    return std::string(static_cast<size_t>(p - 1), ' ') + "Procedure" + std::string(after);
  };
  // Without a ';' the comment counts as beginning at 9999 and the keyword must stand before it:
  // 9998 passes, 9999 does not.
  EXPECT_EQ(DeclareLineFor(at(9998, " F()")), "Declare F()");
  EXPECT_EQ(DeclareLineFor(at(9999, " F()")), None());
  // A real ';' replaces the limit: here it stands at 12014, behind the keyword at 12000.
  EXPECT_EQ(DeclareLineFor(at(12000, " F() ;")), "Declare F() ;");
  std::string rest(20000 - 9, 'r');
  // The limit binds the keyword's place, not the length copied: all 19991 letters behind it come
  // through.
  EXPECT_EQ(DeclareLineFor("Procedure" + rest), "Declare" + rest);
}

// Googletest builds a new fixture for each test, so no test sees another's files or panels.
class DeclarationRun : public ::testing::Test {
 protected:
  // Runs the tool's machinery on main and holds the list against the plain
  // statement of the rules.
  void Run(const std::string& main) {
    workspace.main_file = main;
    workspace.main_file_valid = true;
    GenerateDeclarations(workspace);
    reference::Walk walk = reference::CollectTree(main, reference::ReadFromDisk);
    EXPECT_EQ(declarations.Text(), reference::DeclarationList(walk.paths, reference::ReadFromDisk))
        << "plain reading";
  }
  TempDir dir;
  MemoryTextPanel includes, declarations;
  // Built from the two panels, so it must stay declared after them.
  Workspace workspace{includes, declarations};
};

TEST_F(DeclarationRun, WorkedExample) {
  std::string fixtures = std::string(QUORVANE_SOURCE_DIR) + "/tests/fixtures/worked/";
  dir.Write("main.pb", testing::ReadFileBytes(fixtures + "main.pb"));
  dir.Write("common.pbi", testing::ReadFileBytes(fixtures + "common.pbi"));
  Run(dir.Path("main.pb"));
  Run(dir.Path("main.pb"));  // a second run gives the same lists, not two copies
  EXPECT_EQ(declarations.Text(), testing::ReadFileBytes(fixtures + "expected.pbi"));
  // missing.pbi is not written to the directory, so it is listed and also gets a warning behind
  // the paths.
  EXPECT_EQ(includes.Text(), dir.Path("main.pb") + "\r\n" + dir.Path("common.pbi") + "\r\n" +
                                 dir.Path("missing.pbi") + "\r\n" + "ACHTUNG: Datei " +
                                 dir.Path("missing.pbi") + " konnte nicht gelesen werden!");
}

TEST_F(DeclarationRun, SectionsForEmptyAndUnreadableFilesAndMixedLineEnds) {
  // CR, LF and CR LF each end a line, so these are five lines, the last without a terminator.
  dir.Write("m.pb", "IncludeFile \"e.pbi\"\rIncludeFile \"sub\"\nProcedure A()\r\n  Procedure.l B()\rProcedure C()");
  dir.Write("e.pbi", "");
  std::filesystem::create_directory(dir.Path("sub"));  // listed, but a directory
  Run(dir.Path("m.pb"));
  // The empty file and the directory both keep a bare section heading; only the directory gets a
  // warning.
  EXPECT_EQ(declarations.Text(), std::string(kHeaderLine) +
                                     "\r\n\r\n; --- m.pb\r\nDeclare A()\r\nDeclare.l B()\r\nDeclare C()"
                                     "\r\n\r\n; --- e.pbi\r\n\r\n; --- sub");
  EXPECT_EQ(includes.Text(), dir.Path("m.pb") + "\r\n" + dir.Path("e.pbi") + "\r\n" + dir.Path("sub") +
                                 "\r\nACHTUNG: Datei " + dir.Path("sub") + " konnte nicht gelesen werden!");
}

// The walk reads each file once and the Declare lines are gathered on that
// read: lines of a file that come before and after its nested includes, and
// a line that is both an include and a procedure line, must land in their
// own file's section.
TEST_F(DeclarationRun, LinesAroundNestedIncludesStayInTheirSections) {
  dir.Write("m.pb", "Procedure M1()\nIncludeFile \"a.pbi\" : Procedure M2()\nProcedure M3()\n");
  // The last line names m.pb again and closes a cycle; m.pb must still get one section only.
  dir.Write("a.pbi", "Procedure A1()\r\nIncludeFile \"b.pbi\"\r\nProcedure A2()\r\nIncludeFile \"m.pb\"");
  dir.Write("b.pbi", "Procedure B1()");
  Run(dir.Path("m.pb"));
  EXPECT_EQ(declarations.Text(), std::string(kHeaderLine) +
                                     "\r\n\r\n; --- m.pb\r\nDeclare M1()\r\nDeclare M2()\r\nDeclare M3()"
                                     "\r\n\r\n; --- a.pbi\r\nDeclare A1()\r\nDeclare A2()"
                                     "\r\n\r\n; --- b.pbi\r\nDeclare B1()");
}

TEST_F(DeclarationRun, NothingWhileMainFileInvalid) {
  declarations.AppendLine("kept");
  workspace.main_file = dir.Path("missing.pb");
  // Called directly, since Run would mark the main file valid.
  GenerateDeclarations(workspace);
  EXPECT_EQ(declarations.Text(), "kept");
  EXPECT_EQ(includes.Text(), "");
}

}  // namespace
}  // namespace quorvane
