#include "core/declare_file/list_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

namespace quorvane {
namespace {

using Lines = std::vector<std::string_view>;
using Kind = LineEdit::Kind;

// The length of the longest common subsequence, by the textbook table: the
// fewest changes between two texts are their lengths less twice this.
std::size_t CommonLines(const Lines& a, const Lines& b) {
  std::vector<std::vector<std::size_t>> table(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = a.size(); i-- > 0;)
    for (std::size_t j = b.size(); j-- > 0;)
      table[i][j] = a[i] == b[j] ? table[i + 1][j + 1] + 1 : std::max(table[i + 1][j], table[i][j + 1]);
  return table[0][0];
}

// Applies a unified diff to old as patch(1) would, hunk by hunk, checking
// that every context and removed line is the old text's; the lines end
// with CR LF, the last one without a line end when the diff says so.
::testing::AssertionResult Patched(std::string_view old_text, const std::string& diff,
                                   std::string* result) {
  const std::string terminator = "\r\n";
  std::vector<std::string> old_lines;
  std::string_view rest = old_text;
  while (!rest.empty()) {
    const std::size_t end = rest.find(terminator);
    const std::size_t size = end == std::string_view::npos ? rest.size() : end;
    old_lines.emplace_back(rest.substr(0, size));
    rest.remove_prefix(std::min(rest.size(), size + terminator.size()));
  }
  std::istringstream in(diff);
  std::string line;
  std::vector<std::string> out;
  bool last_unended = false;
  std::size_t next_old = 0;  // old lines up to here are copied or dealt with
  if (!diff.empty()) {
    if (!std::getline(in, line) || line.rfind("--- ", 0) != 0)
      return ::testing::AssertionFailure() << "no --- line";
    if (!std::getline(in, line) || line.rfind("+++ ", 0) != 0)
      return ::testing::AssertionFailure() << "no +++ line";
  }
  while (std::getline(in, line)) {
    std::size_t old_start, old_count, new_start, new_count;
    if (std::sscanf(line.c_str(), "@@ -%zu,%zu +%zu,%zu @@", &old_start, &old_count, &new_start,
                    &new_count) != 4)
      return ::testing::AssertionFailure() << "not a hunk header: " << line;
    const std::size_t first = old_count == 0 ? old_start : old_start - 1;
    if (first < next_old) return ::testing::AssertionFailure() << "hunks overlap";
    while (next_old < first) out.push_back(old_lines.at(next_old++));
    std::size_t seen_old = 0, seen_new = 0;
    while (seen_old < old_count || seen_new < new_count) {
      if (!std::getline(in, line)) return ::testing::AssertionFailure() << "hunk cut short";
      if (line == "\\ No newline at end of file") continue;
      const char mark = line.empty() ? '?' : line[0];
      const std::string text = line.substr(1);
      if (mark == ' ' || mark == '-') {
        if (next_old >= old_lines.size() || old_lines[next_old] != text)
          return ::testing::AssertionFailure() << "line " << next_old << " is not: " << text;
        ++next_old;
        ++seen_old;
      }
      if (mark == ' ' || mark == '+') {
        out.push_back(text);
        ++seen_new;
      }
      if (mark != ' ' && mark != '-' && mark != '+')
        return ::testing::AssertionFailure() << "bad line: " << line;
    }
    if (in.peek() == '\\') {
      std::getline(in, line);
      last_unended = true;
    }
  }
  while (next_old < old_lines.size()) out.push_back(old_lines[next_old++]);
  (void)last_unended;
  result->clear();
  for (std::size_t i = 0; i < out.size(); ++i) *result += (i ? terminator : "") + out[i];
  return ::testing::AssertionSuccess();
}

std::string List(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return text;
}

TEST(UnifiedDiff, AChangedLineWithItsContext) {
  const std::string old_list = List({"; head", "", "; --- a.pbi", "Declare A()", "Declare B()",
                                     "Declare C()", "Declare D()", "Declare E()", "Declare F()"});
  const std::string new_list = List({"; head", "", "; --- a.pbi", "Declare A()", "Declare B()",
                                     "Declare C(x)", "Declare D()", "Declare E()", "Declare F()"});
  EXPECT_EQ(UnifiedDiff(old_list, new_list, "d.pbi", "d.pbi"),
            "--- d.pbi\n+++ d.pbi\n@@ -3,7 +3,7 @@\n"
            " ; --- a.pbi\n Declare A()\n Declare B()\n-Declare C()\n+Declare C(x)\n"
            " Declare D()\n Declare E()\n Declare F()\n\\ No newline at end of file\n");
  EXPECT_EQ(UnifiedDiff(old_list, old_list, "d.pbi", "d.pbi"), "");
}

// Old and new texts of every shape a declare file takes (empty, one line,
// lines added, removed or changed at either end or in the middle, changes
// far apart and close together, a final line break gained or lost): the
// diff applied to the old text gives the new one, and it removes and adds
// no more lines than the fewest changes need.
TEST(UnifiedDiff, PatchingTheOldTextGivesTheNew) {
  struct Case {
    std::string old_text, new_text;
  };
  std::vector<Case> cases = {
      {"", List({"; h", "", "Declare A()"})},
      {List({"; h", "", "Declare A()"}), ""},
      {"Declare A()", "Declare B()"},
      {List({"A", "B", "C"}), List({"X", "B", "C"})},
      {List({"A", "B", "C"}), List({"A", "B", "X"})},
      {List({"A", "B", "C"}), List({"A", "B", "C", "D"})},
      {List({"A", "B", "C"}), List({"Z", "A", "B", "C"})},
      {List({"A", "B", "C"}) + "\r\n", List({"A", "B", "C"})},
      {List({"A", "B", "C"}), List({"A", "B", "C"}) + "\r\n"},
      {List({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"}),
       List({"1", "x", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "y", "14"})},
      {List({"1", "2", "3", "4", "5", "6", "7", "8"}), List({"1", "x", "3", "4", "5", "6", "y", "8"})},
      {List({"A", "B", "A", "B", "A"}), List({"B", "A", "B", "A", "B"})},
  };
  // Random lists from a small alphabet, with a fixed seed.
  std::mt19937 random(27);
  for (int round = 0; round < 200; ++round) {
    auto make = [&] {
      std::vector<std::string> lines(random() % 12);
      for (std::string& line : lines) line = "Declare " + std::string(1, char('A' + random() % 4)) + "()";
      return List(lines);
    };
    cases.push_back({make(), make()});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE("old:\n" + c.old_text + "\nnew:\n" + c.new_text);
    const std::string diff = UnifiedDiff(c.old_text, c.new_text, "d.pbi", "d.pbi");
    EXPECT_EQ(diff.empty(), c.old_text == c.new_text);
    std::string patched;
    ASSERT_TRUE(Patched(c.old_text, diff, &patched)) << diff;
    // Lines compare without the final line break here; it shows in the diff.
    auto trimmed = [](std::string text) {
      if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
      return text;
    };
    EXPECT_EQ(patched, trimmed(c.new_text)) << diff;
    const Lines a = LinesOf(c.old_text), b = LinesOf(c.new_text);
    const std::vector<LineEdit> edits = LineEdits(a, b);
    const std::size_t changes = static_cast<std::size_t>(
        std::count_if(edits.begin(), edits.end(), [](const LineEdit& e) { return e.kind != Kind::kKeep; }));
    EXPECT_EQ(changes, a.size() + b.size() - 2 * CommonLines(a, b)) << diff;
  }
}

// Past the most changes it searches for, the lines between the common
// head and tail are replaced whole: still a right diff, found in time
// linear in the lines however the texts differ.
TEST(LineEdits, ManyChangesReplaceTheMiddleWhole) {
  std::vector<std::string> old_storage, new_storage;
  for (int i = 0; i < 20000; ++i) {
    old_storage.push_back("Declare A" + std::to_string(i) + "()\n");
    new_storage.push_back("Declare B" + std::to_string(i) + "()\n");
  }
  old_storage.insert(old_storage.begin(), "; head\n");
  new_storage.insert(new_storage.begin(), "; head\n");
  const Lines a(old_storage.begin(), old_storage.end());
  const Lines b(new_storage.begin(), new_storage.end());
  const std::vector<LineEdit> edits = LineEdits(a, b, 8);
  ASSERT_EQ(edits.size(), 1 + 2 * 20000u);
  EXPECT_EQ(edits[0].kind, Kind::kKeep);
  for (std::size_t i = 1; i <= 20000; ++i) EXPECT_EQ(edits[i].kind, Kind::kRemove);
  for (std::size_t i = 20001; i < edits.size(); ++i) EXPECT_EQ(edits[i].kind, Kind::kAdd);
  // Within the limit the shortest script is found.
  const Lines c = {"x\n", "a\n", "b\n"}, d = {"a\n", "b\n", "y\n"};
  EXPECT_EQ(LineEdits(c, d, 2).size(), 4u);
  EXPECT_EQ(LineEdits(c, d, 1).size(), 6u);  // beyond one change: the middle whole
}

}  // namespace
}  // namespace quorvane
