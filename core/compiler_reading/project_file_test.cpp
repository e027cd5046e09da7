/*
 * Runs project texts held in memory through the steps a caller takes: ReadProject, then
 * PickTarget, then ProjectConstant. The first tests cover a full project and the ways reading or
 * picking can fail, two more use very large inputs, and the last feeds constants through a made-up
 * environment, so the results do not depend on the machine's own variables.
 */
#include "core/compiler_reading/project_file.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace quorvane::compiler_reading {
namespace {

// Built as the IDE writes a project with two targets.
constexpr std::string_view kProject = R"pbp(<?xml version="1.0" encoding="UTF-8"?>
<!-- PureBasic IDE Project File (MUST NOT BE EDITED MANUALLY!) -->
<project xmlns="http://www.purebasic.com/namespace" version="1.0" creator="PureBasic 6.10 LTS (Windows - x64)">
  <section name="config">
    <options closefiles="1" openmode="0" name="Tool"/>
  </section>
  <section name="data">
    <explorer view="..\" pattern="0"/>
    <log show="1"/>
    <lastopen date="2024-05-01 10:00" user="me" host="box"/>
  </section>
  <section name="files">
    <file name="main.pb">
      <config load="0" scan="1" panel="1" warn="1" lastopen="1" sortindex="999" panelstate="+"/>
      <fingerprint md5="0123456789abcdef0123456789abcdef"/>
    </file>
    <file name="Common\Flags.pbi"/>
  </section>
  <section name="targets">
    <target name="Debug x64" enabled="1" default="0">
      <inputfile value="debug_main.pb"/>
      <outputfile value="tool_debug.exe"/>
      <options thread="1" xpskin="1" debug="1" dpiaware="1" optimizer="0"/>
      <constants>
        <constant value="#DEBUG=1" enable="1"/>
      </constants>
    </target>
    <target name="Release x64" enabled="1" default="1">
      <inputfile value="main.pb"/>
      <outputfile value="..\Build\tool.exe"/>
      <options thread="1" debug="0"/>
      <constants>
        <constant value="#BUILD_DIRECTORY=..\Build\x64\ide\" enable="1"/>
        <constant value="#Title=&quot;Tool &amp; more&quot;" enable="1"/>
        <constant value="#Off=1" enable="0"/>
        <constant value="#CompileWindows=1" enable="1"/>
      </constants>
    </target>
  </section>
</project>
)pbp";

TEST(ReadProject, TargetsFilesAndConstants) {
  Project project;
  ProjectProblem problem;
  ASSERT_TRUE(ReadProject(kProject, &project, &problem)) << problem.what;
  // Names stay as written: the backslash is neither turned into '/' nor resolved against a
  // directory.
  EXPECT_EQ(project.files, (std::vector<std::string>{"main.pb", "Common\\Flags.pbi"}));
  ASSERT_EQ(project.targets.size(), 2u);

  // An empty name asks for the default target. That is the second one in the text, so taking
  // simply the first target would fail here.
  const ProjectTarget* target = PickTarget(project, "", &problem);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->name, "Release x64");
  EXPECT_EQ(target->input_file, "main.pb");
  // #Off is absent because its enable is 0. The XML entities are decoded by now, but the '#' and
  // the quotes around the title are still there; they go only when ProjectConstant handles the
  // entry.
  EXPECT_EQ(target->constants,
            (std::vector<std::string>{"#BUILD_DIRECTORY=..\\Build\\x64\\ide\\",
                                      "#Title=\"Tool & more\"", "#CompileWindows=1"}));

  target = PickTarget(project, "Debug x64", &problem);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->input_file, "debug_main.pb");
  EXPECT_EQ(target->constants, (std::vector<std::string>{"#DEBUG=1"}));

  // The failed pick returns null and leaves the reason in problem, with the name that was asked
  // for.
  EXPECT_EQ(PickTarget(project, "debug x64", &problem), nullptr);  // names as written
  EXPECT_EQ(problem.kind, ProjectProblem::kTargetMissing);
  EXPECT_EQ(problem.what, "debug x64");
}

TEST(ReadProject, Problems) {
  const struct {
    std::string_view text;
    std::string_view target;
    ProjectProblem::Kind kind;
    // 0 means the line is not compared; the cases for a target that cannot be found leave it so,
    // since there is no element to point at.
    std::size_t line = 0;
  } cases[] = {
      {"<project>\n<section name=\"targets\">\n<target name=\"a\" default=\"1\">", "",
       ProjectProblem::kNotXml, 3},
      {"not xml at all", "", ProjectProblem::kNotXml, 1},
      {"<workspace/>", "", ProjectProblem::kNotAProject, 1},
      {"<project/>", "", ProjectProblem::kNoTarget},
      {"<project><section name=\"targets\"><target name=\"a\"><inputfile value=\"a.pb\"/>"
       "</target></section></project>",
       "", ProjectProblem::kNoTarget},
      {"<project><section name=\"targets\"><target name=\"a\" default=\"1\"/></section>"
       "</project>",
       "", ProjectProblem::kNoInputFile, 1},
      {"<project><section name=\"targets\"><target name=\"a\" default=\"1\">"
       "<inputfile value=\" \"/></target></section></project>",
       "", ProjectProblem::kNoInputFile, 1},
      {"<project><section name=\"targets\"><target name=\"a\" default=\"1\">"
       "<inputfile value=\"a.pb\"/></target></section></project>",
       "b", ProjectProblem::kTargetMissing},
  };
  for (const auto& c : cases) {
    Project project;
    ProjectProblem problem;
    // PickTarget runs only after a successful read, so that a reading problem is not overwritten.
    // Its result can be ignored, because the kind in problem tells the outcome.
    if (ReadProject(c.text, &project, &problem)) PickTarget(project, c.target, &problem);
    EXPECT_EQ(problem.kind, c.kind) << c.text;
    if (c.line != 0) {
      EXPECT_EQ(problem.line, c.line) << c.text;
    }
  }
}

// Only the last target, t9999, is marked default, so the pick has to pass the 9999 before it.
TEST(ReadProject, TenThousandTargets) {
  std::string text = "<project><section name=\"targets\">";
  for (int i = 0; i < 10000; ++i)
    text += "<target name=\"t" + std::to_string(i) + "\" default=\"" + (i == 9999 ? "1" : "0") +
            "\"><inputfile value=\"m" + std::to_string(i) + ".pb\"/></target>";
  text += "</section></project>";
  Project project;
  ProjectProblem problem;
  ASSERT_TRUE(ReadProject(text, &project, &problem));
  const ProjectTarget* target = PickTarget(project, "", &problem);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->input_file, "m9999.pb");
}

TEST(ReadProject, FiftyMegabytes) {
  // Long values and many files: read in one pass.
  std::string text = "<project><section name=\"files\">";
  const std::string name(1000, 'n');
  // The bound is 50 * 2^20 = 52,428,800 bytes. One entry takes 1049 bytes (the 1000 of the name
  // and 49 around it), which gives about 49,980 files; the check for more than 49,000 below leaves
  // some room.
  while (text.size() < (std::size_t{50} << 20))
    text += "<file name=\"" + name + "&amp;.pbi\"><config load=\"0\"/></file>\n";
  text += "</section><section name=\"targets\"><target name=\"t\" default=\"1\">"
          "<inputfile value=\"main.pb\"/></target></section></project>";
  Project project;
  ProjectProblem problem;
  ASSERT_TRUE(ReadProject(text, &project, &problem)) << problem.what;
  EXPECT_GT(project.files.size(), 49000u);
  // The last name shows that entities are still decoded at the far end of the text: &amp; has
  // become a single &.
  EXPECT_EQ(project.files.back(), name + "&.pbi");
  EXPECT_NE(PickTarget(project, "", &problem), nullptr);
}

// Each entry goes through replacement, quote stripping and parsing in one call, and the kind of
// the result shows how the value was understood at the end.
TEST(ProjectConstant, AsTheIdeHandsItToTheCompiler) {
  const std::map<std::string, std::string> variables = {{"HOME", "/home/me"}, {"V", "7"}};
  // Answers as Environment requires: true with *value set when the name is known, false otherwise.
  // It holds variables by reference, so the map has to outlive it.
  const Environment environment = [&](std::string_view name, std::string* value) {
    const auto found = variables.find(std::string(name));
    if (found == variables.end()) return false;
    *value = found->second;
    return true;
  };
  const struct {
    std::string_view written;
    std::string_view name;
    // Tells which of the two fields below is compared. $V * 2 becomes 7 * 2 and is worked out to
    // the number 14, whereas $FF names no variable, stays as it is and is read as hexadecimal 255.
    Scalar::Kind kind;
    std::int64_t number = 0;
    std::string_view text = {};
  } cases[] = {
      {"#BUILD_DIRECTORY=..\\Build\\x64\\ide\\", "BUILD_DIRECTORY", Scalar::kString, 0,
       "..\\Build\\x64\\ide\\"},
      {"#CompileWindows=1", "CompileWindows", Scalar::kNumber, 1},
      {"#Title=\"Tool & more\"", "Title", Scalar::kString, 0, "Tool & more"},
      {"#Quoted=\"1\"", "Quoted", Scalar::kNumber, 1},  // its quotes stripped first
      {"#Dir=$HOME/src", "Dir", Scalar::kString, 0, "/home/me/src"},
      {"#Level=$V * 2", "Level", Scalar::kNumber, 14},
      {"#Mask=$FF", "Mask", Scalar::kNumber, 255},  // no such variable: as written
  };
  for (const auto& c : cases) {
    GivenConstant constant;
    std::string error;
    ASSERT_TRUE(ProjectConstant(c.written, environment, &constant, &error)) << c.written;
    EXPECT_EQ(constant.name, c.name);
    EXPECT_EQ(constant.value.kind, c.kind) << c.written;
    // Only the field that belongs to the expected kind is checked; the other one is left out of
    // the comparison.
    if (c.kind == Scalar::kNumber) {
      EXPECT_EQ(constant.value.number, c.number) << c.written;
    } else {
      EXPECT_EQ(constant.value.text, c.text) << c.written;
    }
  }
  GivenConstant constant;
  std::string error;
  // Without a '=' there is no value to strip quotes from, and the entry is refused when it is
  // parsed.
  EXPECT_FALSE(ProjectConstant("#NoValue", environment, &constant, &error));
}

}  // namespace
}  // namespace quorvane::compiler_reading
