// What the Win32 file calls add to the shared file tests: drive roots, the
// 260-character rule, sharing, and files that refuse to be re-created.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "core/files/raw_file.h"
#include "core/scan/line_reader.h"
#include "tests/temp_dir.h"

namespace quorvane {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;

std::string Backslashed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

TEST(FileSizeOfWin32, DriveRootsAndPatterns) {
  char windows_directory[MAX_PATH] = {};
  GetWindowsDirectoryA(windows_directory, MAX_PATH);
  const std::string drive(1, windows_directory[0]);
  EXPECT_EQ(FileSizeOf(drive + ":"), -2);
  EXPECT_EQ(FileSizeOf(drive + ":\\"), -2);
  EXPECT_EQ(FileSizeOf(drive + ":/"), -2);

  // A drive letter that names no drive.
  DWORD drives = GetLogicalDrives();
  char unused = 0;
  for (char letter = 'Z'; letter >= 'D'; --letter)
    if (!(drives & (1u << (letter - 'A')))) unused = letter;
  ASSERT_NE(unused, 0);
  EXPECT_EQ(FileSizeOf(std::string(1, unused) + ":\\"), -1);

  TempDir dir;
  std::string file = dir.Write("five.pb", "12345");
  EXPECT_EQ(FileSizeOf(Backslashed(file)), 5);
  EXPECT_EQ(FileSizeOf(Backslashed(file) + "\\\\"), 5);
  // A pattern would find some file, but names none.
  EXPECT_EQ(FileSizeOf(dir.Path("*.pb")), -1);
  EXPECT_EQ(FileSizeOf(dir.Path("fiv?.pb")), -1);
}

// Only the first 260 characters count: what follows them is not looked at.
TEST(FileSizeOfWin32, LooksAtTheFirst260Characters) {
  TempDir dir;
  std::string base = Backslashed(dir.path());
  ASSERT_LT(base.size(), 200u);
  std::string name(260 - base.size(), 'n');
  std::string path = dir.Write(name, "abc");
  ASSERT_EQ(Backslashed(path).size(), 260u);
  EXPECT_EQ(FileSizeOf(Backslashed(path)), 3);
  EXPECT_EQ(FileSizeOf(Backslashed(path) + ".and more"), 3);
  EXPECT_EQ(FileSizeOf(Backslashed(path).substr(0, 259)), -1);
}

// Others may read a file while it is read, but nobody may write it; and a
// file held open for writing is not read.
TEST(LineReaderWin32, SharesReadingOnly) {
  TempDir dir;
  std::string path = Backslashed(dir.Write("m.pb", "Procedure A()\n"));
  {
    LineReader reader;
    ASSERT_TRUE(reader.Open(path));
    HANDLE other_reader =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(other_reader, INVALID_HANDLE_VALUE);
    CloseHandle(other_reader);
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    // Nor can an editor's save put another file in its place meanwhile, or
    // take it away: what the run reads stays what it opened, which is why
    // it never asks for the file's stamp again.
    const std::string saved = Backslashed(dir.Write("m.pb.new", "Procedure B()\n"));
    EXPECT_FALSE(MoveFileExA(saved.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(MoveFileExA(path.c_str(), (path + ".old").c_str(), 0));
    EXPECT_FALSE(DeleteFileA(path.c_str()));
    EXPECT_TRUE(ReadingShutsOutWriters());
    EXPECT_EQ(reader.ReadLine(), "Procedure A()");
  }
  HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  LineReader reader;
  EXPECT_FALSE(reader.Open(path));
  CloseHandle(writer);
}

}  // namespace
}  // namespace quorvane
