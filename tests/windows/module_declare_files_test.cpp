// quorvane.exe on the projects of tests/fixtures/modules, started as the
// IDE starts it with the switch: the same files, byte for byte, as the
// command-line tool writes (both are held to the fixtures' expected files);
// a refused file is shown in its box, and then no notice follows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/module_projects.h"
#include "tests/windows/worked_tree.h"

namespace quorvane::testing {
namespace {

struct Case {
  const char* project;
  int notices;
  std::vector<std::string> boxes;  // "{dir}" stands for the project's directory
  bool window = false;             // no declare file: the window shows every list
};

const Case kCases[] = {
    {"public_and_private", 1, {}},
    {"body_includes_a_file", 1, {}},
    {"two_modules_and_the_program", 1, {}},
    {"frames", 1, {}},
    {"one_unchanged_one_changed", 1, {}},
    {"one_refused", 0, {"Ausgabedatei ist keine Deklarationsdatei!\n<{dir}notes.txt>"}},
    {"no_program_declare_file", 0, {}, true},
    {"readme_example", 1, {}},
    {"two_lists_one_file",
     0,
     {"Ausgabedatei konnte nicht geschrieben werden!\n<{dir}shared_declares.pbi>"}},
};

class ModuleDeclareFiles : public ::testing::TestWithParam<Case> {};

TEST_P(ModuleDeclareFiles, EveryFileAsExpected) {
  const Case& c = GetParam();
  TempDir dir;
  const LaidOutProject project = LayOutModuleProject(c.project, dir);
  const std::string root = Backslashed(dir.path());
  const ChildRun run =
      RunChild(WorkedTree::Program() + " --compiler-rules \"" + root + "main.pb\"", root);
  ASSERT_TRUE(run.started);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(run.notices, c.notices);
  std::vector<std::string> boxes;
  for (std::string box : c.boxes) boxes.push_back(box.replace(box.find("{dir}"), 5, root));
  EXPECT_EQ(run.error_boxes, boxes);
  EXPECT_EQ(run.window_shown, c.window);
  if (c.window) {
    EXPECT_EQ(run.declaration_panel, project.expected.at("stdout"));
  }

  for (const auto& [path, bytes] : project.expected) {
    if (path == "stdout") continue;
    SCOPED_TRACE(path);
    EXPECT_EQ(ReadFileBytes(dir.Path(path)), bytes);
    const auto before = project.files.find(path);
    if (before != project.files.end() && before->second == bytes) {
      EXPECT_EQ(std::filesystem::last_write_time(dir.Path(path)), project.times.at(path));
    }
  }
  for (const auto& [path, bytes] : FilesBelow(dir.path()))
    EXPECT_TRUE(project.files.count(path) || project.expected.count(path)) << path;
}

INSTANTIATE_TEST_SUITE_P(Projects, ModuleDeclareFiles, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.project);
                         });

}  // namespace
}  // namespace quorvane::testing
