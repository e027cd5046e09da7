// The compiler-rules reading on real projects: three files whose lists were
// worked out by reading them, and every source of the corpus as a main file
// against the plain reading of tests/compiler_reading_reference, also with a
// declare file for every module.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/compiler_reading/compiler_reading.h"
#include "tests/compiler_reading_reference.h"
#include "tests/corpus_path.h"
#include "tests/support/declare_file_rule.h"
#include "tests/temp_dir.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

using testing::kCorpus;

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
  if (const std::string why = testing::NoCorpusReason(); !why.empty()) GTEST_SKIP() << why;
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
      // Both includes are one-line guards on Defined(..., #PB_Module), which
      // the program's modules decide in compile order: neither module is
      // defined before, so both files are compiled; every procedure sits in a
      // module, and the Defined(ModuleEx, #PB_Module) conditions are decided
      // as well (no module of that name comes before them).
      {"Hoeppner1867__PureBasic/DateEx/DateExModule.pbi",
       {"DateExModule.pbi", "Date64Module.pbi", "CalendarModule.pbi"},
       {},
       {}},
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
  if (const std::string why = testing::NoCorpusReason(); !why.empty()) GTEST_SKIP() << why;
  const std::vector<std::string> files = CorpusSources();
  ASSERT_GT(files.size(), 200u);
  std::size_t declare_lines = 0;
  for (const std::string& main : files) {
    CompilerReadingOptions options;
    options.pb_home = "/opt/purebasic/";
    options.case_blind = false;
    options.program_constants = false;  // the plain reading follows none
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
  if (const std::string why = testing::NoCorpusReason(); !why.empty()) GTEST_SKIP() << why;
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

// The corpus with a marker line put at the top of each module's body
// ("Module Name" at the start of a line), copied below dir; the copies that
// got one. The corpus itself is only read.
std::vector<std::string> MarkedCopies(const testing::TempDir& dir) {
  std::vector<std::string> marked;
  for (const std::string& source : CorpusSources()) {
    const std::string bytes = testing::ReadFileBytes(source);
    std::string copy;
    bool any = false;
    for (std::size_t begin = 0; begin < bytes.size();) {
      std::size_t end = bytes.find_first_of("\r\n", begin);
      if (end == std::string::npos) end = bytes.size();
      std::size_t next = end;
      if (next < bytes.size() && bytes[next] == '\r') ++next;
      if (next < bytes.size() && bytes[next] == '\n' && (next == end || bytes[end] == '\r')) ++next;
      if (next == end && end < bytes.size()) ++next;
      const std::string line = bytes.substr(begin, end - begin);
      copy += bytes.substr(begin, next - begin);
      std::size_t at = line.find_first_not_of(" \t");
      if (at != std::string::npos && line.size() - at > 7) {
        std::string word;
        for (std::size_t i = at;
             i < line.size() &&
             (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '_');
             ++i)
          word += static_cast<char>(std::toupper(static_cast<unsigned char>(line[i])));
        const std::size_t after = at + word.size();
        if (word == "MODULE" && after < line.size() &&
            (line[after] == ' ' || line[after] == '\t')) {
          std::string name;
          for (std::size_t i = line.find_first_not_of(" \t", after);
               i < line.size() &&
               (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '_');
               ++i)
            name += line[i];
          const std::string end_of_line = next > end ? bytes.substr(end, next - end) : "\r\n";
          if (next == end) copy += end_of_line;
          copy += "  XIncludeFile \"" + name + "_declares.pbi\" ; %DECLAREFILE" + end_of_line;
          any = true;
        }
      }
      begin = next;
    }
    const std::string path = dir.Write(fs::relative(source, kCorpus).generic_string(), copy);
    if (any) marked.push_back(path);
  }
  return marked;
}

TEST(CompilerReadingCorpus, ModulesOwnListsAgreeWithThePlainReading) {
  if (const std::string why = testing::NoCorpusReason(); !why.empty()) GTEST_SKIP() << why;
  const testing::TempDir dir;
  const std::vector<std::string> mains = MarkedCopies(dir);
  ASSERT_GT(mains.size(), 100u);
  std::size_t modules = 0, declare_lines = 0;
  for (const std::string& main : mains) {
    CompilerReadingOptions options;
    options.pb_home = "/opt/purebasic/";
    options.case_blind = false;
    options.program_constants = false;  // the plain reading follows none
    const DeclarationRun run = RunCompilerReading(DiskFileSystem(), main, options);
    const testing::ReferenceRun reference =
        testing::ReferenceCompilerReading(main, options.pb_home);
    ASSERT_EQ(run.listed_files, reference.listed) << main;
    for (std::size_t i = 0; i < run.sections.size(); ++i)
      EXPECT_EQ(run.sections[i].text, reference.sections[i])
          << main << " / " << run.listed_files[i];
    ASSERT_EQ(run.warnings.size(), reference.warnings.size()) << main;
    for (std::size_t i = 0; i < run.warnings.size(); ++i) {
      EXPECT_EQ(static_cast<int>(run.warnings[i].kind), reference.warnings[i].kind)
          << main << " " << i;
      EXPECT_EQ(run.warnings[i].line, reference.warnings[i].line) << main << " " << i;
    }
    ASSERT_EQ(run.modules.size(), reference.modules.size()) << main;
    for (std::size_t m = 0; m < run.modules.size(); ++m) {
      const ModuleDeclarations& got = run.modules[m];
      const testing::ReferenceModule& want = reference.modules[m];
      EXPECT_EQ(got.name, want.name) << main;
      EXPECT_EQ(got.declare_file, want.declare_file) << main;
      EXPECT_EQ(got.begins_with_bom, want.bom) << main << " " << want.name;
      ASSERT_EQ(got.sections.size(), want.sections.size()) << main << " " << want.name;
      for (std::size_t i = 0; i < got.sections.size(); ++i) {
        EXPECT_EQ(got.sections[i].path, want.sections[i].first) << main;
        EXPECT_EQ(got.sections[i].text, want.sections[i].second) << main << " " << want.name;
        EXPECT_TRUE(testing::PassesDeclareListCheck(got.sections[i].text));
        declare_lines += static_cast<std::size_t>(std::count(got.sections[i].text.begin(),
                                                             got.sections[i].text.end(), '\n')) +
                         1;
      }
      ++modules;
    }
  }
  EXPECT_GT(modules, 100u);
  EXPECT_GT(declare_lines, 1000u);  // the comparison is not one of empty lists
}

}  // namespace
}  // namespace quorvane
