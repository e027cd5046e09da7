// The compiler-rules reading on real projects: three files whose lists were
// worked out by reading them, and every source of the corpus as a main file
// against the plain reading of tests/compiler_reading_reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/compiler_reading/compiler_reading.h"
#include "tests/compiler_reading_reference.h"
#include "tests/support/declare_file_rule.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

const std::string kCorpus = QUORVANE_CORPUS;

struct Expected {
  std::string main;                 // relative to the corpus
  std::vector<std::string> listed;  // relative to the main file's directory
  std::vector<std::string> main_section;
  std::vector<std::pair<std::string, std::size_t>> warnings;  // file name, line
};

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  return text;
}

TEST(CompilerReadingCorpus, HandCheckedLists) {
  const std::string maagic = "Maagic7__PureBasicFrameWork/Modules/";
  const Expected cases[] = {
      // Every procedure but the test code's sits in Module Prime; the test
      // code stands under CompilerIf #PB_Compiler_IsMainFile. The include
      // inside the module brings in a file whose procedures give nothing.
      {maagic + "PbFw_Module_Prime.pb",
       {"PbFw_Module_Prime.pb", "PbFw_Module_PbFw.pb", "PbFw_ASM_Macros.pbi"},
       {"Declare.i PrimSquares(Lim, Array *Primes(1), N, Array *OutSquares(1))",
        "Declare CountPrimesMod()", "Declare RestCombi()", "Declare Test_PrimeFactors()"},
       {}},
      // Both includes are one-line guards on Defined(...): followed, but
      // what they bring gives no Declare line, and each condition is named.
      {"Hoeppner1867__PureBasic/DateEx/DateExModule.pbi",
       {"DateExModule.pbi", "Date64Module.pbi", "CalendarModule.pbi"},
       {},
       {{"DateExModule.pbi", 69},
        {"DateExModule.pbi", 70},
        {"CalendarModule.pbi", 79},
        {"CalendarModule.pbi", 136},
        {"DateExModule.pbi", 117}}},
      // Continued lines inside macro bodies (which never carry on) around the
      // module's procedures; the test code's two procedures are the list.
      // (CompilerIf #PB_Compiler_64Bit in PbFw_Module_PX.pb is the platform's.)
      {maagic + "PbFw_Module_Bit.pb",
       {"PbFw_Module_Bit.pb", "PbFw_Module_PbFw.pb", "PbFw_Module_Debug.pb", "PbFw_Module_PX.pb"},
       {"Declare Test_BSWAP()", "Declare Test_BitCount()"},
       {{"PbFw_Module_Debug.pb", 217}, {"PbFw_Module_Debug.pb", 225}}},
  };
  for (const Expected& c : cases) {
    const std::string main = kCorpus + "/" + c.main;
    const std::string dir = main.substr(0, main.rfind('/') + 1);
    const DeclarationRun run = RunCompilerReading(DiskFileSystem(), main, {});
    std::vector<std::string> listed;
    for (const std::string& name : c.listed) listed.push_back(dir + name);
    EXPECT_EQ(run.listed_files, listed) << c.main;
    ASSERT_FALSE(run.sections.empty());
    EXPECT_EQ(run.sections[0].text, Join(c.main_section)) << c.main;
    for (std::size_t i = 1; i < run.sections.size(); ++i)
      EXPECT_EQ(run.sections[i].text, "") << c.main;
    ASSERT_EQ(run.warnings.size(), c.warnings.size()) << c.main;
    for (std::size_t i = 0; i < c.warnings.size(); ++i) {
      EXPECT_EQ(run.warnings[i].kind, RunWarning::Kind::kConditionNotEvaluated);
      EXPECT_EQ(run.warnings[i].path, dir + c.warnings[i].first);
      EXPECT_EQ(run.warnings[i].line, c.warnings[i].second);
    }
    EXPECT_TRUE(run.unreadable_files.empty());
    EXPECT_TRUE(run.begins_with_bom);
  }
}

std::vector<std::string> CorpusSources() {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(kCorpus)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".pb" || ext == ".pbi" || ext == ".pbf"))
      files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(CompilerReadingCorpus, EveryFileAsMainAgreesWithThePlainReading) {
  const std::vector<std::string> files = CorpusSources();
  ASSERT_GT(files.size(), 200u);
  std::size_t declare_lines = 0;
  for (const std::string& main : files) {
    CompilerReadingOptions options;
    options.pb_home = "/opt/purebasic/";
    options.case_blind = false;
    const DeclarationRun run = RunCompilerReading(DiskFileSystem(), main, options);
    const testing::ReferenceRun reference =
        testing::ReferenceCompilerReading(main, options.pb_home);
    ASSERT_EQ(run.listed_files, reference.listed) << main;
    ASSERT_EQ(run.sections.size(), reference.sections.size());
    for (std::size_t i = 0; i < run.sections.size(); ++i) {
      EXPECT_EQ(run.sections[i].text, reference.sections[i])
          << main << " / " << run.listed_files[i];
      EXPECT_TRUE(testing::PassesDeclareListCheck(run.sections[i].text)) << run.listed_files[i];
      declare_lines += static_cast<std::size_t>(
          std::count(run.sections[i].text.begin(), run.sections[i].text.end(), '\n'));
    }
    ASSERT_EQ(run.warnings.size(), reference.warnings.size()) << main;
    for (std::size_t i = 0; i < run.warnings.size(); ++i) {
      EXPECT_EQ(static_cast<int>(run.warnings[i].kind), reference.warnings[i].kind)
          << main << " " << i;
      EXPECT_EQ(run.warnings[i].path, reference.warnings[i].path) << main << " " << i;
      EXPECT_EQ(run.warnings[i].line, reference.warnings[i].line) << main << " " << i;
      EXPECT_EQ(run.warnings[i].statement, reference.warnings[i].statement) << main << " " << i;
    }
    EXPECT_EQ(run.begins_with_bom, reference.bom) << main;
    EXPECT_EQ(run.declare_file, reference.declare_file) << main;
  }
  EXPECT_GT(declare_lines, 1000u);  // the comparison is not one of empty lists
}

// Each platform's compile of every corpus main file, stated plainly (one
// branch of each platform construct, a file where XIncludeFile first meets
// it on that platform, the IncludePath as set on the way), against the
// list as that platform compiles it.
TEST(CompilerReadingCorpus, EachPlatformCompilesTheDeclaresOfItsCompile) {
  std::size_t declares = 0;
  for (const std::string& main : CorpusSources()) {
    CompilerReadingOptions options;
    options.pb_home = "/opt/purebasic/";
    options.case_blind = false;
    const DeclarationRun run = RunCompilerReading(DiskFileSystem(), main, options);
    for (const testing::Platform* platform : testing::kPlatforms) {
      std::map<std::string, std::vector<std::string>> expected;
      ASSERT_TRUE(testing::ReferencePlatformDeclares(main, options.pb_home, *platform, &expected))
          << main;
      for (const RunSection& section : run.sections) {
        std::vector<std::string> compiled;
        ASSERT_TRUE(testing::CompiledDeclares(section.text, *platform, &compiled)) << section.path;
        const std::string key = testing::ReferenceFileKey(section.path);
        EXPECT_EQ(compiled, expected[key])
            << main << " / " << section.path << " / " << platform->name;
        declares += compiled.size();
        expected.erase(key);
      }
      for (const auto& [path, lines] : expected)
        EXPECT_TRUE(lines.empty()) << main << ": " << path << " compiled, not listed";
    }
  }
  EXPECT_GT(declares, 1000u);
}

}  // namespace
}  // namespace quorvane
