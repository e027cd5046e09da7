// Failures around the command-line tool: the tree changing under a run,
// full output, odd files and bytes. The declare file's own faults are in
// declare_file_fault_test.cpp.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/run_tool.h"
#include "tests/temp_dir.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;

const std::string kWritten = "Deklarationen erstellt!\n";
const std::string kOldDeclarations =
    "; the user's own declarations, longer than any new list here\r\n"
    "Declare Old1()\r\nDeclare Old2()\r\nDeclare Old3()\r\n";

// A literal's bytes, NUL bytes included.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

std::string Warning(const std::string& path) {
  return "ACHTUNG: Datei " + path + " konnte nicht gelesen werden!";
}

// The list on standard output: a full device is a failed run, and says so.
TEST(DeclareFileFaults, ListToAFullStandardOutputFails) {
  TempDir dir;
  dir.Write("M.pb", "Procedure Main()\n");
  ToolResult run = RunTool({dir.Path("M.pb")}, {"/dev/full", 0});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "Fehler: Ausgabedatei konnte nicht geschrieben werden!\n<Standardausgabe>\n");
}

// Only regular files are read: an include naming a pipe or a device that
// never ends (such as /dev/zero, reached through "..") is an unreadable file,
// and the run still ends.
TEST(DeclareFileFaults, PipesAndDevicesAreUnreadable) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.Path("pipe.pbi").c_str(), 0600), 0);
  std::string up;
  for (char c : dir.path())
    if (c == '/') up += "../";
  dir.Write("M.pb",
            "IncludeFile \"pipe.pbi\"\nIncludeFile \"" + up + "dev/zero\"\nProcedure Main()\n");
  ToolResult run = RunTool({dir.Path("M.pb")});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out,
            DeclarationList({{"M.pb", {"Declare Main()"}}, {"pipe.pbi", {}}, {"zero", {}}}));
  EXPECT_EQ(run.err,
            Warning(dir.Path("pipe.pbi")) + "\n" + Warning(dir.Path(up + "dev/zero")) + "\n");
}

// --- sources that exist but cannot be read ----------------------------------

// Whether reading the first bytes of path fails here (as /proc/self/mem
// does, where nothing is mapped at address 0): a read error the disk
// cannot be made to give on demand.
bool FirstReadFails(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  char byte;
  const bool failed = std::fread(&byte, 1, 1, file) != 1 && std::ferror(file);
  std::fclose(file);
  return failed;
}

// With a declare file, a listed file that exists and cannot be read fails
// the run, in either reading: the declare file keeps its old bytes, the
// message names every such file, exit code 1. Without one, the list and the
// warnings go out as before.
TEST(UnreadableSources, FailTheBatchRunInBothReadings) {
  TempDir dir;
  std::string up;
  for (char c : dir.path())
    if (c == '/') up += "../";
  ASSERT_EQ(mkfifo(dir.Path("pipe.pbi").c_str(), 0600), 0);
  dir.Write("locked.pbi", "Procedure Locked()\n");
  ASSERT_EQ(::chmod(dir.Path("locked.pbi").c_str(), 0), 0);
  const bool as_nobody =
      ::geteuid() == 0 && RunTool({"--version"}, {"", 0, kNobody}).exit_code == 0;
  const bool mem_fails = FirstReadFails("/proc/self/mem");
  struct Case {
    const char* what;
    std::string include;  // the file named, relative to the main file's directory
    bool run = true;
  };
  const Case cases[] = {
      {"a pipe", "pipe.pbi"},
      {"a file the user may not read", "locked.pbi", as_nobody || ::geteuid() != 0},
      {"a read error at the first read", up + "proc/self/mem", mem_fails},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.run) continue;
    for (const char* option : {"", "--compiler-rules"}) {
      SCOPED_TRACE(option);
      dir.Write("M.pb", "IncludeFile \"" + c.include +
                            "\"\nIncludeFile \"gone.pbi\"\n"
                            "Procedure Main()\n");
      const std::string out = dir.Write("d.pbi", kOldDeclarations);
      const std::string source = dir.Path(c.include);
      std::vector<std::string> arguments = {dir.Path("M.pb"), out};
      if (*option) arguments.insert(arguments.begin(), option);
      const ToolOptions user{"", 0, as_nobody ? kNobody : -1};
      if (as_nobody) {
        ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
        ASSERT_EQ(::chmod(out.c_str(), 0666), 0);
      }
      ToolResult run = RunTool(arguments, user);
      const std::string warnings = Warning(source) + "\n" + Warning(dir.Path("gone.pbi")) + "\n";
      EXPECT_EQ(run.exit_code, 1);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err,
                warnings + "Fehler: Quelldatei konnte nicht gelesen werden!\n<" + source + ">\n");
      EXPECT_EQ(ReadFileBytes(out), kOldDeclarations);

      arguments.pop_back();
      run = RunTool(arguments, user);
      EXPECT_EQ(run.exit_code, 0);
      EXPECT_EQ(run.err, warnings);
      // The compiler-rules reading's list holds its warnings too, each
      // naming its file as the list does.
      const std::string name = c.include.substr(c.include.rfind('/') + 1);
      std::vector<std::string> comments;
      if (*option)
        comments = {"; " + Warning(name), "; " + Warning("gone.pbi")};
      EXPECT_EQ(run.out, DeclarationList({{"M.pb", {"Declare Main()"}}, {name, {}}, {"gone.pbi", {}}},
                                         comments));
    }
  }
}

// No file can be opened under a name with a final separator, though the
// size query, which strips it, finds the file: such an include is a file
// that does not exist, warned, its section empty, and the list is written.
TEST(UnreadableSources, AnIncludeWithAFinalSeparatorIsAMissingFile) {
  TempDir dir;
  dir.Write("c.pbi", "Procedure C()\n");
  dir.Write("M.pb", "IncludeFile \"c.pbi/\"\nIncludeFile \"c.pbi\\\"\nProcedure Main()\n");
  struct Reading {
    const char* option;
    std::vector<std::string> warned;  // as each reading names the files
    std::vector<Section> sections;
    std::vector<std::string> comments = {};  // the list's own warning lines
  };
  const Reading readings[] = {
      // Names are compared byte for byte: two files, each with an empty name.
      {"", {dir.Path("c.pbi/"), dir.Path("c.pbi\\")}, {{"M.pb", {"Declare Main()"}}, {"", {}}, {"", {}}}},
      // The compiler takes both separators for one: one file, named in the
      // list as its comment line names it.
      {"--compiler-rules", {dir.Path("c.pbi/")}, {{"M.pb", {"Declare Main()"}}, {"", {}}},
       {"; " + Warning("")}},
  };
  for (const Reading& reading : readings) {
    SCOPED_TRACE(reading.option);
    std::string warnings;
    for (const std::string& path : reading.warned) warnings += Warning(path) + "\n";
    const std::string out = dir.Write("d.pbi", kOldDeclarations);
    std::vector<std::string> arguments = {dir.Path("M.pb"), out};
    if (*reading.option) arguments.insert(arguments.begin(), reading.option);
    ToolResult run = RunTool(arguments);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, warnings);
    EXPECT_EQ(run.out, kWritten);
    EXPECT_EQ(ReadFileBytes(out), DeclarationList(reading.sections, reading.comments));

    arguments.pop_back();
    run = RunTool(arguments);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, warnings);
    EXPECT_EQ(run.out, DeclarationList(reading.sections, reading.comments));
  }
}

// A main file that exists but cannot be read may name its declare file by a
// marker of its own, which the run cannot see: the tool must not print an
// empty list and exit 0 as if it had done what the IDE set it up for. It is
// an error on every road, in both readings; the marker's file is not made.
TEST(UnreadableSources, AMainFileThatCannotBeReadFailsEveryRoad) {
  if (::geteuid() != 0) GTEST_SKIP() << "root makes the file that nobody may read";
  if (RunTool({"--version"}, {"", 0, kNobody}).exit_code != 0)
    GTEST_SKIP() << "user " << kNobody << " cannot run " << QUORVANE_BINARY;
  TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  const std::string main =
      dir.Write("M.pb", "IncludeFile \"d.pbi\" ; %DECLAREFILE\nProcedure Main()\n");
  ASSERT_EQ(::chmod(main.c_str(), 0), 0);
  const std::string out = dir.Write("out.pbi", kOldDeclarations);
  ASSERT_EQ(::chmod(out.c_str(), 0666), 0);
  const std::string error =
      Warning(main) + "\nFehler: Quelldatei konnte nicht gelesen werden!\n<" + main + ">\n";
  for (const char* option : {"", "--compiler-rules"}) {
    for (bool second_argument : {false, true}) {
      SCOPED_TRACE(std::string(option) + (second_argument ? " with argument 2" : " alone"));
      std::vector<std::string> arguments = {main};
      if (second_argument) arguments.push_back(out);
      if (*option) arguments.insert(arguments.begin(), option);
      ToolResult run = RunTool(arguments, {"", 0, kNobody});
      EXPECT_EQ(run.exit_code, 1);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, error);
      EXPECT_FALSE(fs::exists(dir.Path("d.pbi")));
      EXPECT_EQ(ReadFileBytes(out), kOldDeclarations);
    }
  }
}

// Below the system's limit on open files a deep include chain is walked
// with the waiting files' rest in memory, in both readings; the limit is
// lower than the 64 files a walk would hold open otherwise.
TEST(UnreadableSources, ALowLimitOnOpenFilesReadsEveryFile) {
  for (int depth : {16, 200}) {
    SCOPED_TRACE(depth);
    TempDir dir;
    std::vector<Section> sections = {{"M.pb", {"Declare Main()"}}};
    dir.Write("M.pb", "IncludeFile \"i0.pbi\"\nProcedure Main()\n");
    auto name_of = [](int i) { return std::string("i").append(std::to_string(i)).append(".pbi"); };
    for (int i = 0; i < depth; ++i) {
      const std::string name = name_of(i);
      // The include stands first: each file waits for the next with its
      // procedure still to be read.
      std::string text = i + 1 < depth ? "IncludeFile \"" + name_of(i + 1) + "\"\n" : "";
      text += "Procedure P" + std::to_string(i) + "()\n";
      dir.Write(name, text);
      sections.push_back({name, {"Declare P" + std::to_string(i) + "()"}});
    }
    for (const char* option : {"", "--compiler-rules"}) {
      SCOPED_TRACE(option);
      const std::string out = dir.Write("d.pbi", kOldDeclarations);
      std::vector<std::string> arguments = {dir.Path("M.pb"), out};
      if (*option) arguments.insert(arguments.begin(), option);
      ToolOptions options;
      options.open_files_limit = 20;
      ToolResult run = RunTool(arguments, options);
      EXPECT_EQ(run.exit_code, 0);
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(run.out, kWritten);
      EXPECT_EQ(ReadFileBytes(out), DeclarationList(sections));
    }
  }
}

// A pipe whose reader has gone: the write fails and the run says so, in
// both readings, instead of ending by SIGPIPE without a word.
TEST(DeclareFileFaults, AListIntoAPipeWhoseReaderWentFails) {
  TempDir dir;
  dir.Write("M.pb", "Procedure Main()\n");
  for (const char* option : {"", "--compiler-rules"}) {
    SCOPED_TRACE(option);
    std::vector<std::string> arguments = {dir.Path("M.pb")};
    if (*option) arguments.insert(arguments.begin(), option);
    ToolOptions options;
    options.stdout_reader_gone = true;
    ToolResult run = RunTool(arguments, options);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "Fehler: Ausgabedatei konnte nicht geschrieben werden!\n<Standardausgabe>\n");
  }
}

// --- a main file named with a trailing separator ---------------------------

// The size query takes "M.pb/" for the file M.pb, so the main file is valid;
// opening it under that name fails, so the run lists it as unreadable. It
// exists, so a list without its Declare lines does not replace the declare
// file: that is an error, on standard output's road as well.
TEST(MainFileWithTrailingSeparator, ValidButUnreadable) {
  for (const char* separator : {"/", "\\"}) {
    SCOPED_TRACE(separator);
    TempDir dir;
    dir.Write("M.pb", "Procedure Main()\n");
    const std::string main = dir.Path("M.pb") + separator;
    const std::string warning = Warning(main) + "\n";

    std::string out = dir.Write("declare.pbi", kOldDeclarations);
    ToolResult run = RunTool({main, out});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              warning + "Fehler: Quelldatei konnte nicht gelesen werden!\n<" + main + ">\n");
    EXPECT_EQ(ReadFileBytes(out), kOldDeclarations);

    // It may name its declare file by its own marker: standard output's
    // road fails too.
    run = RunTool({main});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              warning + "Fehler: Quelldatei konnte nicht gelesen werden!\n<" + main + ">\n");
  }
}

// --- NUL bytes, lone CRs, byte-order marks and bytes above 127 everywhere ---

TEST(OddBytes, InSourcesNamesAndPaths) {
  TempDir dir;
  const std::string sub = "\xC4rger/";
  dir.Write(sub + "M.pb",
            Bytes("\xEF\xBB\xBFIncludeFile \"\xE4\xF6.pbi\"\r"  // the mark hides the keyword
                  "IncludeFile \"\xE4\xF6.pbi\"\r"
                  "IncludeFile \"nul\0.pbi\"\n"  // NUL ends the line first
                  "Procedure A()\0Procedure B(t.s = \"\xFC\")\r\r\n"
                  "\xA0Procedure NoBreakSpace()\r"
                  " Procedure \xC9t\xE9()"));
  dir.Write(sub + "\xE4\xF6.pbi", Bytes("\xEF\xBB\xBFProcedure Hidden()\n"
                                        "IncludeFile \"gone\xFF.pbi\"\n"
                                        "Procedure.\xFC Sh\xF6wn()\r"
                                        "\0\0\r\r"
                                        "PROCEDURE\xE4()"));
  const std::string list = DeclarationList({
      {"M.pb", {"Declare A()", "Declare B(t.s = \"\xFC\")", "Declare \xC9t\xE9()"}},
      {"\xE4\xF6.pbi", {"Declare.\xFC Sh\xF6wn()", "Declare\xE4()"}},
      {"gone\xFF.pbi", {}},
  });
  const std::string warning = Warning(dir.Path(sub + "gone\xFF.pbi")) + "\n";

  std::string out = dir.Write(sub +
                                  "d\xE9"
                                  "cl.pbi",
                              kOldDeclarations);
  ToolResult run = RunTool({dir.Path(sub + "M.pb"), out});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, kWritten);
  EXPECT_EQ(run.err, warning);
  EXPECT_EQ(ReadFileBytes(out), list);

  run = RunTool({dir.Path(sub + "M.pb")});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, list);
  EXPECT_EQ(run.err, warning);
}

}  // namespace
}  // namespace quorvane::testing
