#include "core/file_system.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

#include "core/line_count.h"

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

// A mapped file's lines are counted page by page on the toucher's thread:
// the count before every offset is a plain count, with CR LF pairs, lone
// CRs, LFs and NULs on both sides of every page end, asked forwards and
// then backwards.
TEST(DiskFileSystem, CountsTheLinesOfWhatItShows) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows reads its files";
#endif
  constexpr std::size_t kPage = 4096;
  std::string text;
  std::mt19937 random(11);
  const std::string_view pieces[] = {"\r\n", "\r", "\n", std::string_view("\0", 1), "x", "Procedure A()"};
  for (std::size_t page = 1; page <= 6; ++page) {
    while (text.size() < page * kPage - 2) text += pieces[random() % std::size(pieces)];
    text.resize(page * kPage - 2, 'y');
    // What stands on the last two bytes of the page and the first two of the next.
    const std::string_view edges[] = {"a\r\nb", "\r\r\n\n", "a\rb\n", "\n\0\0\r", "ab\r\n", "\r\nab"};
    text += edges[page - 1];
  }
  text += "tail";
  testing::TempDir dir;
  const std::string path = dir.Write("lines.pb", text);
  std::unique_ptr<ByteSource> source = DiskFileSystem().OpenForReading(path);
  ASSERT_NE(source, nullptr);
  std::string_view shown;
  ASSERT_TRUE(source->Show(0, text.size(), &shown));
  ASSERT_TRUE(source->CountLinesShown());
  std::vector<std::uint64_t> expected(text.size() + 1, 0);
  bool after_cr = false;
  for (std::size_t i = 0; i < text.size(); ++i)
    expected[i + 1] = expected[i] + CountTerminators(text.data() + i, 1, &after_cr);
  for (std::size_t offset = 0; offset <= text.size(); ++offset)
    ASSERT_EQ(source->LinesBefore(offset), expected[offset]) << offset;
  for (std::size_t offset = text.size() + 1; offset-- > 0;)
    ASSERT_EQ(source->LinesBefore(offset), expected[offset]) << offset;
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

}  // namespace
}  // namespace quorvane
