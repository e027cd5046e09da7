#include "core/compiler_reading/source_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/memory_file_system.h"

namespace quorvane::compiler_reading {
namespace {

struct Line {
  std::string text;
  std::size_t number;
};

// Lines with every kind of terminator, CR LF pairs falling on every side of
// the 32- and 64-byte blocks, and a keyword on every fifth line; returns the
// text and the keyword lines.
std::string MixedText(std::vector<Line>* keyword_lines) {
  const char* const ends[] = {"\n", "\r\n", "\r", std::string_view("\0", 1).data()};
  std::string text = "\xEF\xBB\xBF";
  for (std::size_t n = 1; n <= 3000; ++n) {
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

TEST(SourceReader, TellsWhetherThePassedOverLineContinues) {
  testing::MemoryFileSystem files;
  files.AddFile("/m.pb", "a = f(1,\nProcedure X()\nb = 1 ; c,\nProcedure Y()\nProcedure Z()\n");
  SourceReader reader(files.OpenForReading("/m.pb"));
  SourceLine line;
  std::vector<bool> continues;
  while (reader.NextKeywordLine(&line)) continues.push_back(reader.SkippedLineContinues());
  EXPECT_EQ(continues, (std::vector<bool>{true, false, false}));
}

}  // namespace
}  // namespace quorvane::compiler_reading
