/*
 * Runs the project reading against files held in memory, so each case states the whole tree it
 * needs. A helper writes the project text, and the tests change its input file, add a target or
 * damage a constant to reach one outcome each. The path functions are tried on tables of plain
 * strings with no files behind them.
 */
#include "core/compiler_reading/project_run.h"

#include <gtest/gtest.h>

#include "tests/support/memory_file_system.h"

namespace quorvane::compiler_reading {
namespace {

using quorvane::testing::MemoryFileSystem;

// A project whose default target, Main, has the given input file and two enabled constants, one
// plain and one that needs OUT from the environment. Neither argument is escaped, so both must
// already be valid inside XML.
std::string Project(std::string_view input, std::string_view extra_target = {}) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project>\n"
                     "  <section name=\"files\">\n"
                     "    <file name=\"main.pb\"/>\n"
                     "    <file name=\"inc\\flags.pbi\"/>\n"
                     "  </section>\n"
                     "  <section name=\"targets\">\n"
                     "    <target name=\"Main\" default=\"1\">\n"
                     "      <inputfile value=\"";
  text += input;
  text += "\"/>\n"
          "      <constants>\n"
          "        <constant value=\"#CompileWindows=1\" enable=\"1\"/>\n"
          "        <constant value=\"#DIR=$OUT\\x\" enable=\"1\"/>\n"
          "      </constants>\n"
          "    </target>\n";
  // Placed after Main and inside the targets section, so it has to be whole target elements.
  text += extra_target;
  text += "  </section>\n</project>\n";
  return text;
}

TEST(ReadProjectRun, TheTargetsMainFileAndConstants) {
  MemoryFileSystem files;
  files.AddFile("/home/me/tool/tool.pbp",
                Project("main.pb", "    <target name=\"Other\"><inputfile value=\"sub\\other.pb\"/>"
                                   "</target>\n"));
  files.AddFile("/home/me/tool/main.pb", "");
  files.AddFile("/home/me/tool/sub/other.pb", "");
  // Knows OUT only; returning false tells the reading that a name has no value.
  const Environment environment = [](std::string_view name, std::string* value) {
    if (name != "OUT") return false;
    *value = "/tmp/out";
    return true;
  };
  ProjectRun run;
  ProjectProblem problem;
  ASSERT_TRUE(ReadProjectRun(files, "/home/me/tool/tool.pbp", "", environment, &run, &problem))
      << problem.what;
  EXPECT_EQ(run.main_file, "/home/me/tool/main.pb");
  ASSERT_EQ(run.constants.size(), 2u);
  EXPECT_EQ(run.constants[0].name, "CompileWindows");
  EXPECT_EQ(run.constants[0].value.number, 1);
  EXPECT_EQ(run.constants[1].name, "DIR");
  EXPECT_EQ(run.constants[1].value.text, "/tmp/out\\x");
  // inc/flags.pbi was never added to files: the list gives names and does not ask whether they
  // exist.
  EXPECT_EQ(run.files,
            (std::vector<std::string>{"/home/me/tool/main.pb", "/home/me/tool/inc/flags.pbi"}));
  // Another target by its name; its name written with '\' read with '/'.
  ASSERT_TRUE(ReadProjectRun(files, "/home/me/tool/tool.pbp", "Other", environment, &run,
                             &problem));
  EXPECT_EQ(run.main_file, "/home/me/tool/sub/other.pb");
  // The same run was filled by the read above, so this also shows that a read clears what an
  // earlier one left.
  EXPECT_TRUE(run.constants.empty());
}

// Each case fails at a different step, and the kind tells which one was reached. The project
// missing.pbp serves twice: with the default target its input file is missing, while with Nope the
// search for the target fails before that file is looked for.
TEST(ReadProjectRun, Problems) {
  MemoryFileSystem files;
  files.AddFile("/p/missing.pbp", Project("gone.pb"));
  files.AddFile("/p/broken.pbp", "<project>\n<section>");
  files.AddFile("/p/bad_constant.pbp", [] {
    std::string text = Project("main.pb");
    const std::size_t at = text.find("#CompileWindows=1");
    // 17 is the length of the text found, so the constant loses its "=1" and keeps its name.
    return text.replace(at, 17, "#CompileWindows");
  }());
  files.AddFile("/p/main.pb", "");
  // A directory bears the name of a project but cannot be read as one.
  files.AddDirectory("/p/dir.pbp");
  const struct {
    std::string path;
    std::string_view target;
    ProjectProblem::Kind kind;
    std::string what = {};
  } cases[] = {
      {"/p/missing.pbp", "", ProjectProblem::kInputMissing, "/p/gone.pb"},
      {"/p/broken.pbp", "", ProjectProblem::kNotXml},
      {"/p/bad_constant.pbp", "", ProjectProblem::kBadConstant, "#CompileWindows"},
      {"/p/absent.pbp", "", ProjectProblem::kUnreadable, "/p/absent.pbp"},
      {"/p/dir.pbp", "", ProjectProblem::kUnreadable, "/p/dir.pbp"},
      {"/p/missing.pbp", "Nope", ProjectProblem::kTargetMissing, "Nope"},
  };
  for (const auto& c : cases) {
    ProjectRun run;
    ProjectProblem problem;
    // No environment is needed, as no case gets as far as the constant with $OUT: bad_constant.pbp
    // stops at the constant before it.
    EXPECT_FALSE(ReadProjectRun(files, c.path, c.target, nullptr, &run, &problem)) << c.path;
    EXPECT_EQ(problem.kind, c.kind) << c.path;
    // An empty what marks a case where only the kind is checked.
    if (!c.what.empty()) {
      EXPECT_EQ(problem.what, c.what) << c.path;
    }
  }
}

// Names are compared by their keys, so "." and ".." steps and doubled separators make no
// difference, while letter case counts unless case_blind is set. The same file name in another
// directory does not belong.
TEST(BelongsToProject, TheMainFileAndTheFilesSection) {
  ProjectRun run;
  run.main_file = "/p/main.pb";
  run.files = {"/p/main.pb", "/p/inc/flags.pbi"};
  const struct {
    std::string_view file;
    bool case_blind, belongs;
  } cases[] = {
      {"/p/main.pb", false, true},
      {"/p/./inc//flags.pbi", false, true},
      {"/p/inc/../main.pb", false, true},
      {"/p/INC/Flags.pbi", false, false},
      {"/p/INC/Flags.pbi", true, true},
      {"/p/other.pbi", false, false},
      {"/q/main.pb", false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BelongsToProject(run, c.file, c.case_blind), c.belongs) << c.file;
}

// Both kinds of separator and a doubled one are covered. The home is empty when the path has fewer
// than two separate separators, as in compilers/pbcompiler, where the compiler's directory has no
// parent written.
TEST(HomeOfCompiler, TheParentOfTheCompilersDirectory) {
  const struct {
    std::string_view compiler, home;
  } cases[] = {
      {"C:\\Program Files\\PureBasic\\Compilers\\pbcompiler.exe", "C:\\Program Files\\PureBasic\\"},
      {"/opt/purebasic/compilers/pbcompiler", "/opt/purebasic/"},
      {"/opt/purebasic/compilers//pbcompiler", "/opt/purebasic/"},
      {"/pbcompiler", ""},
      {"pbcompiler", ""},
      {"compilers/pbcompiler", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HomeOfCompiler(c.compiler), c.home) << c.compiler;
}

// The ending must be the last four characters, dot included: "pbp" is too short and "tool.pbp.bak"
// ends otherwise.
TEST(IsProjectFile, ByItsEnding) {
  EXPECT_TRUE(IsProjectFile("tool.pbp"));
  EXPECT_TRUE(IsProjectFile("C:\\x\\Tool.PBP"));
  EXPECT_FALSE(IsProjectFile("tool.pb"));
  EXPECT_FALSE(IsProjectFile("pbp"));
  EXPECT_FALSE(IsProjectFile("tool.pbp.bak"));
}

}  // namespace
}  // namespace quorvane::compiler_reading
