// Large files shown in place: the lines must be those a read gives, also
// where the file is cut short while it is mapped.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/file_system.h"
#include "core/line_scan.h"
#include "core/procedure_scan.h"
#include "core/workspace.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/watched_disk.h"
#include "tests/temp_dir.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace quorvane {
namespace {

using testing::TempDir;
using testing::WatchedDisk;
using Lines = std::vector<std::string>;

Lines ReadLines(const std::string& path, FileSystem& files, std::size_t block,
                LineReader::Bytes bytes) {
  LineReader reader(block);
  EXPECT_TRUE(reader.Open(path, files, bytes));
  Lines lines;
  while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
  return lines;
}

Lines HoldingLines(const std::string& path, FileSystem& files, std::size_t block,
                   LineReader::Bytes bytes) {
  LineReader reader(block);
  EXPECT_TRUE(reader.Open(path, files, bytes));
  Lines lines;
  std::string line;
  while (NextLineHolding(reader, {"PROCEDURE", ""}, &line)) lines.push_back(line);
  return lines;
}

// Lines of every ending, CR LF pairs and lines that straddle the windows,
// a line longer than a window, NUL bytes, and no terminator at the end.
std::string MixedSource() {
  std::string bytes = "\xEF\xBB\xBFProcedure first()\r\n";
  for (int i = 0; i < 3000; ++i) {
    bytes +=
        (i % 5 == 0) ? "Procedure p" + std::to_string(i) + "(a.i)" : "x = " + std::to_string(i);
    bytes += (i % 4 == 0)   ? "\r\n"
             : (i % 4 == 1) ? "\r"
             : (i % 4 == 2) ? "\n"
                            : std::string(1, '\0');
  }
  bytes += std::string(70000, 'y') + " Procedure inside_a_long_line()\r\n";
  bytes += "Procedure last()\r";
  bytes += "\nProcedure no_end()";
  return bytes;
}

TEST(ShownInPlace, GivesTheLinesAReadGives) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows reads its files";
#endif
  TempDir dir;
  const std::string path = dir.Write("m.pb", MixedSource());
  for (std::size_t block : {1, 7, 64, 4096}) {
    SCOPED_TRACE(block);
    WatchedDisk disk;
    EXPECT_EQ(ReadLines(path, disk, block, LineReader::Bytes::kInPlace),
              ReadLines(path, disk, block, LineReader::Bytes::kByReading));
    EXPECT_EQ(HoldingLines(path, disk, block, LineReader::Bytes::kInPlace),
              HoldingLines(path, disk, block, LineReader::Bytes::kByReading));
    EXPECT_GT(disk.shows, 0);
  }
}

TEST(ShownInPlace, DetachKeepsTheRestWithoutTheFile) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows reads its files";
#endif
  TempDir dir;
  const std::string bytes = MixedSource();
  const std::string path = dir.Write("m.pb", bytes);
  const Lines all = ReadLines(path, DiskFileSystem(), 64, LineReader::Bytes::kByReading);
  WatchedDisk disk;
  LineReader reader(64);
  ASSERT_TRUE(reader.Open(path, disk));
  Lines lines;
  for (int i = 0; i < 500; ++i) lines.push_back(reader.ReadLine());
  reader.Detach();
  std::filesystem::remove(path);
  while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
  EXPECT_EQ(lines, all);
  EXPECT_FALSE(reader.changed());
  EXPECT_GT(disk.shows, 1);
}

#if !defined(_WIN32)
// Source lines of 40 bytes, each a procedure: a cut anywhere shows in the
// list as lines lost from its end.
std::string ProcedureLines(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    std::string line = "Procedure p" + std::to_string(i) + "()";
    line.resize(38, ' ');
    bytes += line + "\r\n";
  }
  return bytes;
}

std::string ListOf(const std::string& bytes, std::size_t block) {
  testing::MemoryFileSystem files;
  files.AddFile("/m.pb", bytes);
  Workspace workspace;
  workspace.files = &files;
  workspace.read_block_size = block;
  std::string lines;
  EXPECT_TRUE(ScanProcedures(workspace, "/m.pb", &lines));
  return lines;
}

// The file is cut short once its first window is shown, before a line of it
// is scanned: the system would stop the process at the first look behind
// the new end. The reader sees the file end instead, and the scanners read
// it again.
struct CutCase {
  const char* name;
  std::size_t cut_to;  // in bytes, with windows of 16 blocks of 4096 bytes
};

class FileCutWhileShown : public ::testing::TestWithParam<CutCase> {
 protected:
  // The main file, and the disk that cuts it short after its first show.
  std::string WriteCutFile(const std::string& bytes) {
    const std::string path = dir.Write("m.pb", bytes);
    disk.hook_at = 1;
    disk.hook = [this, path] { std::filesystem::resize_file(path, GetParam().cut_to); };
    return path;
  }
  Workspace CutWorkspace() {
    Workspace workspace;
    workspace.files = &disk;
    workspace.read_block_size = 4096;
    return workspace;
  }
  TempDir dir;
  WatchedDisk disk;
};

INSTANTIATE_TEST_SUITE_P(Cuts, FileCutWhileShown,
                         ::testing::Values(CutCase{"InTheFirstWindowsFirstPage", 1000},
                                           CutCase{"AtAPageEnd", 8 * 4096},
                                           CutCase{"InsideALine", 40 * 1000 + 17},
                                           CutCase{"InTheSecondWindow", 70000},
                                           CutCase{"ToNothing", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(FileCutWhileShown, ReaderSeesTheFileEnd) {
  const std::string bytes = ProcedureLines(10000);
  const std::string path = WriteCutFile(bytes);
  LineReader reader(4096);
  ASSERT_TRUE(reader.Open(path, disk));
  Lines lines;
  while (!reader.AtEnd()) {
    std::string line = reader.ReadLine();
    if (!line.empty()) lines.push_back(line);  // zero bytes end lines of their own
  }
  EXPECT_TRUE(reader.changed());
  // Every line is one of the file's, but for the last, which may be cut.
  const Lines all =
      ReadLines(dir.Write("full.pb", bytes), DiskFileSystem(), 4096, LineReader::Bytes::kByReading);
  ASSERT_LE(lines.size(), all.size());
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) ASSERT_EQ(lines[i], all[i]) << i;
  if (!lines.empty()) {
    EXPECT_EQ(all[lines.size() - 1].rfind(lines.back(), 0), 0u);
  }
}

TEST_P(FileCutWhileShown, ScanGivesTheListOfTheShorterFile) {
  const std::string bytes = ProcedureLines(10000);
  const std::string path = WriteCutFile(bytes);
  Workspace workspace = CutWorkspace();
  std::string lines;
  ASSERT_TRUE(ScanProcedures(workspace, path, &lines));
  EXPECT_EQ(lines, ListOf(bytes.substr(0, GetParam().cut_to), 4096));
  EXPECT_EQ(lines.find('\0'), std::string::npos);
}

// The same on a whole run, where the walk reads the main file, once with an
// include at its top, so that the main file's rest is copied into memory
// while the cut comes.
TEST_P(FileCutWhileShown, RunGivesTheListOfTheShorterFile) {
  for (const std::string top : {"", "IncludeFile \"b.pbi\"\r\n"}) {
    SCOPED_TRACE(top);
    TempDir dir;
    dir.Write("b.pbi", "Procedure b()\r\n");
    const std::string bytes = top + ProcedureLines(10000);
    const std::string path = dir.Write("m.pb", bytes);
    WatchedDisk disk;
    disk.hook_at = 1;
    disk.hook = [&] { std::filesystem::resize_file(path, GetParam().cut_to); };
    Workspace workspace;
    workspace.files = &disk;
    workspace.read_block_size = 4096;
    workspace.main_file = path;
    workspace.main_file_valid = true;
    std::optional<DeclarationRun> run = GenerateDeclarations(workspace);
    ASSERT_TRUE(run.has_value());
    ASSERT_FALSE(run->sections.empty());
    EXPECT_EQ(run->sections[0].text, ListOf(bytes.substr(0, GetParam().cut_to), 4096));
    EXPECT_GT(disk.shows, 0);
  }
}

// A bus error that is none of the guard's still ends the process: by the
// signal, or by the handler that was there before (a sanitizer's).
TEST(ShownInPlaceDeathTest, OtherBusErrorsStillStopTheProcess) {
  TempDir dir;
  const std::string bytes = ProcedureLines(10000);
  const std::string guarded = dir.Write("guarded.pb", bytes);
  const std::string other = dir.Write("other.pb", bytes);
  EXPECT_DEATH(
      {
        WatchedDisk disk;
        LineReader reader(4096);  // puts the guard in place
        if (!reader.Open(guarded, disk) || disk.shows == 0) _exit(3);
        const int fd = open(other.c_str(), O_RDONLY);
        auto* mapped = static_cast<volatile const char*>(
            mmap(nullptr, bytes.size(), PROT_READ, MAP_PRIVATE, fd, 0));
        if (ftruncate(open(other.c_str(), O_RDWR), 0) != 0) _exit(4);
        _exit(mapped[bytes.size() - 1]);  // 0 if the guard took it for one of its own
      },
      "");
}
#endif

}  // namespace
}  // namespace quorvane
