// The command-line tool on trees and lines far larger than real projects,
// each time writing over a declare file that was there before: the new list
// must replace it completely, stale bytes included. Walks over deep and wide
// trees are tested in memory beside the walk; the one deep chain here is on
// disk, where open files are what it guards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/run_tool.h"
#include "tests/temp_dir.h"

namespace quorvane::testing {
namespace {

const std::string kWritten = "Deklarationen erstellt!\n";

std::string Include(const std::string& name) { return "IncludeFile \"" + name + "\""; }

// prefix, the number, suffix (also keeps GCC 12 from a false -Wrestrict
// warning about "literal" + std::to_string()).
std::string Numbered(std::string_view prefix, int number, std::string_view suffix) {
  std::string text(prefix);
  text += std::to_string(number);
  text += suffix;
  return text;
}

class Scale : public ::testing::Test {
 protected:
  // Runs the tool on main with a declare file holding an older, longer list
  // (one long comment line).
  ToolResult Run(const std::string& main, std::size_t old_size) {
    out = dir.Write("out/declare.pbi", std::string(old_size, ';'));
    return RunTool({dir.Path(main), out});
  }
  TempDir dir;
  std::string out;
};

// Deeper than any call stack or descriptor limit, every level resumed after
// its nested include, and a cycle from the bottom back to the main file.
TEST_F(Scale, HundredThousandNestedIncludesAndACycle) {
  constexpr int kDepth = 100000;
  auto name = [](int i) { return Numbered("chain/f", i, ".pbi"); };
  std::vector<Section> sections = {{"M.pb", {"Declare Main()"}}};
  dir.Write("M.pb", Include(name(0)) + "\nProcedure Main()\n");
  for (int i = 0; i < kDepth; ++i) {
    std::string next = i + 1 < kDepth ? name(i + 1) : "M.pb";
    dir.Write(name(i), Include(next) + Numbered("\r\n  Procedure.i P", i, "()\r\n") +
                           Include(name(i)) + "\r\n");
    sections.push_back({Numbered("f", i, ".pbi"), {Numbered("Declare.i P", i, "()")}});
  }
  std::string expected = DeclarationList(sections);
  ToolResult run = Run("M.pb", expected.size() + 4096);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, kWritten);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(SameBytes(ReadFileBytes(out), expected));
}

// One line of 100 MB whose Declare line is the whole rest of it, between a
// short procedure line and a keyword beyond column 9999 (never accepted).
TEST_F(Scale, SingleLineOfHundredMegabytes) {
  const std::string payload(100 * 1024 * 1024, 'a');
  const std::string late = std::string(20000, ' ') + "Procedure Late()";
  dir.Write("M.pb", "Procedure.s First()\rProcedure Big(t.s = \"" + payload + "\")\r\n" + late +
                        "\n  procedure After()");
  std::string expected = DeclarationList(
      {{"M.pb",
        {"Declare.s First()", "Declare Big(t.s = \"" + payload + "\")", "Declare After()"}}});
  ToolResult run = Run("M.pb", 16);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, kWritten);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(SameBytes(ReadFileBytes(out), expected));
}

// A line longer than the memory the run may take, in both readings: the run
// ends with the error and exit code 1, and the declare file keeps its bytes.
// (Not under AddressSanitizer or an emulator, which reserve far more
// address space themselves.)
TEST_F(Scale, LineBeyondTheMemoryLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit";
#endif
  if (!std::string_view(QUORVANE_TOOL_EMULATOR).empty())
    GTEST_SKIP() << "the emulator needs more address space than the limit";
  dir.Write("M.pb", "Procedure A()\n" + std::string(96 * 1024 * 1024, 'a') + "\n");
  ToolOptions limited;
  limited.address_space_limit = 80 * 1024 * 1024;
  for (const bool compiler_rules : {false, true}) {
    SCOPED_TRACE(compiler_rules);
    out = dir.Write("out/declare.pbi", "; old\r\n");
    std::vector<std::string> arguments = {dir.Path("M.pb"), out};
    if (compiler_rules) arguments.insert(arguments.begin(), "--compiler-rules");
    const ToolResult run = RunTool(arguments, limited);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Fehler: Nicht genug Speicher!\n");
    EXPECT_EQ(ReadFileBytes(out), "; old\r\n");
  }
}

// A line of 100 MB made of includes of one file: each include is looked at
// once, never the whole rest of the line again.
TEST_F(Scale, LineOfHundredMegabytesOfIncludes) {
  std::string line;
  while (line.size() < 100 * 1024 * 1024) line += Include("x.pbi") + " ";
  dir.Write("x.pbi", "Procedure X()");
  dir.Write("M.pb", line + "\r\nProcedure Main()");
  std::string expected =
      DeclarationList({{"M.pb", {"Declare Main()"}}, {"x.pbi", {"Declare X()"}}});
  ToolResult run = Run("M.pb", expected.size() + 1);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, kWritten);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFileBytes(out), expected);
}

}  // namespace
}  // namespace quorvane::testing
