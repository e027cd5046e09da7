// Modules with declare files of their own, end to end: the projects of
// tests/fixtures/modules through the command-line tool, every file compared
// byte for byte with what it must hold afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/module_projects.h"
#include "tests/run_tool.h"

namespace quorvane {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;

const char kNotice[] = "Deklarationen erstellt!\n";

struct Case {
  const char* project;
  int exit_code;
  std::string out;  // "{notice}": the line of a run that ends well; "{stdout}": the project's
  std::string err;  // "{dir}" stands for the project's directory
};

const Case kCases[] = {
    {"public_and_private", 0, "{notice}", ""},
    {"body_includes_a_file", 0, "{notice}", ""},
    {"two_modules_and_the_program", 0, "{notice}", ""},
    {"frames", 0, "{notice}",
     "ACHTUNG: Bedingung nicht ausgewertet: {dir}main.pb:14: CompilerIf #WithLog\n"},
    {"one_unchanged_one_changed", 0, "{notice}", ""},
    // The refused file is named, the run ends with 1 and no notice, and the
    // other declare files are written all the same.
    {"one_refused", 1, "", "Fehler: Ausgabedatei ist keine Deklarationsdatei!\n<{dir}notes.txt>\n"},
    {"no_program_declare_file", 0, "{stdout}", ""},
    {"readme_example", 0, "{notice}", ""},
    // Two modules' markers name one file: the second list is not written
    // over the first.
    {"two_lists_one_file", 1, "",
     "Fehler: Ausgabedatei konnte nicht geschrieben werden!\n<{dir}shared_declares.pbi>\n"},
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The files whose bytes the run must change: those expected/ holds
// otherwise than project/ does, or that project/ does not hold.
std::vector<std::string> FilesToChange(const testing::LaidOutProject& project) {
  std::vector<std::string> paths;
  for (const auto& [path, bytes] : project.expected) {
    if (path == "stdout") continue;
    const auto before = project.files.find(path);
    if (before == project.files.end() || before->second != bytes) paths.push_back(path);
  }
  return paths;
}

// Nothing but what is expected is left: no temporary file, no file that
// appears from nowhere.
void ExpectNoOtherFiles(const testing::LaidOutProject& project, const TempDir& dir) {
  for (const auto& [path, bytes] : testing::FilesBelow(dir.path()))
    EXPECT_TRUE(project.files.count(path) || project.expected.count(path)) << path;
}

class ModuleDeclareFiles : public ::testing::TestWithParam<Case> {};

TEST_P(ModuleDeclareFiles, EveryFileAsExpected) {
  const Case& c = GetParam();
  TempDir dir;
  const testing::LaidOutProject project = testing::LayOutModuleProject(c.project, dir);
  const testing::ToolResult run = testing::RunTool({"--compiler-rules", dir.Path("main.pb")});
  EXPECT_EQ(run.exit_code, c.exit_code);
  std::string out = c.out;
  if (out == "{stdout}") out = project.expected.at("stdout");
  if (out == "{notice}")
    out = FilesToChange(project).empty() ? "Deklarationen unverändert!\n" : kNotice;
  EXPECT_EQ(run.out, out);
  EXPECT_EQ(run.err, Replaced(c.err, "{dir}", dir.path()));

  for (const auto& [path, bytes] : project.expected) {
    if (path == "stdout") continue;
    SCOPED_TRACE(path);
    EXPECT_EQ(ReadFileBytes(dir.Path(path)), bytes);
    // A file that held its list already is not written: its time stays.
    const auto before = project.files.find(path);
    if (before != project.files.end() && before->second == bytes) {
      EXPECT_EQ(std::filesystem::last_write_time(dir.Path(path)), project.times.at(path));
    }
  }
  ExpectNoOtherFiles(project, dir);
}

// A check of the same project (--check, here behind the main file) writes
// nothing and touches no file's time; it names every declare file the run
// would change, the program's and each module's, with the lines that
// would change, and reports each refusal the run reports. Run again after
// the run has written them, it finds every file current.
TEST_P(ModuleDeclareFiles, CheckNamesEveryStaleFileAndWritesNothing) {
  const Case& c = GetParam();
  TempDir dir;
  const testing::LaidOutProject project = testing::LayOutModuleProject(c.project, dir);
  const testing::ToolResult check =
      testing::RunTool({"--compiler-rules", dir.Path("main.pb"), "--check"});
  EXPECT_EQ(testing::FilesBelow(dir.path()), project.files);
  for (const auto& [path, time] : project.times)
    EXPECT_EQ(std::filesystem::last_write_time(dir.Path(path)), time) << path;

  if (project.expected.count("stdout")) {  // no declare file of the program's to check
    EXPECT_EQ(check.exit_code, 2);
    EXPECT_EQ(check.out, "");
    EXPECT_EQ(check.err.rfind("Fehler: Keine Deklarationsdatei angegeben!\n<" +
                                  dir.Path("main.pb") + ">\nAufruf: ",
                              0),
              0u)
        << check.err;
    return;
  }
  const std::vector<std::string> stale = FilesToChange(project);
  std::string refusal = Replaced(c.err, "{dir}", dir.path());
  if (refusal.rfind("Fehler: ", 0) != 0) refusal.clear();  // warnings only
  EXPECT_EQ(check.exit_code, stale.empty() && refusal.empty() ? 0 : 1) << check.err;
  EXPECT_EQ(check.out, check.exit_code == 0 ? "Deklarationen aktuell!\n" : "");
  for (const std::string& path : stale) {
    if (!refusal.empty() && refusal.find("<" + dir.Path(path) + ">") != std::string::npos)
      continue;  // refused, not written
    EXPECT_NE(check.err.find("Fehler: Deklarationsdatei nicht aktuell!\n<" + dir.Path(path) +
                             ">\n--- " + dir.Path(path) + "\n+++ " + dir.Path(path) + "\n@@ "),
              std::string::npos)
        << path << "\n"
        << check.err;
  }
  if (!refusal.empty()) EXPECT_NE(check.err.find(refusal), std::string::npos) << check.err;

  if (c.exit_code != 0) return;
  ASSERT_EQ(testing::RunTool({"--compiler-rules", "-q", dir.Path("main.pb")}).exit_code, 0);
  const testing::ToolResult again =
      testing::RunTool({"--check", "--compiler-rules", dir.Path("main.pb")});
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(again.out, "Deklarationen aktuell!\n");
  ExpectNoOtherFiles(project, dir);
}

INSTANTIATE_TEST_SUITE_P(Projects, ModuleDeclareFiles, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.project);
                         });

// The compiler-rules page's example is this project: its source and the
// module's declare file as they stand there (with LF line ends).
TEST(ModuleDeclareFilesCli, DocsShowTheExampleProject) {
  const std::string readme =
      ReadFileBytes(std::string(QUORVANE_SOURCE_DIR) + "/docs/compiler-rules.md");
  const std::string root = testing::ModuleProjectsDirectory() + "readme_example/";
  for (const std::string path : {"project/main.pb", "expected/shapes_declares.pbi"}) {
    std::string text = Replaced(ReadFileBytes(root + path), "\r\n", "\n");
    EXPECT_NE(readme.find("```\n" + text), std::string::npos) << path;
  }
}

// Without a declare file of the program's, nothing is written: the window's
// road, here standard output, shows every list. With argument 2 the run
// writes them all.
TEST(ModuleDeclareFilesCli, ArgumentTwoWritesTheModulesFilesToo) {
  TempDir dir;
  const testing::LaidOutProject project =
      testing::LayOutModuleProject("no_program_declare_file", dir);
  const testing::ToolResult run =
      testing::RunTool({"--compiler-rules", dir.Path("main.pb"), dir.Path("program.pbi")});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, kNotice);
  const std::string header =
      "; --- Procedure declarations, generated by Quorvane 1.04 [30.04.2015] ---";
  EXPECT_EQ(ReadFileBytes(dir.Path("program.pbi")),
            header + "\r\n\r\n; --- main.pb\r\nDeclare Main()");
  EXPECT_EQ(ReadFileBytes(dir.Path("m_declares.pbi")),
            header + "\r\n\r\n; --- main.pb\r\nDeclare Helper()");
}

}  // namespace
}  // namespace quorvane
