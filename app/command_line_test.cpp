/*
 * Pins down how a command line is split and how the items then end up in the program state. The
 * splitter is checked as a pure function against a table of lines. The reader runs on real files
 * in a temporary directory, with two in-memory panels and a frontend that records its messages;
 * ChoosesBatchRun then tells which road the resulting state leads to.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include "app/startup.h"
#include "core/declare_file/declare_list_format.h"
#include "core/default_reading/procedure_scan.h"
#include "tests/recording_frontend.h"
#include "tests/temp_dir.h"

namespace quorvane {
namespace {

using Items = std::vector<std::string>;

TEST(SplitCommandLine, SpacesQuotesAndNoEscape) {
  struct Case {
    std::string_view line;
    Items items;
  };
  // A quote counts only where an item begins: abc"def" stays one item, quotes included, while
  // "abc"def falls into abc and def. A lone quote at the end still yields an empty item.
  const Case cases[] = {
      {"prog", {"prog"}},
      {"prog \"C:\\My Sources\\main.pb\"", {"prog", "C:\\My Sources\\main.pb"}},
      {"prog C:\\My Sources\\main.pb", {"prog", "C:\\My", "Sources\\main.pb"}},
      {"prog \"abc\"def", {"prog", "abc", "def"}},
      {"prog abc\"def\"", {"prog", "abc\"def\""}},
      {"  prog   a    b  ", {"prog", "a", "b"}},
      {"prog \"\"", {"prog", ""}},
      {"prog a \"", {"prog", "a", ""}},
      {"prog \"a b", {"prog", "a b"}},
      {"prog a\tb", {"prog", "a\tb"}},
      {"prog \"a\\\" b\"", {"prog", "a\\", "b\""}},
      {"\"C:\\Program Files\\q.exe\" x", {"C:\\Program Files\\q.exe", "x"}},
      {"prog \"\"\"\"", {"prog", "", ""}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.items) << c.line;
}

class ReadCommandLineTest : public ::testing::Test {
 protected:
  void Read(const Items& arguments) { ReadCommandLine(state, frontend, arguments); }
  testing::TempDir dir;
  MemoryTextPanel includes, declarations;
  // Must stand below the two panels: members are initialised in the order of their declaration,
  // and the state is built from both.
  ProgramState state{includes, declarations};
  testing::RecordingFrontend frontend;
};

TEST_F(ReadCommandLineTest, NoArgumentsLeaveEverythingEmpty) {
  Read({});
  EXPECT_FALSE(state.command_line_mode);
  EXPECT_FALSE(state.workspace.main_file_valid);
  EXPECT_FALSE(ChoosesBatchRun(state));
  EXPECT_TRUE(frontend.errors.empty());
}

TEST_F(ReadCommandLineTest, ValidMainFileWithoutMarkerIsInteractive) {
  std::string main = dir.Write("m.pb", "Procedure A()\n");
  Read({main});
  EXPECT_TRUE(state.command_line_mode);
  EXPECT_TRUE(state.workspace.main_file_valid);
  EXPECT_EQ(frontend.path_field, main);
  EXPECT_EQ(state.list, std::string(kHeaderLine) + "\r\n\r\n; --- m.pb\r\nDeclare A()");
  EXPECT_FALSE(ChoosesBatchRun(state));
}

// The reads share one state, so each also shows that the declare file is decided afresh and
// nothing lingers from the read before.
TEST_F(ReadCommandLineTest, DeclareFileFromMarkerOrSecondArgument) {
  std::string main = dir.Write("m.pb", "IncludeFile \"d.pbi\" ; %DECLAREFILE\n");
  Read({main});
  EXPECT_EQ(state.declare_file, dir.Path("d.pbi"));
  EXPECT_TRUE(ChoosesBatchRun(state));

  Read({main, "out.pbi", "ignored"});
  EXPECT_EQ(state.declare_file, "out.pbi");

  Read({main, ""});  // an empty argument 2 wins over the marker too
  EXPECT_EQ(state.declare_file, "");
  EXPECT_FALSE(ChoosesBatchRun(state));
}

TEST_F(ReadCommandLineTest, InvalidOrEmptyMainFile) {
  Read({dir.path()});  // a directory
  EXPECT_EQ(frontend.errors, Items{"Ungültige Datei angegeben!\n<" + dir.path() + ">"});
  EXPECT_FALSE(state.workspace.main_file_valid);
  EXPECT_EQ(declarations.Text(), "");

  frontend.errors.clear();
  // ValidateMainFile neither reports an empty name nor touches the validity, so the false seen
  // below is left from the directory read.
  Read({"", "out.pbi"});
  EXPECT_TRUE(frontend.errors.empty());
  EXPECT_FALSE(state.workspace.main_file_valid);
  EXPECT_TRUE(ChoosesBatchRun(state));
}

}  // namespace
}  // namespace quorvane
