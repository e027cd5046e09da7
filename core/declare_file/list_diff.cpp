/*
 * Splits two texts into lines that are views into them, works out the steps from the old lines to
 * the new, and prints those steps as hunks. The common head and tail are set aside first, so the
 * search runs only on the lines between. Each step carries a position in both texts, even when
 * only one has the line, because the hunk headers are computed from the first step shown. Lines
 * are compared with their line ends, so a changed line end alone counts as a change.
 */
#include "core/declare_file/list_diff.h"

#include <algorithm>

namespace quorvane {
namespace {

using Lines = std::vector<std::string_view>;
using Kind = LineEdit::Kind;

constexpr std::size_t kContext = 3;

// Myers' greedy search for the shortest edit script of a and b, which share
// neither their first nor their last line, within limit steps. Appends the
// edits (numbered from first_old, first_new) and returns true; false when
// more steps are needed. Time and memory grow with limit times the lines
// and limit squared, never with the product of the two lengths.
bool ShortestEdits(const Lines& a, const Lines& b, std::size_t first_old, std::size_t first_new,
                   std::size_t limit, std::vector<LineEdit>* edits) {
  const long n = static_cast<long>(a.size());
  const long m = static_cast<long>(b.size());
  const long max_d = std::min<long>(n + m, static_cast<long>(limit));
  const long offset = max_d + 1;
  // Indexed by diagonal k = x - y, shifted by offset; a cell holds the furthest x reached there.
  // Round 0 reads the zero at k = 1 as its start, so that slot must exist even when max_d is 0.
  std::vector<long> v(static_cast<std::size_t>(2 * max_d + 3), 0);
  std::vector<std::vector<long>> trace;
  auto at = [&](std::vector<long>& row, long k) -> long& {
    return row[static_cast<std::size_t>(k + offset)];
  };
  long found = -1;
  for (long d = 0; d <= max_d && found < 0; ++d) {
    // A copy taken before round d changes the row, so trace[d] holds what d - 1 edits reached,
    // which the walk back needs.
    trace.push_back(v);
    for (long k = -d; k <= d; k += 2) {
      // Coming from k + 1 keeps x and adds a line of b; coming from k - 1 moves x on and removes a
      // line of a. For x,a,b against a,b,y, round 1 removes x and runs along a and b to (3,2),
      // then round 2 adds y and ends at (3,3).
      long x = (k == -d || (k != d && at(v, k - 1) < at(v, k + 1))) ? at(v, k + 1)
                                                                     : at(v, k - 1) + 1;
      long y = x - k;
      while (x < n && y < m && a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)])
        ++x, ++y;
      at(v, k) = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
  }
  if (found < 0) return false;

  // The path is only known from its end, so the steps are collected last to first and reversed
  // when appended.
  std::vector<LineEdit> backwards;
  long x = n, y = m;
  auto keep = [&] {
    --x, --y;
    backwards.push_back({Kind::kKeep, first_old + static_cast<std::size_t>(x),
                         first_new + static_cast<std::size_t>(y)});
  };
  for (long d = found; d > 0; --d) {
    std::vector<long>& row = trace[static_cast<std::size_t>(d)];
    const long k = x - y;
    // Must make the same choice as the search above, on the same row, or the walk leaves the path
    // that was found.
    const long previous_k =
        (k == -d || (k != d && at(row, k - 1) < at(row, k + 1))) ? k + 1 : k - 1;
    const long previous_x = at(row, previous_k);
    const long previous_y = previous_x - previous_k;
    while (x > previous_x && y > previous_y) keep();
    if (x == previous_x) {
      --y;
      backwards.push_back({Kind::kAdd, first_old + static_cast<std::size_t>(x),
                           first_new + static_cast<std::size_t>(y)});
    } else {
      --x;
      backwards.push_back({Kind::kRemove, first_old + static_cast<std::size_t>(x),
                           first_new + static_cast<std::size_t>(y)});
    }
  }
  while (x > 0 && y > 0) keep();
  edits->insert(edits->end(), backwards.rbegin(), backwards.rend());
  return true;
}

void AppendShown(std::string_view line, char mark, std::string* out) {
  // A CR is dropped only in front of a line feed; at the end of an unended last line it is shown
  // as text.
  const bool ended = !line.empty() && line.back() == '\n';
  if (ended) line.remove_suffix(1);
  if (ended && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  *out += mark;
  out->append(line);
  *out += '\n';
  if (!ended) *out += "\\ No newline at end of file\n";
}

// "a,b" of a hunk's header: the first line counted from 1, or for no lines
// the line before them.
std::string Range(std::size_t first, std::size_t count) {
  // An empty old text against three new lines gives "0,0" and "1,3".
  return std::to_string(count == 0 ? first : first + 1) + "," + std::to_string(count);
}

}  // namespace

std::vector<std::string_view> LinesOf(std::string_view text) {
  Lines lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // "a\nb" gives "a\n" and "b", while "a\n" gives one line and no empty one after it.
    const std::size_t size = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, size));
    text.remove_prefix(size);
  }
  return lines;
}

std::vector<LineEdit> LineEdits(const Lines& old_lines, const Lines& new_lines,
                                std::size_t max_changes) {
  std::vector<LineEdit> edits;
  const std::size_t n = old_lines.size(), m = new_lines.size();
  std::size_t prefix = 0;
  while (prefix < n && prefix < m && old_lines[prefix] == new_lines[prefix]) ++prefix;
  std::size_t suffix = 0;
  // Bounded by what the prefix left, so no line is counted twice: for old A,A and new A the prefix
  // takes the only new line and the suffix stays 0.
  while (suffix < n - prefix && suffix < m - prefix &&
         old_lines[n - 1 - suffix] == new_lines[m - 1 - suffix])
    ++suffix;
  for (std::size_t i = 0; i < prefix; ++i) edits.push_back({Kind::kKeep, i, i});
  const Lines a(old_lines.begin() + static_cast<std::ptrdiff_t>(prefix),
                old_lines.end() - static_cast<std::ptrdiff_t>(suffix));
  const Lines b(new_lines.begin() + static_cast<std::ptrdiff_t>(prefix),
                new_lines.end() - static_cast<std::ptrdiff_t>(suffix));
  // On failure nothing has been appended to edits, so the whole replacement can follow the prefix
  // directly.
  if (!ShortestEdits(a, b, prefix, prefix, max_changes, &edits)) {
    for (std::size_t i = 0; i < a.size(); ++i)
      edits.push_back({Kind::kRemove, prefix + i, prefix});
    for (std::size_t j = 0; j < b.size(); ++j)
      edits.push_back({Kind::kAdd, n - suffix, prefix + j});
  }
  for (std::size_t i = 0; i < suffix; ++i)
    edits.push_back({Kind::kKeep, n - suffix + i, m - suffix + i});
  return edits;
}

std::string UnifiedDiff(std::string_view old_text, std::string_view new_text,
                        std::string_view old_name, std::string_view new_name) {
  const Lines old_lines = LinesOf(old_text);
  const Lines new_lines = LinesOf(new_text);
  const std::vector<LineEdit> edits = LineEdits(old_lines, new_lines);
  std::string out;
  std::size_t i = 0;
  while (i < edits.size()) {
    // The next change, and the hunk around it: changes less than two
    // contexts apart share one.
    while (i < edits.size() && edits[i].kind == Kind::kKeep) ++i;
    if (i == edits.size()) break;
    // Cannot reach into the previous hunk: at least seven kept lines lie between, and that hunk
    // showed three of them.
    const std::size_t begin = i >= kContext ? i - kContext : 0;
    std::size_t end = i;
    for (std::size_t keeps = 0; end < edits.size(); ++end) {
      keeps = edits[end].kind == Kind::kKeep ? keeps + 1 : 0;
      // Six kept lines between two changes still join them; a seventh ends the hunk.
      if (keeps > 2 * kContext) break;
    }
    // end is past the changes' last keep run; trim it to the context.
    std::size_t last_change = end;
    while (edits[last_change - 1].kind == Kind::kKeep) --last_change;
    // With one line changed at index 5 of nine, the steps are five keeps, a removal, an addition
    // and three keeps. begin is 2, last_change 7 and end 10, which gives "@@ -3,7 +3,7 @@".
    end = std::min(edits.size(), last_change + kContext);

    if (out.empty()) {
      out += "--- ";
      out.append(old_name);
      out += "\n+++ ";
      out.append(new_name);
      out += '\n';
    }
    std::size_t old_count = 0, new_count = 0;
    for (std::size_t e = begin; e < end; ++e) {
      if (edits[e].kind != Kind::kAdd) ++old_count;
      if (edits[e].kind != Kind::kRemove) ++new_count;
    }
    out += "@@ -" + Range(edits[begin].old_line, old_count) + " +" +
           Range(edits[begin].new_line, new_count) + " @@\n";
    for (std::size_t e = begin; e < end; ++e) {
      const LineEdit& edit = edits[e];
      switch (edit.kind) {
        case Kind::kKeep:
          AppendShown(old_lines[edit.old_line], ' ', &out);
          break;
        case Kind::kRemove:
          AppendShown(old_lines[edit.old_line], '-', &out);
          break;
        case Kind::kAdd:
          AppendShown(new_lines[edit.new_line], '+', &out);
          break;
      }
    }
    i = end;
  }
  return out;
}

}  // namespace quorvane
