#include "core/files/file_system.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/files/raw_file.h"
#include "tests/support/memory_file_system.h"
#include "tests/temp_dir.h"

namespace quorvane {
namespace {

// Everything a source gives until it stops, and how it stopped.
ReadStatus Drain(ByteSource& source, std::size_t block, std::string* bytes) {
  std::string buffer(block, '\0');
  for (;;) {
    std::size_t count = 0;
    ReadStatus status = source.Read(buffer.data(), block, &count);
    bytes->append(buffer.data(), count);
    if (status != ReadStatus::kData) return status;
  }
}

TEST(DiskFileSystem, ReadsAFileToItsEnd) {
  testing::TempDir dir;
  std::string path = dir.path() + "a.pb";
  std::ofstream(path, std::ios::binary) << "Procedure A()\r\nEndProcedure";
  std::unique_ptr<ByteSource> source = DiskFileSystem().OpenForReading(path);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->Size(), 27);
  std::string bytes;
  EXPECT_EQ(Drain(*source, 4, &bytes), ReadStatus::kEnd);
  EXPECT_EQ(bytes, "Procedure A()\r\nEndProcedure");
  EXPECT_EQ(DiskFileSystem().OpenForReading(dir.path()), nullptr);
  EXPECT_EQ(DiskFileSystem().SizeOf(dir.path()), -2);
}

// What tells a run that a file was written while it was read: its size or
// the time of its last change differ from its open. On Windows no other
// program can write it while it is open.
TEST(DiskFileSystem, TellsAFileChangedSinceItsOpen) {
  testing::TempDir dir;
  const std::string path = dir.Write("a.pb", "Procedure A()\r\n");
  std::unique_ptr<ByteSource> kept = DiskFileSystem().OpenForReading(path);
  std::unique_ptr<ByteSource> written = DiskFileSystem().OpenForReading(path);
  ASSERT_NE(kept, nullptr);
  std::string bytes;
  EXPECT_EQ(Drain(*kept, 4, &bytes), ReadStatus::kEnd);
  EXPECT_FALSE(kept->Changed());
  std::ofstream(path, std::ios::binary | std::ios::app) << "Procedure B()";
#if defined(_WIN32)
  // Opened for reading, the file is shared for reading only: no other
  // program writes it meanwhile.
  EXPECT_FALSE(written->Changed());
#else
  EXPECT_TRUE(written->Changed());
#endif
  EXPECT_EQ(DiskFileSystem().OpenForReading(path)->Changed(), false);
}

TEST(MemoryFileSystem, ReadFailureIsNoEndOfFile) {
  testing::MemoryFileSystem files;
  files.AddFile("p/a.pb", "0123456789");
  files.FailReadAt("p/a.pb", 6);
  std::string bytes;
  EXPECT_EQ(Drain(*files.OpenForReading("p\\a.pb"), 4, &bytes), ReadStatus::kError);
  EXPECT_EQ(bytes, "012345");
  EXPECT_EQ(files.SizeOf("p"), -2);
  EXPECT_EQ(files.SizeOf("p/b.pb"), -1);
  EXPECT_EQ(files.OpenCount("p/a.pb"), 1u);
}

TEST(MemoryFileSystem, ChangesAfterGivenOpensAndCountsOpenSources) {
  testing::MemoryFileSystem files;
  files.AddFile("a.pb", "old");
  files.ChangeAfterOpens("a.pb", 1, "new!");
  std::unique_ptr<ByteSource> first = files.OpenForReading("a.pb");
  std::unique_ptr<ByteSource> second = files.OpenForReading("a.pb");
  EXPECT_EQ(files.OpenNow(), 2u);
  std::string old_bytes, new_bytes;
  Drain(*first, 16, &old_bytes);
  Drain(*second, 16, &new_bytes);
  EXPECT_EQ(old_bytes, "old");
  EXPECT_EQ(new_bytes, "new!");
  first.reset();
  EXPECT_EQ(files.OpenNow(), 1u);
  EXPECT_EQ(files.MostOpenAtOnce(), 2u);
}

TEST(FileSizeOf, ExistingMissingAndDirectories) {
  testing::TempDir dir;
  std::string empty = dir.Write("empty.pb", "");
  std::string five = dir.Write("five.pb", "12345");
  EXPECT_EQ(FileSizeOf(empty), 0);
  EXPECT_EQ(FileSizeOf(five), 5);
  EXPECT_EQ(FileSizeOf(five + "\\"), 5);
  EXPECT_EQ(FileSizeOf(five + "/"), 5);
  EXPECT_EQ(FileSizeOf(dir.path()), -2);
  EXPECT_EQ(FileSizeOf(dir.Path("missing.pb")), -1);
  EXPECT_EQ(FileSizeOf(""), -1);
  EXPECT_EQ(FileSizeOf("\\\\"), -1);
}

}  // namespace
}  // namespace quorvane
