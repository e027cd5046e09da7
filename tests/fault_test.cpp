// Failures around the command-line tool, each starting from a declare file
// the user already has. Whatever happens, that file is replaced completely
// by the new list, or the run reports an error and leaves it as it was, or
// reports that it could not be written completely.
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
const std::string kOldDeclarations = "; the user's own declarations, longer than any new list here\r\n"
                                     "Declare Old1()\r\nDeclare Old2()\r\nDeclare Old3()\r\n";

// A literal's bytes, NUL bytes included.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

std::string Warning(const std::string& path) {
  return "ACHTUNG: Datei " + path + " konnte nicht gelesen werden!";
}

// What lies at a path, directories with all they hold, to tell whether a
// failed run left it as it was.
std::string Snapshot(const std::string& path) {
  std::error_code error;
  fs::file_status status = fs::symlink_status(path, error);
  if (!fs::exists(status)) return "nothing";
  if (fs::is_regular_file(status)) return "file:" + ReadFileBytes(path);
  if (!fs::is_directory(status)) return "other";
  std::vector<std::string> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(path))
    entries.push_back(entry.path().string() + "=" + Snapshot(entry.path().string()));
  std::sort(entries.begin(), entries.end());  // the system's order is its own
  std::string listing = "directory:";
  for (const std::string& entry : entries) listing += "\n" + entry;
  return listing;
}

// --- the declare file cannot be written, or the main file is wrong --------

enum class Guarantee { kLeftAsItWas, kReportedDamaged };

struct DeclareFault {
  const char* what;
  std::function<std::string(const TempDir&)> prepare;  // returns the declare file's path
  std::string main;                                    // relative to the directory
  std::uint64_t file_size_limit;
  std::string message;
  Guarantee guarantee;
};

TEST(DeclareFileFaults, ReportedAndNothingLost) {
  const std::string kNotOpened = "Ausgabedatei konnte nicht geöffnet werden!";
  const std::string kNotWritten = "Ausgabedatei konnte nicht geschrieben werden!";
  const std::string kInvalid = "Ungültige Datei angegeben!";
  auto existing = [](const TempDir& dir) { return dir.Write("declare.pbi", kOldDeclarations); };
  const DeclareFault faults[] = {
      {"the declare file is a directory",
       [](const TempDir& dir) {
         dir.Write("declare.pbi/notes.txt", "the user's notes");
         return dir.Path("declare.pbi");
       },
       "M.pb", 0, kNotOpened, Guarantee::kLeftAsItWas},
      {"the declare file lies in a missing directory",
       [](const TempDir& dir) { return dir.Path("no/such/declare.pbi"); }, "M.pb", 0, kNotOpened,
       Guarantee::kLeftAsItWas},
      {"the declare file lies below a file",
       [](const TempDir& dir) { return dir.Write("plain.txt", "text") + "/declare.pbi"; }, "M.pb", 0,
       kNotOpened, Guarantee::kLeftAsItWas},
      {"the declare file is named with a trailing separator",
       [](const TempDir& dir) { return dir.Write("declare.pbi", kOldDeclarations) + "/"; }, "M.pb",
       0, kNotOpened, Guarantee::kLeftAsItWas},
      {"the declare file is /dev/full", [](const TempDir&) { return std::string("/dev/full"); },
       "M.pb", 0, kNotWritten, Guarantee::kReportedDamaged},
      {"the disk fills up while the declare file is written", existing, "M.pb", 100, kNotWritten,
       Guarantee::kReportedDamaged},
      {"the main file is missing", existing, "missing.pb", 0, kInvalid, Guarantee::kLeftAsItWas},
      {"the main file is a directory", existing, "sub/", 0, kInvalid, Guarantee::kLeftAsItWas},
  };
  for (const DeclareFault& f : faults) {
    SCOPED_TRACE(f.what);
    TempDir dir;
    dir.Write("M.pb", "IncludeFile \"a.pbi\"\nProcedure Main()\n");
    dir.Write("a.pbi", "Procedure.s A(x.s = \"a:b\")\nProcedure B()\nProcedure C()\n");
    fs::create_directory(dir.Path("sub"));
    const std::string list = DeclarationList(
        {{"M.pb", {"Declare Main()"}}, {"a.pbi", {"Declare.s A(x.s = \"a:", "Declare B()", "Declare C()"}}});
    ASSERT_GT(list.size(), 100u);
    const std::string out = f.prepare(dir);
    // Everything in the directory: the declare file or what stands in its
    // place, the directories around it and the sources.
    const std::string before = Snapshot(dir.path());

    ToolResult run = RunTool({dir.Path(f.main), out}, {"", f.file_size_limit});
    std::string named = f.message == kInvalid ? dir.Path(f.main) : out;
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, kWritten);
    EXPECT_EQ(run.err, "Fehler: " + f.message + "\n<" + named + ">\n");
    if (f.guarantee == Guarantee::kLeftAsItWas) {
      EXPECT_EQ(Snapshot(dir.path()), before);
    } else if (out != "/dev/full") {
      // Damaged, and said so: what is there now is neither the old file nor
      // the whole new list, only its beginning.
      std::string now = ReadFileBytes(out);
      EXPECT_NE(now, kOldDeclarations);
      EXPECT_LT(now.size(), list.size());
      EXPECT_EQ(now, list.substr(0, now.size()));
    }
  }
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
  for (char c : dir.path()) if (c == '/') up += "../";
  dir.Write("M.pb", "IncludeFile \"pipe.pbi\"\nIncludeFile \"" + up + "dev/zero\"\nProcedure Main()\n");
  ToolResult run = RunTool({dir.Path("M.pb")});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, DeclarationList({{"M.pb", {"Declare Main()"}}, {"pipe.pbi", {}}, {"zero", {}}}));
  EXPECT_EQ(run.err, Warning(dir.Path("pipe.pbi")) + "\n" + Warning(dir.Path(up + "dev/zero")) + "\n");
}

// --- a main file named with a trailing separator ---------------------------

// The size query takes "M.pb/" for the file M.pb, so the main file is valid;
// opening it under that name fails, so the run lists it as unreadable, with
// an empty file name in its comment line. No error: the list replaces the
// declare file, and goes to standard output when there is none.
TEST(MainFileWithTrailingSeparator, ValidButUnreadable) {
  for (const char* separator : {"/", "\\"}) {
    SCOPED_TRACE(separator);
    TempDir dir;
    dir.Write("M.pb", "Procedure Main()\n");
    const std::string main = dir.Path("M.pb") + separator;
    const std::string list = DeclarationList({{"", {}}});
    const std::string warning = Warning(main) + "\n";

    std::string out = dir.Write("declare.pbi", kOldDeclarations);
    ToolResult run = RunTool({main, out});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, kWritten);
    EXPECT_EQ(run.err, warning);
    EXPECT_EQ(ReadFileBytes(out), list);

    run = RunTool({main});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, list);
    EXPECT_EQ(run.err, warning);
  }
}

// --- NUL bytes, lone CRs, byte-order marks and bytes above 127 everywhere ---

TEST(OddBytes, InSourcesNamesAndPaths) {
  TempDir dir;
  const std::string sub = "\xC4rger/";
  dir.Write(sub + "M.pb",
            Bytes("\xEF\xBB\xBFIncludeFile \"\xE4\xF6.pbi\"\r"  // the mark hides the keyword
                        "IncludeFile \"\xE4\xF6.pbi\"\r"
                        "IncludeFile \"nul\0.pbi\"\n"                 // NUL ends the line first
                        "Procedure A()\0Procedure B(t.s = \"\xFC\")\r\r\n"
                        "\xA0Procedure NoBreakSpace()\r"
                        " Procedure \xC9t\xE9()"));
  dir.Write(sub + "\xE4\xF6.pbi",
            Bytes("\xEF\xBB\xBFProcedure Hidden()\n"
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

  std::string out = dir.Write(sub + "d\xE9" "cl.pbi", kOldDeclarations);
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
