#include "core/compiler_reading/source_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/memory_file_system.h"
#include "tests/temp_dir.h"

namespace quorvane::compiler_reading {
namespace {

struct Line {
  std::string text;
  std::size_t number;
};

// Lines with every kind of terminator, CR LF pairs falling on every side of
// the 32- and 64-byte blocks, and a keyword on every fifth line; returns the
// text and the keyword lines.
std::string MixedText(std::vector<Line>* keyword_lines, std::size_t lines = 3000) {
  const char* const ends[] = {"\n", "\r\n", "\r", std::string_view("\0", 1).data()};
  std::string text = "\xEF\xBB\xBF";
  for (std::size_t n = 1; n <= lines; ++n) {
    std::string line =
        n % 5 == 0 ? "Procedure P" + std::to_string(n) + "()" : std::string(n % 37, 'x');
    if (n % 5 == 0) keyword_lines->push_back({line, n});
    text += line;
    const std::size_t end = n % 4;
    text += end == 3 ? std::string(1, '\0') : std::string(ends[end]);
  }
  return text;
}

TEST(SourceReader, KeywordLinesTheirNumbersAndTheMark) {
  std::vector<Line> expected;
  testing::MemoryFileSystem files;
  files.AddFile("/m.pb", MixedText(&expected));
  SourceReader reader(files.OpenForReading("/m.pb"));
  std::vector<Line> found;
  SourceLine line;
  while (reader.NextKeywordLine(&line)) {
    const std::string text(line.text);
    found.push_back({text, reader.LineNumberAt(line.offset)});
  }
  ASSERT_EQ(found.size(), expected.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].text, expected[i].text);
    EXPECT_EQ(found[i].number, expected[i].number) << found[i].text;
  }
  EXPECT_TRUE(reader.begins_with_bom());
  EXPECT_FALSE(reader.failed());
}

// Lines are counted on the way, by stretches: the numbers hold however
// seldom they are asked for, for lines taken one by one as well, over many
// refills of the buffer.
TEST(SourceReader, NumbersWhereverTheyAreAskedFor) {
  struct Case {
    std::size_t ask_every;  // keyword lines between two asked for
    bool take_next_line;    // the line after each keyword line taken too
  };
  const Case cases[] = {{1, false}, {1, true}, {7, false}, {3, true}, {500, true}};
  std::vector<Line> expected;
  testing::MemoryFileSystem files;
  files.AddFile("/m.pb", MixedText(&expected, 40001));
  for (const Case& c : cases) {
    SourceReader reader(files.OpenForReading("/m.pb"));
    SourceLine line;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_TRUE(reader.NextKeywordLine(&line));
      ASSERT_EQ(line.text, expected[i].text);
      if (i % c.ask_every == 0) {
        EXPECT_EQ(reader.LineNumberAt(line.offset), expected[i].number) << c.ask_every;
      }
      if (!c.take_next_line) continue;
      ASSERT_TRUE(reader.NextLine(&line));
      if (i % c.ask_every == c.ask_every / 2) {
        EXPECT_EQ(reader.LineNumberAt(line.offset), expected[i].number + 1) << c.ask_every;
      }
    }
    EXPECT_FALSE(reader.NextKeywordLine(&line));
  }
}

TEST(SourceReader, TellsWhetherThePassedOverLineContinues) {
  testing::MemoryFileSystem files;
  files.AddFile("/m.pb", "a = f(1,\nProcedure X()\nb = 1 ; c,\nProcedure Y()\nProcedure Z()\n");
  SourceReader reader(files.OpenForReading("/m.pb"));
  SourceLine line;
  std::vector<bool> continues;
  while (reader.NextKeywordLine(&line)) continues.push_back(reader.SkippedLineContinues());
  EXPECT_EQ(continues, (std::vector<bool>{true, false, false}));
}

// What a reader hands out on a fixed course: keyword lines, now and then the
// line behind one, the numbers of both, the rest taken into memory half way.
std::vector<Line> Course(SourceReader& reader) {
  std::vector<Line> seen;
  SourceLine line;
  for (std::size_t i = 0; reader.NextKeywordLine(&line); ++i) {
    seen.push_back({std::string(line.text), reader.LineNumberAt(line.offset)});
    if (i % 3 == 0 && reader.NextLine(&line))
      seen.push_back({std::string(line.text), reader.LineNumberAt(line.offset)});
    if (i == 300) reader.Detach();
  }
  return seen;
}

// Lines, their numbers and the mark come the same through every block size
// of the shared reader, from memory and from the disk, with lines, CR LF
// pairs and the line passed over last straddling the blocks' ends, and
// with the rest of the file taken into memory part way.
TEST(SourceReader, EveryBlockSizeGivesWhatOneBlockGives) {
  std::vector<Line> keyword_lines;
  const std::string text = MixedText(&keyword_lines, 4001) + std::string(9000, 'y') + "\r\n";
  testing::MemoryFileSystem memory;
  memory.AddFile("/m.pb", text);
  SourceReader whole(memory.OpenForReading("/m.pb"), text.size() + 1);
  const std::vector<Line> expected = Course(whole);
  testing::TempDir dir;
  const std::string path = dir.Write("m.pb", text);
  for (std::size_t block : {1, 2, 7, 64, 4096}) {
    for (bool disk : {false, true}) {
      SCOPED_TRACE(std::to_string(block) + (disk ? " disk" : " memory"));
      SourceReader reader(
          disk ? DiskFileSystem().OpenForReading(path) : memory.OpenForReading("/m.pb"), block);
      const std::vector<Line> seen = Course(reader);
      ASSERT_EQ(seen.size(), expected.size());
      for (std::size_t i = 0; i < seen.size(); ++i) {
        ASSERT_EQ(seen[i].text, expected[i].text) << i;
        ASSERT_EQ(seen[i].number, expected[i].number) << i;
      }
      EXPECT_TRUE(reader.begins_with_bom());
      EXPECT_FALSE(reader.changed());
      EXPECT_FALSE(reader.failed());
    }
  }
}

}  // namespace
}  // namespace quorvane::compiler_reading
