// quorvane.exe started with a declare file: the file is written, boxes
// report what failed, the notice shows only once the file holds the list,
// and the exit code is 0 on every road.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/windows/pipe_server.h"
#include "tests/windows/worked_tree.h"

namespace quorvane::testing {
namespace {

const char kInvalid[] = "Ungültige Datei angegeben!\n<";
const char kNotOpened[] = "Ausgabedatei konnte nicht geöffnet werden!\n<";
const char kNotWritten[] = "Ausgabedatei konnte nicht geschrieben werden!\n<";
const char kNotAList[] = "Ausgabedatei ist keine Deklarationsdatei!\n<";
const char kOldList[] = "; the user's own list\r\nDeclare Old()";

// notices: 1 when the declare file holds the list, 0 after a "Fehler" box;
// second_line: the notice's line about the warnings the lists hold.
void ExpectBatchEnd(const ChildRun& run, int notices = 1, const std::string& second_line = "") {
  ASSERT_TRUE(run.started);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_FALSE(run.window_shown);
  EXPECT_EQ(run.notices, notices);
  if (notices == 0) return;
  EXPECT_EQ(run.notice_text, "Deklarationen erstellt!");
  EXPECT_EQ(run.notice_second_line, second_line);
  EXPECT_NE(run.notice_title.find("1.04 [30.04.2015]"), std::string::npos) << run.notice_title;
  EXPECT_NE(run.notice_title.find("2007 - 2015"), std::string::npos) << run.notice_title;
}

// Temporary files left in a directory (path with a trailing backslash).
std::vector<std::string> TemporaryFiles(const std::string& directory) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((directory + "*.quorvane-*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do names.push_back(found.cFileName);
  while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

FILETIME WriteTime(const std::string& path) {
  FILETIME time = {};
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) time = data.ftLastWriteTime;
  return time;
}

TEST(BatchRun, WorkedExampleByteForByte) {
  WorkedTree tree;
  std::string out = tree.root + "out.pbi";
  tree.dir.Write("out.pbi", std::string(5000, ';'));  // a longer list: no stale bytes
  ChildRun run = tree.Run(" \"" + tree.sources + "main.pb\" \"" + out + "\"");
  ExpectBatchEnd(run);
  EXPECT_TRUE(run.error_boxes.empty());
  EXPECT_EQ(ReadFileBytes(out), tree.expected);
}

TEST(BatchRun, MarkerNamesTheDeclareFile) {
  WorkedTree tree;
  ChildRun run = tree.Run(" \"" + tree.marked + "main.pb\"");
  ExpectBatchEnd(run);
  EXPECT_TRUE(run.error_boxes.empty());
  EXPECT_EQ(ReadFileBytes(tree.marked + "decl.pbi"), tree.expected);
}

TEST(BatchRun, SecondArgumentWinsOverTheMarker) {
  WorkedTree tree;
  std::string out = tree.root + "chosen.pbi";
  ChildRun run = tree.Run(" \"" + tree.marked + "main.pb\" \"" + out + "\"");
  ExpectBatchEnd(run);
  EXPECT_EQ(ReadFileBytes(out), tree.expected);
  EXPECT_FALSE(tree.Exists(tree.marked + "decl.pbi"));
}

// An invalid main file generates nothing; the user's declare file is kept
// rather than emptied.
TEST(BatchRun, InvalidMainFileRaisesItsBox) {
  WorkedTree tree;
  std::string kept = tree.root + "kept.pbi";
  tree.dir.Write("kept.pbi", "Declare Kept()");
  const std::string main_files[] = {tree.root + "missing.pb",
                                    tree.sources.substr(0, tree.sources.size() - 1)};
  for (const std::string& main : main_files) {
    SCOPED_TRACE(main);
    ChildRun run = tree.Run(" \"" + main + "\" \"" + kept + "\"");
    ExpectBatchEnd(run, 0);
    EXPECT_EQ(run.error_boxes, std::vector<std::string>{kInvalid + main + ">"});
    // The main window is hidden, so the box has no owner.
    EXPECT_FALSE(run.boxes_had_owner);
    EXPECT_TRUE(run.boxes_ok_only);
    EXPECT_TRUE(run.boxes_had_icon);
    // In front of the IDE that waits for the run, not behind it.
    EXPECT_TRUE(run.boxes_in_front);
    EXPECT_EQ(ReadFileBytes(kept), "Declare Kept()");
  }
}

TEST(BatchRun, UncreatableDeclareFileRaisesItsBox) {
  WorkedTree tree;
  std::string out = tree.root + "no such dir\\out.pbi";
  ChildRun run = tree.Run(" \"" + tree.sources + "main.pb\" \"" + out + "\"");
  ExpectBatchEnd(run, 0);
  EXPECT_EQ(run.error_boxes, std::vector<std::string>{kNotOpened + out + ">"});
  EXPECT_TRUE(run.boxes_ok_only);
  EXPECT_TRUE(run.boxes_had_icon);
  EXPECT_FALSE(tree.Exists(out));

  const std::string directory = tree.root + "marked";
  run = tree.Run(" \"" + tree.sources + "main.pb\" \"" + directory + "\"");
  ExpectBatchEnd(run, 0);
  EXPECT_EQ(run.error_boxes, std::vector<std::string>{kNotOpened + directory + ">"});
  EXPECT_EQ(TemporaryFiles(tree.root), std::vector<std::string>{});
}

// A listed source that exists but cannot be read fails the batch run: one
// box that names it, no notice, the declare file as it was. The read error
// here is a real one: nothing lies at address 0 of a process, so the first
// read of /proc/self/mem fails. It is the main file (Z: is the Unix root
// under Wine, and the temporary files lie on C:, from where no include
// name reaches Z:). A missing file stays a warning, as the worked example
// shows.
TEST(BatchRun, UnreadableSourceRaisesItsBox) {
  const std::string source = "Z:\\proc\\self\\mem";
  HANDLE probe = CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no /proc/self/mem to read";
  char byte;
  DWORD got = 0;
  const BOOL read = ReadFile(probe, &byte, 1, &got, nullptr);
  CloseHandle(probe);
  if (read) GTEST_SKIP() << "reading /proc/self/mem does not fail here";

  WorkedTree tree;
  const std::string out = tree.root + "out.pbi";
  tree.dir.Write("out.pbi", kOldList);
  for (const char* option : {"", " --compiler-rules"}) {
    SCOPED_TRACE(option);
    ChildRun run = tree.Run(option + std::string(" \"") + source + "\" \"" + out + "\"");
    ExpectBatchEnd(run, 0);
    EXPECT_EQ(run.error_boxes, std::vector<std::string>{
                                   "Quelldatei konnte nicht gelesen werden!\n<" + source + ">"});
    EXPECT_TRUE(run.boxes_ok_only);
    EXPECT_EQ(ReadFileBytes(out), kOldList);
    EXPECT_EQ(TemporaryFiles(tree.root), std::vector<std::string>{});
  }
}

// No file can be opened under a name with a final separator, though the
// size query, which strips it, finds the file: such an include is a file
// that does not exist, in both readings. The run writes the list, the file's
// section empty, and shows its notice.
TEST(BatchRun, AnIncludeWithAFinalSeparatorIsAMissingFile) {
  WorkedTree tree;
  tree.dir.Write("sep/c.pbi", "Procedure C()\r\n");
  tree.dir.Write("sep/main.pb",
                 "IncludeFile \"c.pbi\\\"\r\nIncludeFile \"c.pbi/\"\r\nProcedure Main()\r\n");
  const std::string directory = tree.root + "sep\\";
  const std::string out = directory + "out.pbi";
  struct Reading {
    const char* option;
    std::string sections;  // behind the main file's
    std::string warnings;  // the list's own lines of them, and the notice's
    std::string notice;
  };
  const Reading readings[] = {
      {"", "\r\n\r\n; --- \r\n\r\n; --- ", "", ""},  // two names, each without a file name
      // One file for the compiler, warned in the list by its name, empty.
      {" --compiler-rules", "\r\n\r\n; --- ",
       "\r\n; ACHTUNG: Datei  konnte nicht gelesen werden!",
       "1 Warnung als ACHTUNG-Zeile in out.pbi"},
  };
  for (const Reading& reading : readings) {
    SCOPED_TRACE(reading.option);
    tree.dir.Write("sep/out.pbi", kOldList);
    ChildRun run = tree.Run(reading.option + std::string(" \"") + directory + "main.pb\" \"" +
                            out + "\"");
    ExpectBatchEnd(run, 1, reading.notice);
    EXPECT_TRUE(run.error_boxes.empty());
    EXPECT_EQ(ReadFileBytes(out),
              "; --- Procedure declarations, generated by Quorvane 1.04 [30.04.2015] ---" +
                  reading.warnings + "\r\n\r\n; --- main.pb\r\nDeclare Main()" +
                  reading.sections);
  }
}

// A named pipe as the declare file, opened without waiting: with nobody
// serving it the run says it could not be opened; with a server the list
// goes to it, whole, and the pipe's one instance is not taken by a look at
// the path first.
TEST(BatchRun, NamedPipeAsTheDeclareFile) {
  WorkedTree tree;
  const std::string name = "\\\\.\\pipe\\quorvane-test-" + std::to_string(GetCurrentProcessId());
  const std::string arguments = " \"" + tree.sources + "main.pb\" \"" + name + "\"";
  ChildRun unserved = tree.Run(arguments);
  ExpectBatchEnd(unserved, 0);
  EXPECT_EQ(unserved.error_boxes, std::vector<std::string>{kNotOpened + name + ">"});

  PipeServer pipe(Wide(name));
  ASSERT_TRUE(pipe.serving());
  ChildRun served = tree.Run(arguments);
  const std::string got = pipe.Finish();
  ExpectBatchEnd(served);
  EXPECT_TRUE(served.error_boxes.empty());
  EXPECT_EQ(got, tree.expected);
}

// The IDE tool's arguments with the switch: --compiler-rules --pb-home
// "%HOME" "%FILE". Names are taken from the including file's directory and
// from the PureBasic directory; a module's procedure gets no Declare line.
TEST(BatchRun, CompilerRulesAsTheIdeStartsThem) {
  WorkedTree tree;
  tree.dir.Write("project/main.pb",
                 "XIncludeFile \"sub\\a.pbi\" : XIncludeFile #PB_Compiler_Home + \"lib.pbi\"\r\n"
                 "DeclareModule M : EndDeclareModule\r\n"
                 "Module M : Procedure Hidden() : EndProcedure : EndModule\r\n"
                 "XIncludeFile \"decl.pbi\" ; %DECLAREFILE\r\n");
  tree.dir.Write("project/sub/a.pbi", "XIncludeFile \"b.pbi\"\r\nProcedure.i A(x.i)\r\n");
  tree.dir.Write("project/sub/b.pbi", "Procedure B()");
  tree.dir.Write("PureBasic/lib.pbi", "ProcedureDLL Lib()");
  const std::string project = tree.root + "project\\";
  ChildRun run = tree.Run(" --compiler-rules --pb-home \"" + tree.root + "PureBasic\" \"" +
                          project + "main.pb\"");
  ExpectBatchEnd(run);
  EXPECT_TRUE(run.error_boxes.empty());
  EXPECT_EQ(ReadFileBytes(project + "decl.pbi"),
            "; --- Procedure declarations, generated by Quorvane 1.04 [30.04.2015] ---"
            "\r\n\r\n; --- main.pb\r\n\r\n; --- a.pbi\r\nDeclare.i A(x.i)"
            "\r\n\r\n; --- b.pbi\r\nDeclare B()\r\n\r\n; --- lib.pbi\r\nDeclareDLL Lib()");
}

// In the compiler-rules reading the IDE's user sees the run's warnings in
// the declare file, as comment lines after the header, and the notice says
// how many there are and where. Without line numbers, an edit elsewhere in
// the file leaves the declare file as it was.
TEST(BatchRun, CompilerRulesWarningsInTheDeclareFileAndTheNotice) {
  WorkedTree tree;
  const std::string rest =
      "CompilerIf #Unknown\r\n  #Log = 1\r\nCompilerEndIf\r\n"
      "XIncludeFile \"missing.pbi\"\r\nProcedure Main()\r\nEndProcedure\r\n";
  tree.dir.Write("warned/main.pb", "XIncludeFile \"declares.pbi\" ; %DECLAREFILE\r\n" + rest);
  const std::string project = tree.root + "warned\\";
  const std::string list =
      "; --- Procedure declarations, generated by Quorvane 1.04 [30.04.2015] ---\r\n"
      "; ACHTUNG: Bedingung nicht ausgewertet: main.pb: CompilerIf #Unknown\r\n"
      "; ACHTUNG: Datei missing.pbi konnte nicht gelesen werden!\r\n"
      "\r\n; --- main.pb\r\nDeclare Main()\r\n\r\n; --- missing.pbi";
  ChildRun run = tree.Run(" --compiler-rules \"" + project + "main.pb\"");
  ExpectBatchEnd(run, 1, "2 Warnungen als ACHTUNG-Zeilen in declares.pbi");
  EXPECT_TRUE(run.error_boxes.empty());
  EXPECT_EQ(ReadFileBytes(project + "declares.pbi"), list);

  const FILETIME written = WriteTime(project + "declares.pbi");
  tree.dir.Write("warned/main.pb",
                 "; a comment added above\r\nXIncludeFile \"declares.pbi\" ; %DECLAREFILE\r\n" + rest);
  run = tree.Run(" --compiler-rules \"" + project + "main.pb\"");
  EXPECT_EQ(run.notices, 1);
  EXPECT_EQ(ReadFileBytes(project + "declares.pbi"), list);
  const FILETIME after = WriteTime(project + "declares.pbi");
  EXPECT_EQ(CompareFileTime(&written, &after), 0);

  // The default reading's list and notice stay as they were.
  tree.dir.Write("warned/declares.pbi", "");
  run = tree.Run(" \"" + project + "main.pb\" \"" + project + "declares.pbi\"");
  ExpectBatchEnd(run);
  EXPECT_EQ(ReadFileBytes(project + "declares.pbi"),
            "; --- Procedure declarations, generated by Quorvane 1.04 [30.04.2015] ---"
            "\r\n\r\n; --- main.pb\r\nDeclare Main()");
}

// An option the program does not know is a usage error: a box that names
// it, nothing written, no window and no notice.
TEST(BatchRun, UnknownOptionRaisesItsBox) {
  WorkedTree tree;
  std::string out = tree.root + "out.pbi";
  ChildRun run = tree.Run(" --compiler-ruls \"" + tree.sources + "main.pb\" \"" + out + "\"");
  ExpectBatchEnd(run, 0);
  EXPECT_EQ(run.error_boxes,
            std::vector<std::string>{"Unbekannte Option angegeben!\n<--compiler-ruls>"});
  EXPECT_FALSE(tree.Exists(out));
}

// --help, /? and --version are answered in a box, wherever they stand among
// the options; nothing is read or written, no window shows. --pb-home
// without its directory says that it needs one.
TEST(BatchRun, UsageAndVersionInABox) {
  WorkedTree tree;
  const std::string out = tree.root + "out.pbi";
  const std::string main = " \"" + tree.sources + "main.pb\" \"" + out + "\"";
  for (const std::string& arguments :
       {std::string(" --help"), std::string(" /?"), " --compiler-rules --help" + main}) {
    SCOPED_TRACE(arguments);
    ChildRun run = tree.Run(arguments);
    ExpectBatchEnd(run, 0);
    EXPECT_TRUE(run.error_boxes.empty());
    ASSERT_EQ(run.information_boxes.size(), 1u);
    const std::string& usage = run.information_boxes[0];
    EXPECT_EQ(usage.rfind("Aufruf: quorvane.exe [OPTIONEN] [--] "
                          "[\"HAUPTDATEI\" [\"DEKLARATIONSDATEI\"]]\r\n",
                          0),
              0u)
        << usage;
    for (const char* option : {"\r\n--compiler-rules\t", "\r\n--pb-home VERZ\t",
                               "\r\n--help, -h, /?\t", "\r\n--version, -v\t"})
      EXPECT_NE(usage.find(option), std::string::npos) << option;
    // The command-line tool's own options are not the window's.
    EXPECT_EQ(usage.find("--check"), std::string::npos);
    EXPECT_EQ(usage.find("--quiet"), std::string::npos);
  }
  ChildRun run = tree.Run(" --version" + main);
  ExpectBatchEnd(run, 0);
  ASSERT_EQ(run.information_boxes.size(), 1u);
  EXPECT_EQ(run.information_boxes[0].rfind("Quorvane 1.04 [30.04.2015] (Commit ", 0), 0u)
      << run.information_boxes[0];

  run = tree.Run(" --compiler-rules --pb-home");
  ExpectBatchEnd(run, 0);
  EXPECT_EQ(run.error_boxes,
            std::vector<std::string>{"Option braucht ein Verzeichnis!\n<--pb-home>"});
  EXPECT_TRUE(run.boxes_in_front);
  EXPECT_FALSE(tree.Exists(out));
}

// The main file, a scanned source or any other text named as the declare
// file (the slip of "%FILE" "%FILE") is refused, not turned into a list.
TEST(BatchRun, WhatIsNoDeclareListIsLeftAlone) {
  WorkedTree tree;
  tree.dir.Write("notes.txt", "Notes about the project\r\n");
  for (const std::string& target :
       {tree.sources + "main.pb", tree.sources + "common.pbi", tree.root + "notes.txt"}) {
    SCOPED_TRACE(target);
    const std::string before = ReadFileBytes(target);
    ChildRun run = tree.Run(" \"" + tree.sources + "main.pb\" \"" + target + "\"");
    ExpectBatchEnd(run, 0);
    EXPECT_EQ(run.error_boxes, std::vector<std::string>{kNotAList + target + ">"});
    EXPECT_EQ(ReadFileBytes(target), before);
  }
  EXPECT_EQ(TemporaryFiles(tree.sources), std::vector<std::string>{});
  EXPECT_EQ(TemporaryFiles(tree.root), std::vector<std::string>{});
}

// The same list again: the file is not touched, so an editor that has it
// open sees no change; the run still counts as a success.
TEST(BatchRun, UnchangedListIsNotWrittenAgain) {
  WorkedTree tree;
  const std::string out = tree.root + "out.pbi";
  tree.dir.Write("out.pbi", tree.expected);
  HANDLE file = CreateFileA(out.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  FILETIME long_ago = {0x12345600, 0x01D00000};  // in 2014
  ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &long_ago));
  CloseHandle(file);
  ChildRun run = tree.Run(" \"" + tree.sources + "main.pb\" \"" + out + "\"");
  ExpectBatchEnd(run);
  EXPECT_TRUE(run.error_boxes.empty());
  EXPECT_EQ(ReadFileBytes(out), tree.expected);
  const FILETIME after = WriteTime(out);
  EXPECT_EQ(CompareFileTime(&long_ago, &after), 0);
}

// The new file takes the old one's place with its attributes.
TEST(BatchRun, ReplacedFileKeepsItsAttributes) {
  WorkedTree tree;
  const std::string out = tree.root + "out.pbi";
  tree.dir.Write("out.pbi", kOldList);
  ASSERT_TRUE(SetFileAttributesA(out.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  ChildRun run = tree.Run(" \"" + tree.sources + "main.pb\" \"" + out + "\"");
  ExpectBatchEnd(run);
  EXPECT_TRUE(run.error_boxes.empty());
  EXPECT_EQ(ReadFileBytes(out), tree.expected);
  EXPECT_TRUE(GetFileAttributesA(out.c_str()) & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(TemporaryFiles(tree.root), std::vector<std::string>{});
  SetFileAttributesA(out.c_str(), FILE_ATTRIBUTE_NORMAL);

  run = tree.Run(" \"" + tree.sources + "main.pb\" \"" + tree.root + "new.pbi\"");
  ExpectBatchEnd(run);
  EXPECT_EQ(ReadFileBytes(tree.root + "new.pbi"), tree.expected);
  EXPECT_FALSE(GetFileAttributesA((tree.root + "new.pbi").c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

// A declare file that is a symbolic link is replaced where the link points;
// the link stays a link.
TEST(BatchRun, LinkIsReplacedAtItsTarget) {
  WorkedTree tree;
  tree.dir.Write("real/out.pbi", kOldList);
  const std::string link = tree.root + "link.pbi";
  const std::string target = tree.root + "real\\out.pbi";
  // Wine 8 reports success without making the link.
  if (!CreateSymbolicLinkA(link.c_str(), target.c_str(), 0) ||
      GetFileAttributesA(link.c_str()) == INVALID_FILE_ATTRIBUTES)
    GTEST_SKIP() << "no symbolic link could be made here";
  ChildRun run = tree.Run(" \"" + tree.sources + "main.pb\" \"" + link + "\"");
  ExpectBatchEnd(run);
  EXPECT_TRUE(run.error_boxes.empty());
  EXPECT_EQ(ReadFileBytes(target), tree.expected);
  EXPECT_TRUE(GetFileAttributesA(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);
  EXPECT_EQ(TemporaryFiles(tree.root), std::vector<std::string>{});
  EXPECT_EQ(TemporaryFiles(tree.root + "real\\"), std::vector<std::string>{});
}

// Another program holds the declare file open, letting others read and
// write it but not delete or rename it: the new file cannot take its place,
// and the old one stays as it was.
TEST(BatchRun, RefusedReplacementKeepsTheOldFile) {
  WorkedTree tree;
  const std::string out = tree.root + "out.pbi";
  tree.dir.Write("out.pbi", kOldList);
  HANDLE holder = CreateFileA(out.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  ChildRun run = tree.Run(" \"" + tree.sources + "main.pb\" \"" + out + "\"");
  CloseHandle(holder);
  ExpectBatchEnd(run, 0);
  EXPECT_EQ(run.error_boxes, std::vector<std::string>{kNotWritten + out + ">"});
  EXPECT_EQ(ReadFileBytes(out), kOldList);
  EXPECT_EQ(TemporaryFiles(tree.root), std::vector<std::string>{});
}

// A device is written in place, never replaced.
TEST(BatchRun, DeviceIsWrittenInPlace) {
  WorkedTree tree;
  ChildRun run = tree.Run(" \"" + tree.sources + "main.pb\" NUL");
  ExpectBatchEnd(run);
  EXPECT_TRUE(run.error_boxes.empty());
}

// Two runs at once on the same declare file (an IDE starting the tool
// twice): each ends, and the file holds one whole list.
TEST(BatchRun, TwoRunsAtOnceLeaveOneWholeList) {
  WorkedTree tree;
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "Procedure Big" + std::to_string(i) + "()\r\n";
  tree.dir.Write("big/main.pb", big);
  const std::string out = tree.root + "out.pbi";
  tree.dir.Write("out.pbi", kOldList);
  ChildRun once = tree.Run(" \"" + tree.root + "big\\main.pb\" \"" + tree.root + "big.pbi\"");
  ASSERT_TRUE(once.ended);
  const std::string big_list = ReadFileBytes(tree.root + "big.pbi");
  ASSERT_GT(big_list.size(), 200000u);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ChildRun small_run, big_run;
    std::thread small(
        [&] { small_run = tree.Run(" \"" + tree.sources + "main.pb\" \"" + out + "\""); });
    std::thread large(
        [&] { big_run = tree.Run(" \"" + tree.root + "big\\main.pb\" \"" + out + "\""); });
    small.join();
    large.join();
    EXPECT_TRUE(small_run.ended);
    EXPECT_TRUE(big_run.ended);
    EXPECT_EQ(small_run.exit_code, 0u);
    EXPECT_EQ(big_run.exit_code, 0u);
    EXPECT_TRUE(small_run.error_boxes.empty()) << ::testing::PrintToString(small_run.error_boxes);
    EXPECT_TRUE(big_run.error_boxes.empty()) << ::testing::PrintToString(big_run.error_boxes);
    const std::string now = ReadFileBytes(out);
    EXPECT_TRUE(now == tree.expected || now == big_list) << now.size() << " bytes";
    EXPECT_EQ(TemporaryFiles(tree.root), std::vector<std::string>{});
  }
}

// Wine keeps the read-only attribute as missing write permission, which
// does not stop root; Windows refuses everyone. Only where the system
// refuses a plain write is there a refusal to test.
TEST(BatchRun, ReadOnlyFileIsRefused) {
  WorkedTree tree;
  const std::string out = tree.root + "out.pbi";
  tree.dir.Write("out.pbi", kOldList);
  ASSERT_TRUE(SetFileAttributesA(out.c_str(), FILE_ATTRIBUTE_READONLY));
  HANDLE probe = CreateFileA(out.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    SetFileAttributesA(out.c_str(), FILE_ATTRIBUTE_NORMAL);
    GTEST_SKIP() << "this system lets the test write a read-only file (Wine as root)";
  }
  ChildRun run = tree.Run(" \"" + tree.sources + "main.pb\" \"" + out + "\"");
  SetFileAttributesA(out.c_str(), FILE_ATTRIBUTE_NORMAL);
  ExpectBatchEnd(run, 0);
  EXPECT_EQ(run.error_boxes, std::vector<std::string>{kNotOpened + out + ">"});
  EXPECT_EQ(ReadFileBytes(out), kOldList);
  EXPECT_EQ(TemporaryFiles(tree.root), std::vector<std::string>{});
}

// The texts are Windows-1252 bytes, as a Western system shows them.
TEST(BatchRun, BoxTextsAreInTheAnsiCodePage) {
  EXPECT_NE(std::string(kInvalid).find("Ung\xFCltige"), std::string::npos);
  EXPECT_NE(std::string(kNotOpened)
                .find("ge\xF6"
                      "ffnet"),
            std::string::npos);
  EXPECT_EQ(std::string(kNotOpened).find('\xC3'), std::string::npos);  // no UTF-8 left
}

}  // namespace
}  // namespace quorvane::testing
