/*
 * Pins the results of the text helpers at their edges: starts outside the text, empty patterns,
 * missing fields, bytes above 127. Positions count from 1, and FindText gives 0 for no match. The
 * table cases print their inputs on failure, since the line number alone would not tell which case
 * broke.
 */
#include "core/text/text.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(FindText, EdgesOfStartAndPattern) {
  struct Case {
    std::string_view text, pattern;
    Position start, expected;
  };
  // A start below 1 searches from the first character, so -5 finds "bc" at 2. The match may begin
  // at the start itself: "aa" in "aaa" from 2 gives 2.
  const Case cases[] = {
      {"abcabc", "bc", 3, 5},  {"abcabc", "bc", 0, 2}, {"abcabc", "bc", -5, 2},
      {"abcabc", "bc", 7, 0},  {"abcabc", "", 1, 0},   {"", "a", 1, 0},
      {"abcabc", "bc", 6, 0},  {"abc", "abcd", 1, 0},  {"aaa", "aa", 2, 2},
      {"abcabc", "abc", 4, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindText(c.text, c.pattern, c.start), c.expected)
        << c.text << " / " << c.pattern << " from " << c.start;
}

TEST(SubText, EdgesOfStartAndCount) {
  struct Case {
    std::string_view text;
    Position start, count;
    std::string_view expected;
  };
  // Moving a start below 1 up to 1 leaves the count whole: "abc" from -3 for 2 gives "ab".
  const Case cases[] = {
      {"abcdef", 2, 3, "bcd"}, {"abc", 0, 2, "ab"}, {"abc", -3, 2, "ab"},
      {"abc", 4, 1, ""},       {"abc", 1, -1, ""},  {"abc", 2, 10, "bc"},
      {"abc", 3, 1, "c"},      {"", 1, 1, ""},      {"abc", 1, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SubText(c.text, c.start, c.count), c.expected)
        << c.text << " " << c.start << " " << c.count;
}

TEST(TextOperations, FieldsTrimsAndRightText) {
  EXPECT_EQ(FirstCharCode(""), 0u);
  // The byte is read as unsigned; a signed char would give -28.
  EXPECT_EQ(FirstCharCode("\xE4x"), 228u);
  EXPECT_EQ(TextField("ab\"cd\"ef", 1, '"'), "ab");
  EXPECT_EQ(TextField("\"cd", 1, '"'), "");
  EXPECT_EQ(TextField("abc", 1, '"'), "abc");
  EXPECT_EQ(TextField("ab\"cd\"ef", 2, '"'), "cd");
  EXPECT_EQ(TextField("ab\"cd\"ef", 3, '"'), "ef");
  // Two fields exist here, so the third is empty, as is field 0 below.
  EXPECT_EQ(TextField("ab\"cd", 3, '"'), "");
  EXPECT_EQ(TextField("abc", 0, '"'), "");
  // Only the space is trimmed, so the tab stays and shields what follows it.
  EXPECT_EQ(TrimSpaces(" \tx "), "\tx");
  EXPECT_EQ(TrimSpaces("    "), "");
  EXPECT_EQ(TrimLeadingSpaces("  a  "), "a  ");
  EXPECT_EQ(TrimTrailingSpaces("  a  "), "  a");
  EXPECT_EQ(TrimLeadingSpaces("\t a"), "\t a");
  EXPECT_EQ(RightText("abc", 5), "abc");
  EXPECT_EQ(RightText("abc", 3), "abc");
  EXPECT_EQ(RightText("abc", 2), "bc");
  EXPECT_EQ(RightText("abc", 0), "");
  EXPECT_EQ(RightText("abc", -2), "");
  // The literal is split because the hex escape would otherwise take the b as a further digit.
  EXPECT_EQ(TextLength("a\xFC"
                       "b"),
            3);
}

TEST(ReplaceAll, LeftToRightWithoutOverlap) {
  // The match at the front is taken first, which leaves the last "a" over.
  EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(ReplaceAll("\"x\"", "\"", ""), "x");
  EXPECT_EQ(ReplaceAll("abc", "", "z"), "abc");
  // Inserted text is not searched again, so each of the two "#A" doubles once.
  EXPECT_EQ(ReplaceAll("#A#A", "#A", "#A#A"), "#A#A#A#A");
  EXPECT_EQ(ReplaceAll("Abc", "a", "x"), "Abc");
}

TEST(UpperCase, WesternCodePageAndLength) {
  EXPECT_EQ(UpperCase("Procedure"), "PROCEDURE");
  EXPECT_EQ(UpperCase("az09;:.\"_"), "AZ09;:.\"_");
  // a umlaut, o umlaut, u umlaut become capitals; sharp s and the division sign stay.
  EXPECT_EQ(UpperCase("\xE4\xF6\xFC\xDF\xF7"), "\xC4\xD6\xDC\xDF\xF7");
  std::string all(256, '\0');
  for (int b = 0; b < 256; ++b) all[static_cast<size_t>(b)] = static_cast<char>(b);
  EXPECT_EQ(UpperCase(all).size(), all.size());
}

TEST(PathParts, EitherSeparator) {
  EXPECT_EQ(DirectoryPart("C:\\src\\main.pb"), "C:\\src\\");
  EXPECT_EQ(DirectoryPart("main.pb"), "");
  EXPECT_EQ(DirectoryPart("C:/src/inc/a.pbi"), "C:/src/inc/");
  // The last separator of either kind ends the directory, which keeps it.
  EXPECT_EQ(DirectoryPart("C:\\src/inc\\a.pbi"), "C:\\src/inc\\");
  EXPECT_EQ(FileNamePart("C:\\src/inc\\a.pbi"), "a.pbi");
  EXPECT_EQ(FileNamePart("main.pb"), "main.pb");
  EXPECT_EQ(FileNamePart("C:\\src\\"), "");
}

}  // namespace
}  // namespace quorvane
