#include "core/include_walk.h"

#include <deque>

#include "core/file.h"
#include "core/line_scan.h"

namespace quorvane {
namespace {

constexpr std::string_view kIncludeKeyword = "INCLUDEFILE";

// One file of the walk that is being read. A file whose include is being
// followed keeps its line and where the rest behind that include begins.
// The rest is never copied: a line may hold many thousands of includes, and
// copying or upper-casing the rest for each of them made such a line take
// time quadratic in its length.
struct WalkLevel {
  LineReader reader;
  std::string line;
  std::size_t rest = 0;     // where the part still to be looked at begins
  bool in_line = false;     // line still has a part to be looked at
  // Where the last of each marker begins in line (npos: none). A rest holds
  // a marker exactly when that marker's last occurrence lies in it.
  std::size_t last_declare_marker = std::string::npos;
  std::size_t last_ignore_marker = std::string::npos;
};

bool RestHolds(std::size_t last_marker, std::size_t rest) {
  return last_marker != std::string::npos && last_marker >= rest;
}

}  // namespace

// Only the part before the first double quote is compared with the keyword,
// so only that part is upper-cased (upper-casing never makes or removes a
// double quote, so this is the first field of the upper-cased text).
bool IsIncludeLine(std::string_view text, Position* open_quote, Position* close_quote) {
  const std::size_t open = text.find('"');
  if (TrimTrailingSpaces(TrimLeadingSpaces(UpperCase(text.substr(0, open)))) != kIncludeKeyword)
    return false;
  if (open == std::string_view::npos) return false;
  const std::size_t close = text.find('"', open + 1);
  if (close == std::string_view::npos) return false;
  *open_quote = static_cast<Position>(open) + 1;
  *close_quote = static_cast<Position>(close) + 1;
  return true;
}

bool IsListed(IncludeList& list, const std::string& path) { return list.Find(path); }

// The walk keeps its own stack instead of recursing, so an include chain of
// any depth neither overflows the call stack nor keeps one file open per
// level: a file is read into memory and closed before a nested one opens.
void CollectIncludes(Workspace& workspace, const std::string& path) {
  IncludeList& list = workspace.include_list;
  const std::string directory = DirectoryPart(workspace.main_file);
  std::deque<WalkLevel> levels;
  levels.emplace_back();
  if (!levels.back().reader.Open(path)) return;

  while (!levels.empty()) {
    WalkLevel& level = levels.back();
    if (!level.in_line) {
      if (!NextLineHolding(level.reader, kIncludeKeyword, &level.line)) {
        levels.pop_back();
        if (!levels.empty()) list.LastEntry();
        continue;
      }
      level.in_line = true;
      level.rest = 0;
      level.last_declare_marker = level.line.rfind("%DECLAREFILE");
      level.last_ignore_marker = level.line.rfind("%IGNOREFILE");
    }
    const std::string_view working = std::string_view(level.line).substr(level.rest);
    Position open = 0, close = 0;
    if (!IsIncludeLine(working, &open, &close)) {
      level.in_line = false;
      continue;
    }
    std::string name = TrimSpaces(ReplaceAll(SubText(working, open, close - open), "\"", ""));
    std::string include_path = directory + name;
    level.rest += static_cast<std::size_t>(close);  // the rest behind the closing quote
    if (IsListed(list, include_path)) continue;

    list.AddEntry();
    list.SetCurrentPath(include_path);
    if (RestHolds(level.last_declare_marker, level.rest)) {
      workspace.declare_file = include_path;
      list.RemoveCurrentEntry();
    } else if (RestHolds(level.last_ignore_marker, level.rest)) {
      list.RemoveCurrentEntry();
    } else {
      WalkLevel& nested = levels.emplace_back();  // deque: `level` stays valid
      if (nested.reader.Open(include_path)) {
        level.reader.Detach();
      } else {
        levels.pop_back();
        list.LastEntry();
      }
    }
  }
}

bool RebuildIncludeList(Workspace& workspace) {
  if (!workspace.main_file_valid) return false;
  workspace.include_panel.Clear();
  workspace.declaration_panel.Clear();
  IncludeList& list = workspace.include_list;
  list.ClearEntries();
  list.AddEntry();
  list.SetCurrentPath(workspace.main_file);
  CollectIncludes(workspace, workspace.main_file);
  list.ResetPosition();
  while (list.NextEntry()) workspace.include_panel.AppendLine(list.CurrentPath());
  return true;
}

}  // namespace quorvane
