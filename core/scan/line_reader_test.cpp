#include "core/scan/line_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/scan/line_scan.h"
#include "core/text/text.h"
#include "tests/support/memory_file_system.h"
#include "tests/temp_dir.h"

namespace quorvane {
namespace {

using testing::TempDir;

std::vector<std::string> ReadAllLines(const std::string& path) {
  std::vector<std::string> lines;
  LineReader reader;
  EXPECT_TRUE(reader.Open(path));
  while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
  reader.Close();
  return lines;
}

using Lines = std::vector<std::string>;

struct LineCase {
  std::string bytes;
  Lines lines;
};

const std::vector<LineCase>& LineCases() {
  static const std::vector<LineCase> cases = {
      {"", {}},
      {"a\nb", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\r", {"a"}},
      {"\r\n", {""}},
      {"\n\n", {"", ""}},
      {std::string("a\0b", 3), {"a", "b"}},
      {std::string("a\0\nb", 4), {"a", "", "b"}},
      {"\xEF\xBB\xBFProcedure x()\r\n", {"\xEF\xBB\xBFProcedure x()"}},
      {"a\n\rb\r\rc", {"a", "", "b", "", "c"}},
      {"caf\xE9\r\n\xFC", {"caf\xE9", "\xFC"}},
  };
  return cases;
}

// The same file read from memory, for a table of block sizes: lines and CR LF
// pairs straddle the ends of the blocks everywhere at the small ones.
class LineReaderBlocks : public ::testing::TestWithParam<std::size_t> {
 protected:
  Lines ReadAll(bool* failed = nullptr) {
    Lines lines;
    LineReader reader(GetParam());
    EXPECT_TRUE(reader.Open("f.pb", files));
    while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
    if (failed) *failed = reader.failed();
    return lines;
  }
  Lines Holding(std::string_view keyword, bool* failed = nullptr) {
    Lines lines;
    LineReader reader(GetParam());
    EXPECT_TRUE(reader.Open("f.pb", files));
    std::string line;
    while (NextLineHolding(reader, {keyword, ""}, &line)) lines.push_back(line);
    if (failed) *failed = reader.failed();
    return lines;
  }
  testing::MemoryFileSystem files;
};

INSTANTIATE_TEST_SUITE_P(BlockSizes, LineReaderBlocks, ::testing::Values(1, 2, 7, kReadBlockSize));

TEST_P(LineReaderBlocks, TerminatorsAndEnds) {
  for (const LineCase& c : LineCases()) {
    files.AddFile("f.pb", c.bytes);
    EXPECT_EQ(ReadAll(), c.lines) << "bytes: " << ::testing::PrintToString(c.bytes);
  }
}

// Whether the file begins with a UTF-8 byte-order mark, told once its first
// line is there, however the reads cut the mark; the line keeps the mark.
TEST_P(LineReaderBlocks, TellsAByteOrderMarkAtTheStart) {
  struct Case {
    std::string bytes;
    bool mark;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBFProcedure A()\r\nB", true},
      {"\xEF\xBB\xBF", true},
      {"\xEF\xBB\xBF\n", true},
      {"\xEF\xBB", false},
      {"\xEF\xBBX\n", false},
      {"\xEF\xBF\xBB\n", false},
      {"\n\xEF\xBB\xBF", false},
      {" \xEF\xBB\xBF", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    files.AddFile("f.pb", c.bytes);
    LineReader reader(GetParam());
    ASSERT_TRUE(reader.Open("f.pb", files));
    const std::string first = reader.AtEnd() ? "" : reader.ReadLine();
    EXPECT_EQ(reader.begins_with_bom(), c.mark);
    EXPECT_EQ(first.rfind("\xEF\xBB\xBF", 0) == 0, c.mark);
    while (!reader.AtEnd()) reader.ReadLine();
    EXPECT_EQ(reader.begins_with_bom(), c.mark);
  }
}

// A failed read is no end of file: the line it cut off is not handed out,
// on either road, and failed() says what happened.
TEST_P(LineReaderBlocks, ReadFailureDropsTheLineItCutOff) {
  const std::string bytes = "line1\r\nline2\rline3\n";
  struct Case {
    std::size_t offset;
    Lines lines;
  };
  const Case cases[] = {
      {0, {}},
      {3, {}},
      {6, {"line1"}},  // the CR ends it, the LF is never seen
      {7, {"line1"}},
      {13, {"line1", "line2"}},
      {16, {"line1", "line2"}},
      {18, {"line1", "line2"}},
      {19, {"line1", "line2", "line3"}},  // every byte, then a failure instead of the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    files.AddFile("f.pb", bytes);
    files.FailReadAt("f.pb", c.offset);
    bool failed = false;
    EXPECT_EQ(ReadAll(&failed), c.lines);
    EXPECT_TRUE(failed);
    EXPECT_EQ(Holding("LINE", &failed), c.lines);
    EXPECT_TRUE(failed);
  }
  files.RemoveFile("f.pb");  // and its failure with it
  files.AddFile("f.pb", bytes);
  bool failed = true;
  EXPECT_EQ(ReadAll(&failed), (Lines{"line1", "line2", "line3"}));
  EXPECT_FALSE(failed);
}

// The block scanner skips lines without the keyword; what it hands back must
// be exactly the lines ReadLine gives that hold it, also where a block ends
// between CR and LF or inside a line.
TEST_P(LineReaderBlocks, BlockScanAgreesWithReadLine) {
  std::string bytes;
  for (int i = 0; i < 40000; ++i) {
    bytes += (i % 7 == 0) ? "  procedure p" + std::to_string(i) + "()" : "x = " + std::to_string(i);
    bytes += (i % 3 == 0) ? "\r\n" : (i % 3 == 1) ? "\r" : "\n";
  }
  bytes += std::string(300000, 'y') + "PROCEDURE long\r";
  files.AddFile("f.pb", bytes);

  Lines expected;
  for (const std::string& line : ReadAll())
    if (FindText(UpperCase(line), "PROCEDURE", 1) > 0) expected.push_back(line);
  Lines found = Holding("PROCEDURE");
  EXPECT_EQ(found, expected);
  EXPECT_EQ(found.size(), 40000u / 7 + 1 + 1);
}

// The platform's file layer under the reader.
TEST(LineReader, TerminatorsAndEndsOnDisk) {
  TempDir dir;
  for (const LineCase& c : LineCases()) {
    std::string path = dir.Write("case.pb", c.bytes);
    EXPECT_EQ(ReadAllLines(path), c.lines) << "bytes: " << ::testing::PrintToString(c.bytes);
  }
}

TEST(LineReader, LongLineComesBackWhole) {
  TempDir dir;
  std::string line(100000, 'q');
  EXPECT_EQ(ReadAllLines(dir.Write("long.pb", line + "\nz")), (Lines{line, "z"}));
}

TEST(LineReader, DetachKeepsTheRestWithoutTheFile) {
  TempDir dir;
  std::string path = dir.Write("d.pb", "one\r\ntwo\rthree\n");
  LineReader reader;
  ASSERT_TRUE(reader.Open(path));
  EXPECT_EQ(reader.ReadLine(), "one");
  reader.Detach();
  std::filesystem::remove(path);
  EXPECT_EQ(reader.ReadLine(), "two");
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_EQ(reader.ReadLine(), "three");
  EXPECT_TRUE(reader.AtEnd());
}

// A file that waits for each of its includes lets go of its file once and
// keeps its rest, moving it to a smaller buffer only now and then: every
// line still comes, as a reader that never waits gives them.
TEST(LineReader, DetachedAfterEveryLineGivesEveryLine) {
  TempDir dir;
  std::string text;
  const char* ends[] = {"\n", "\r\n", "\r"};
  for (int i = 0; i < 3000; ++i)  // no empty line: each terminator ends one line
    text += std::string(1 + i % 37, static_cast<char>('a' + i % 26)) + ends[i % 3];
  text += "last";
  const std::string path = dir.Write("d.pb", text);
  for (std::size_t block : {std::size_t{7}, std::size_t{5000}, kReadBlockSize}) {
    SCOPED_TRACE(block);
    LineReader plain(block), waiting(block);
    ASSERT_TRUE(plain.Open(path));
    ASSERT_TRUE(waiting.Open(path));
    std::size_t lines = 0;
    while (!plain.AtEnd()) {
      ASSERT_FALSE(waiting.AtEnd()) << lines;
      ASSERT_EQ(waiting.ReadLine(), plain.ReadLine()) << lines;
      waiting.Detach();
      ++lines;
    }
    EXPECT_TRUE(waiting.AtEnd());
    EXPECT_EQ(lines, 3001u);
  }
}

TEST(LineReader, OpenFailsForMissingFileAndDirectory) {
  TempDir dir;
  LineReader reader;
  EXPECT_FALSE(reader.Open(dir.Path("missing.pb")));
  EXPECT_FALSE(reader.Open(dir.path()));
  EXPECT_TRUE(reader.AtEnd());
}

}  // namespace
}  // namespace quorvane
