// The declare file through the command-line tool, starting each time from a
// declare file the user already has: a run that ends by itself leaves it
// holding either its old bytes or the whole new list, says which, and leaves
// no temporary file; a run that is killed leaves the old list or the new one.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/run_tool.h"
#include "tests/temp_dir.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;

const std::string kWritten = "Deklarationen erstellt!\n";
const std::string kUnchanged = "Deklarationen unverändert!\n";
const std::string kNotOpened = "Ausgabedatei konnte nicht geöffnet werden!";
const std::string kNotWritten = "Ausgabedatei konnte nicht geschrieben werden!";
const std::string kNotAList = "Ausgabedatei ist keine Deklarationsdatei!";
const std::string kInvalid = "Ungültige Datei angegeben!";
const std::string kOldList =
    "; the user's own declarations, longer than any new list here\r\n"
    "Declare Old1()\r\nDeclare Old2()\r\nDeclare Old3()\r\n";

struct Entry {
  std::string kind;  // "file", "directory", "link", "other"
  unsigned mode = 0;
  std::string bytes;  // a file's content, a link's target
  fs::file_time_type time;
  bool operator==(const Entry&) const = default;
};

// Everything below root, by path relative to it: a file left behind, a
// changed byte, mode or time all show.
std::map<std::string, Entry> Snapshot(const std::string& root) {
  std::map<std::string, Entry> entries;
  for (const fs::directory_entry& item : fs::recursive_directory_iterator(root)) {
    const std::string path = item.path().string();
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) continue;
    Entry entry;
    entry.mode = info.st_mode & 07777;
    // A directory's time tells of a temporary file made and removed; only
    // what is left counts.
    if (S_ISREG(info.st_mode)) entry.time = fs::last_write_time(path);
    if (S_ISLNK(info.st_mode)) {
      entry.kind = "link";
      entry.bytes = fs::read_symlink(path).string();
    } else if (S_ISREG(info.st_mode)) {
      entry.kind = "file";
      entry.bytes = ReadFileBytes(path);
    } else {
      entry.kind = S_ISDIR(info.st_mode) ? "directory" : "other";
    }
    entries[item.path().lexically_relative(root).string()] = entry;
  }
  return entries;
}

std::string Describe(const std::map<std::string, Entry>& entries) {
  std::string text;
  for (const auto& [path, entry] : entries) {
    char mode[16];
    std::snprintf(mode, sizeof mode, "%04o", entry.mode);
    text += path + " " + entry.kind + " " + mode + " " + std::to_string(entry.bytes.size()) +
            " bytes\n";
  }
  return text;
}

// A project: the main file, an included source, a text, and the declare
// file holding an older list. Paths are relative to the test's directory.
struct Project {
  Project() {
    dir.Write("p/M.pb", "IncludeFile \"a.pbi\"\nProcedure Main()\n");
    dir.Write("p/a.pbi", "Procedure.s A(x.s = \"a:b\")\nProcedure B()\nProcedure C()\n");
    dir.Write("p/notes.txt", "Notes about the project\n");
    dir.Write("p/d.pbi", kOldList);
  }
  void Chmod(const std::string& name, unsigned mode) const {
    ASSERT_EQ(::chmod(dir.Path(name).c_str(), mode), 0) << name;
  }
  TempDir dir;
};

const std::string& NewList() {
  static const std::string list =
      DeclarationList({{"M.pb", {"Declare Main()"}},
                       {"a.pbi", {"Declare.s A(x.s = \"a:", "Declare B()", "Declare C()"}}});
  return list;
}

struct FaultCase {
  const char* what;
  std::function<std::string(Project&)> prepare;  // returns argument 2, the declare file
  std::string message;     // the "Fehler" message; empty for a run that succeeds
  std::string holds_list;  // the file that holds the new list after a success
  int mode_after = -1;     // its permission bits then; -1: as before
  std::uint64_t file_size_limit = 0;
  std::string main = "p/M.pb";
};
// Fields left out of a case take these values.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

unsigned PlainCreateMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// What --check says of a case, from its exit code and standard error.
enum class Checked { kCurrent, kStale, kRefused };

// Each case is checked first (--check, behind the files), which must leave
// every byte, mode and time as it was, and foretell the run: a file it finds
// current the run leaves unchanged, one it refuses the run refuses with the
// same message, and one it finds stale the run writes, or fails at what only
// a write finds out (a full disk, a directory that takes no new file, a
// pipe with no reader).
void RunCase(const FaultCase& c, int user) {
  SCOPED_TRACE(c.what);
  Project project;
  const std::string declare_file = c.prepare(project);
  const auto before = Snapshot(project.dir.path());
  const std::string main = project.dir.Path(c.main);
  // (No file size limit: it would cut the check's own report, which the
  // tool captures into a file.)
  const ToolResult check = RunTool({main, declare_file, "--check"}, {"", 0, user});
  EXPECT_TRUE(Snapshot(project.dir.path()) == before) << Describe(Snapshot(project.dir.path()));
  Checked checked = Checked::kRefused;
  const std::string stale = "Fehler: Deklarationsdatei nicht aktuell!\n<" + declare_file + ">\n";
  if (check.exit_code == 0) {
    checked = Checked::kCurrent;
    EXPECT_EQ(check.out, "Deklarationen aktuell!\n");
    EXPECT_EQ(check.err, "");
  } else {
    EXPECT_EQ(check.exit_code, 1) << check.err;
    EXPECT_EQ(check.out, "");
    if (check.err.rfind(stale, 0) == 0) {
      checked = Checked::kStale;
      EXPECT_EQ(check.err.find("--- " + declare_file + "\n+++ " + declare_file + "\n@@ -"),
                stale.size())
          << check.err;
    }
  }
  const auto entry =
      before.find(fs::path(declare_file).lexically_relative(project.dir.path()).string());
  const bool held_list =
      entry != before.end() && entry->second.kind == "file" && entry->second.bytes == NewList();
  EXPECT_EQ(checked == Checked::kCurrent, held_list && c.main == "p/M.pb") << check.err;

  ToolResult run = RunTool({main, declare_file}, {"", c.file_size_limit, user});
  if (checked == Checked::kRefused) {
    EXPECT_EQ(run.err, check.err);
  }
  if (checked == Checked::kStale && run.exit_code != 0) {
    EXPECT_TRUE(c.message == kNotWritten || c.message == kNotOpened) << c.message;
  }

  auto expected = before;
  if (c.message.empty()) {
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, checked == Checked::kCurrent ? kUnchanged : kWritten);
    EXPECT_EQ(run.err, "");
    if (!c.holds_list.empty()) {
      Entry& entry = expected[c.holds_list];
      if (entry.kind.empty()) entry.kind = "file";
      entry.bytes = NewList();
      if (c.mode_after >= 0) entry.mode = static_cast<unsigned>(c.mode_after);
      entry.time = fs::last_write_time(project.dir.Path(c.holds_list));  // checked below
      EXPECT_NE(before.count(c.holds_list) ? before.at(c.holds_list).time : fs::file_time_type(),
                entry.time);
    }
  } else {
    const std::string named = c.message == kInvalid ? project.dir.Path(c.main) : declare_file;
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");  // no notice after an error
    EXPECT_EQ(run.err, "Fehler: " + c.message + "\n<" + named + ">\n");
  }
  const auto after = Snapshot(project.dir.path());
  EXPECT_TRUE(after == expected) << "expected:\n"
                                 << Describe(expected) << "found:\n"
                                 << Describe(after);
}

TEST(DeclareFileFaults, EachLeavesTheOldFileOrTheWholeNewList) {
  auto in_project = [](const char* name) {
    return [name](Project& p) { return p.dir.Path(name); };
  };
  const auto declare = in_project("p/d.pbi");
  const FaultCase cases[] = {
      {"a list that changed replaces the old one", declare, "", "p/d.pbi"},
      {"the old file's permission bits are kept",
       [](Project& p) {
         p.Chmod("p/d.pbi", 0604);
         return p.dir.Path("p/d.pbi");
       },
       "", "p/d.pbi", 0604},
      {"a new declare file gets the mode of a plain create", in_project("p/new.pbi"), "",
       "p/new.pbi", static_cast<int>(PlainCreateMode())},
      {"the list is unchanged: neither bytes nor time change",
       [](Project& p) {
         p.dir.Write("p/d.pbi", NewList());
         fs::last_write_time(p.dir.Path("p/d.pbi"),
                             fs::file_time_type::clock::now() - std::chrono::hours(48));
         return p.dir.Path("p/d.pbi");
       },
       "", ""},
      {"a hand-written declare file is replaced",
       [](Project& p) {
         return p.dir.Write(
             "p/d.pbi",
             "\xEF\xBB\xBF; mine\n\n  declare.s A(x.s)\nCompilerIf #True\n\tDeclareDLL B()\n"
             "CompilerEndIf ; end\n   \n");
       },
       "", "p/d.pbi"},
      {"a symbolic link is replaced at its target and stays a link",
       [](Project& p) {
         p.dir.Write("elsewhere/d.pbi", kOldList);
         fs::create_symlink("../elsewhere/d.pbi", p.dir.Path("p/link.pbi"));
         return p.dir.Path("p/link.pbi");
       },
       "", "elsewhere/d.pbi"},
      {"/dev/null is written in place", [](Project&) { return std::string("/dev/null"); }, "", ""},
      {"a hard link is replaced by a new file; its other name keeps the old list",
       [](Project& p) {
         fs::create_hard_link(p.dir.Path("p/d.pbi"), p.dir.Path("p/other.pbi"));
         return p.dir.Path("p/d.pbi");
       },
       "", "p/d.pbi"},
      {"a pipe that nobody reads is not opened",
       [](Project& p) {
         EXPECT_EQ(::mkfifo(p.dir.Path("p/pipe.pbi").c_str(), 0600), 0);
         return p.dir.Path("p/pipe.pbi");
       },
       kNotOpened},
      {"the disk fills up in the middle of the list", declare, kNotWritten, "", -1, 100},
      {"/dev/full is written in place and fails", [](Project&) { return std::string("/dev/full"); },
       kNotWritten},
      {"the declare file is a directory",
       [](Project& p) {
         p.dir.Write("p/d.pbi.dir/notes.txt", "the user's notes");
         return p.dir.Path("p/d.pbi.dir");
       },
       kNotOpened},
      {"the declare file lies in a missing directory", in_project("p/no/such/d.pbi"), kNotOpened},
      {"the declare file lies below a file", in_project("p/notes.txt/d.pbi"), kNotOpened},
      {"the declare file is named with a trailing separator", in_project("p/d.pbi/"), kNotOpened},
      {"the main file as the declare file", in_project("p/M.pb"), kNotAList},
      {"a scanned source as the declare file", in_project("p/a.pbi"), kNotAList},
      {"an unrelated text as the declare file", in_project("p/notes.txt"), kNotAList},
      {"the main file is missing", declare, kInvalid, "", -1, 0, "p/missing.pb"},
      {"the main file is a directory", declare, kInvalid, "", -1, 0, "p/"},
  };
  for (const FaultCase& c : cases) RunCase(c, -1);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// A pipe with a reader gets the list, the whole of it; the run does not wait
// for the reader to take it.
TEST(DeclareFileFaults, APipeWithAReaderGetsTheList) {
  Project project;
  const std::string pipe = project.dir.Path("p/pipe.pbi");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ToolResult run = RunTool({project.dir.Path("p/M.pb"), pipe});
  std::string got;
  char buffer[4096];
  for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
    got.append(buffer, static_cast<std::size_t>(n));
  ::close(reader);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, kWritten);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(got, NewList());
}

// Refusals for lack of rights need a user other than root, who may write
// any file and rename over anything.
TEST(DeclareFileFaults, WithoutTheRightsTheFileIsKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs the tool as another user, which only root may do";
  if (RunTool({"--version"}, {"", 0, kNobody}).exit_code != 0)
    GTEST_SKIP() << "user " << kNobody << " cannot run " << QUORVANE_BINARY;
  const FaultCase cases[] = {
      {"a read-only file in a directory that would let a rename replace it",
       [](Project& p) {
         p.Chmod("p", 0777);
         p.Chmod("p/d.pbi", 0444);
         return p.dir.Path("p/d.pbi");
       },
       kNotOpened},
      {"a writable file in a directory that takes no new file",
       [](Project& p) {
         p.Chmod("p", 0755);
         p.Chmod("p/d.pbi", 0666);
         return p.dir.Path("p/d.pbi");
       },
       kNotOpened},
      {"the rename is refused: another user's file in a sticky directory",
       [](Project& p) {
         p.Chmod("p", 01777);
         p.Chmod("p/d.pbi", 0666);
         return p.dir.Path("p/d.pbi");
       },
       kNotWritten},
      {"a writable file in a writable directory is replaced",
       [](Project& p) {
         p.Chmod("p", 0777);
         p.Chmod("p/d.pbi", 0666);
         return p.dir.Path("p/d.pbi");
       },
       "", "p/d.pbi"},
  };
  for (const FaultCase& c : cases) RunCase(c, kNobody);
}

// --- runs that overlap or are cut short -----------------------------------

// A main file whose list is tens of megabytes, so that writing it takes long
// enough to be caught in the middle.
std::string LargeSource(const std::string& name, int procedures) {
  std::string text;
  text.reserve(static_cast<std::size_t>(procedures) * 32);
  for (int i = 0; i < procedures; ++i) text += "Procedure " + name + std::to_string(i) + "(x.i)\n";
  return text;
}

std::vector<std::string> TemporaryFiles(const std::string& directory) {
  std::vector<std::string> found;
  for (const fs::directory_entry& item : fs::directory_iterator(directory)) {
    const std::string name = item.path().filename().string();
    if (name.find(".quorvane-") != std::string::npos) found.push_back(name);
  }
  return found;
}

// Sets the time of path's last change a minute back.
void MakeOld(const std::string& path) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(1));
}

// A run on main and out, stopped while its temporary file is there and has
// bytes in it: in the middle of its write. The write is short and a busy
// machine may not let the poll in while it lasts, so a run that ends before
// it can be stopped so is started again, until one is caught.
struct StoppedRun {
  StartedTool tool;
  std::string temporary;  // its name in the directory
};
bool StopWhileWriting(const std::string& directory, const std::vector<std::string>& arguments,
                      StoppedRun* stopped) {
  const std::vector<std::string> before = TemporaryFiles(directory);
  for (int attempt = 0; attempt < 200; ++attempt) {
    StartedTool tool = StartTool(arguments);
    std::string seen;
    siginfo_t ended{};
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (seen.empty() && std::chrono::steady_clock::now() < give_up) {
      for (const std::string& name : TemporaryFiles(directory)) {
        std::error_code error;
        if (std::find(before.begin(), before.end(), name) == before.end() &&
            fs::file_size(directory + name, error) > 0 && !error)
          seen = name;
      }
      ended.si_pid = 0;
      if (::waitid(P_PID, static_cast<id_t>(tool.pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
          ended.si_pid != 0)
        break;
      if (seen.empty()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!seen.empty()) {
      ::kill(tool.pid, SIGSTOP);
      int status = 0;
      ::waitpid(tool.pid, &status, WUNTRACED);
      if (WIFSTOPPED(status) && fs::exists(directory + seen)) {
        *stopped = {tool, seen};
        return true;
      }
      ::kill(tool.pid, SIGCONT);
    }
    FinishTool(tool);
  }
  return false;
}

// A run killed in the middle of its write leaves its temporary file; the
// next run removes it, but not the one of a run that is writing meanwhile,
// though both look equally old: only the run's hold on its own tells them
// apart. That run then ends with its whole list.
TEST(DeclareFileRuns, AKilledRunsTemporaryGoesARunningOnesStays) {
  TempDir dir;
  dir.Write("M.pb", LargeSource("P", 500000));
  dir.Write("S.pb", "Procedure Small()\n");
  ASSERT_EQ(RunTool({dir.Path("M.pb"), dir.Path("whole.pbi")}).exit_code, 0);
  const std::string large_list = ReadFileBytes(dir.Path("whole.pbi"));
  fs::remove(dir.Path("whole.pbi"));
  const std::string out = dir.Write("d.pbi", kOldList);
  const std::vector<std::string> large = {dir.Path("M.pb"), out};

  StoppedRun killed;
  ASSERT_TRUE(StopWhileWriting(dir.path(), large, &killed)) << "no run was caught writing";
  ::kill(killed.tool.pid, SIGKILL);
  EXPECT_EQ(FinishTool(killed.tool).exit_code, -1);
  ASSERT_EQ(TemporaryFiles(dir.path()), std::vector<std::string>{killed.temporary});

  StoppedRun running;
  ASSERT_TRUE(StopWhileWriting(dir.path(), large, &running)) << "no run was caught writing";
  MakeOld(dir.Path(killed.temporary));
  MakeOld(dir.Path(running.temporary));

  ToolResult next = RunTool({dir.Path("S.pb"), out});
  EXPECT_EQ(next.exit_code, 0);
  EXPECT_EQ(next.out, kWritten);
  EXPECT_EQ(ReadFileBytes(out), DeclarationList({{"S.pb", {"Declare Small()"}}}));
  EXPECT_EQ(TemporaryFiles(dir.path()), std::vector<std::string>{running.temporary});

  ::kill(running.tool.pid, SIGCONT);
  ToolResult resumed = FinishTool(running.tool);
  EXPECT_EQ(resumed.exit_code, 0);
  EXPECT_EQ(resumed.out, kWritten);
  EXPECT_TRUE(SameBytes(ReadFileBytes(out), large_list));
  EXPECT_EQ(TemporaryFiles(dir.path()), std::vector<std::string>{});
}

// The disk itself fills up: a good declare file on a nearly full 64 KB file
// system, and a new list that does not fit.
TEST(DeclareFileFaults, FullDiskKeepsTheOldList) {
  TempDir dir;
  const std::string disk = dir.Path("disk/");
  fs::create_directory(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "no small file system can be mounted here: " << std::strerror(errno);
  struct Unmount {
    std::string path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{disk};
  dir.Write("M.pb", LargeSource("P", 5000));
  const std::string out = dir.Write("disk/declares.pbi", kOldList);
  ToolResult run = RunTool({dir.Path("M.pb"), out});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "Fehler: " + kNotWritten + "\n<" + out + ">\n");
  EXPECT_EQ(ReadFileBytes(out), kOldList);
  EXPECT_EQ(TemporaryFiles(disk), std::vector<std::string>{});
}

TEST(DeclareFileRuns, KilledWhileWritingLeavesTheOldOrTheNewList) {
  TempDir dir;
  dir.Write("M.pb", LargeSource("P", 1500000));
  const std::string out = dir.Write("d.pbi", kOldList);
  ToolResult whole = RunTool({dir.Path("M.pb"), dir.Path("whole.pbi")});
  ASSERT_EQ(whole.exit_code, 0);
  const std::string new_list = ReadFileBytes(dir.Path("whole.pbi"));
  fs::remove(dir.Path("whole.pbi"));

  int cut_short = 0;
  for (int delay_ms : {0, 3, 15}) {
    SCOPED_TRACE(delay_ms);
    dir.Write("d.pbi", kOldList);
    for (const std::string& name : TemporaryFiles(dir.path())) fs::remove(dir.Path(name));
    StartedTool tool = StartTool({dir.Path("M.pb"), out});
    bool seen = false;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!seen && std::chrono::steady_clock::now() < give_up) {
      seen = !TemporaryFiles(dir.path()).empty();
      if (!seen) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    ::kill(tool.pid, SIGKILL);
    ToolResult killed = FinishTool(tool);
    ASSERT_TRUE(seen) << "the temporary file never showed";
    const std::string now = ReadFileBytes(out);
    EXPECT_TRUE(now == kOldList || now == new_list) << now.size() << " bytes";
    if (killed.exit_code == -1) {
      ++cut_short;
      // Killed outright, it may leave its temporary file; once that has not
      // changed for a while, the next run removes it.
      for (const std::string& name : TemporaryFiles(dir.path())) MakeOld(dir.Path(name));
      ToolResult next = RunTool({dir.Path("M.pb"), out});
      EXPECT_EQ(next.exit_code, 0);
      // Killed after its rename, the run had put the list in place already.
      EXPECT_EQ(next.out, now == new_list ? kUnchanged : kWritten);
      EXPECT_TRUE(ReadFileBytes(out) == new_list);
      EXPECT_EQ(TemporaryFiles(dir.path()), std::vector<std::string>{});
    }
  }
  EXPECT_GT(cut_short, 0) << "every run ended before the kill";
}

TEST(DeclareFileRuns, TwoRunsAtOnceEachEndWithOneWholeList) {
  TempDir dir;
  dir.Write("A.pb", LargeSource("A", 400000));
  dir.Write("B.pb", LargeSource("B", 300000));
  std::string lists[2];
  for (int i = 0; i < 2; ++i) {
    const std::string main = dir.Path(i == 0 ? "A.pb" : "B.pb");
    ASSERT_EQ(RunTool({main, dir.Path("one.pbi")}).exit_code, 0);
    lists[i] = ReadFileBytes(dir.Path("one.pbi"));
    fs::remove(dir.Path("one.pbi"));
  }
  const std::string out = dir.Write("d.pbi", kOldList);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    StartedTool a = StartTool({dir.Path("A.pb"), out});
    StartedTool b = StartTool({dir.Path("B.pb"), out});
    ToolResult ran_a = FinishTool(a);
    ToolResult ran_b = FinishTool(b);
    EXPECT_EQ(ran_a.exit_code, 0) << ran_a.err;
    EXPECT_EQ(ran_b.exit_code, 0) << ran_b.err;
    // The second run may find the list the first one wrote.
    EXPECT_TRUE(ran_a.out == kWritten || ran_a.out == kUnchanged) << ran_a.out;
    EXPECT_TRUE(ran_b.out == kWritten || ran_b.out == kUnchanged) << ran_b.out;
    const std::string now = ReadFileBytes(out);
    EXPECT_TRUE(now == lists[0] || now == lists[1]) << now.size() << " bytes";
    EXPECT_EQ(TemporaryFiles(dir.path()), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace quorvane::testing
