#include "core/include_walk.h"

#include <deque>

#include "core/file.h"
#include "core/keyword_search.h"
#include "core/line_scan.h"

namespace quorvane {
namespace {

constexpr std::string_view kIncludeKeyword = "INCLUDEFILE";

// One file of the walk that is being read. A file whose include is being
// followed keeps the rest of the current line to go on with afterwards.
struct WalkLevel {
  LineReader reader;
  std::size_t side_file = 0;  // the file's number for the side scan
  std::string working;      // the line, or the rest of it behind an include
  bool in_line = false;     // working still has to be looked at
};

}  // namespace

bool IsIncludeLine(std::string_view text, Position* open_quote, Position* close_quote) {
  // The keyword test is made on the upper-cased part before the first quote.
  // Where upper-casing cannot move the keyword or the marks, comparing the
  // part itself in any letter case is the same test, without a copy.
  std::string_view before_quote = text.substr(0, text.find('"'));
  if (AsciiFoldingMatchesUpperCase()) {
    std::size_t first = before_quote.find_first_not_of(' ');
    std::size_t last = before_quote.find_last_not_of(' ');
    if (first == std::string_view::npos || last - first + 1 != kIncludeKeyword.size() ||
        FindKeywordAnyCase(before_quote.substr(first, kIncludeKeyword.size()), 0,
                           {kIncludeKeyword, ""}) != 0)
      return false;
  } else if (TrimTrailingSpaces(TrimLeadingSpaces(TextField(UpperCase(text), 1, '"'))) !=
             kIncludeKeyword) {
    return false;
  }
  Position open = FindText(text, "\"", 1);
  if (open == 0) return false;
  Position close = FindText(text, "\"", open + 1);
  if (close == 0) return false;
  *open_quote = open;
  *close_quote = close;
  return true;
}

bool IsListed(IncludeList& list, const std::string& path) { return list.Find(path); }

// The walk keeps its own stack instead of recursing, so an include chain of
// any depth neither overflows the call stack nor keeps one file open per
// level: a file is read into memory and closed before a nested one opens.
void CollectIncludes(Workspace& workspace, const std::string& path, SideScan* side) {
  IncludeList& list = workspace.include_list;
  const std::string directory = DirectoryPart(workspace.main_file);
  const Keywords keywords{kIncludeKeyword, side ? side->keyword : std::string_view()};
  std::size_t files_opened = 0;
  std::deque<WalkLevel> levels;
  auto enter = [&](const std::string& file) {
    WalkLevel& level = levels.emplace_back();  // a deque: references to the others stay valid
    if (!level.reader.Open(file)) {
      levels.pop_back();
      return false;
    }
    level.side_file = files_opened++;
    if (side) side->opened(file);
    return true;
  };
  if (!enter(path)) return;

  while (!levels.empty()) {
    WalkLevel& level = levels.back();
    if (!level.in_line) {
      if (!NextLineHolding(level.reader, keywords, &level.working)) {
        levels.pop_back();
        if (!levels.empty()) list.LastEntry();
        continue;
      }
      if (side) side->line(level.side_file, level.working);
      level.in_line = true;
    }
    Position open = 0, close = 0;
    if (!IsIncludeLine(level.working, &open, &close)) {
      level.in_line = false;
      continue;
    }
    std::string name = TrimSpaces(ReplaceAll(SubText(level.working, open, close - open), "\"", ""));
    std::string include_path = directory + name;
    std::string rest = RightText(level.working, TextLength(level.working) - close);
    level.working = std::move(rest);
    if (IsListed(list, include_path)) continue;

    list.AddEntry();
    list.SetCurrentPath(include_path);
    if (FindText(level.working, "%DECLAREFILE", 1) > 0) {
      workspace.declare_file = include_path;
      list.RemoveCurrentEntry();
    } else if (FindText(level.working, "%IGNOREFILE", 1) > 0) {
      list.RemoveCurrentEntry();
    } else if (enter(include_path)) {
      level.reader.Detach();
    } else {
      list.LastEntry();
    }
  }
}

bool RebuildIncludeList(Workspace& workspace, SideScan* side) {
  if (!workspace.main_file_valid) return false;
  workspace.include_panel.Clear();
  workspace.declaration_panel.Clear();
  IncludeList& list = workspace.include_list;
  list.ClearEntries();
  list.AddEntry();
  list.SetCurrentPath(workspace.main_file);
  CollectIncludes(workspace, workspace.main_file, side);
  list.ResetPosition();
  while (list.NextEntry()) workspace.include_panel.AppendLine(list.CurrentPath());
  return true;
}

}  // namespace quorvane
