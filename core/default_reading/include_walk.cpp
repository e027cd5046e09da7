#include "core/default_reading/include_walk.h"

#include <deque>

#include "core/scan/bytes.h"
#include "core/scan/line_reader.h"
#include "core/scan/keyword_search.h"
#include "core/scan/line_scan.h"
#include "core/scan/walk_files.h"
#include "core/text/path_encoding.h"

namespace quorvane {
namespace {

constexpr std::string_view kIncludeKeyword = "INCLUDEFILE";

// One file of the walk that is being read. A file whose include is being
// followed keeps its line and where the rest behind that include begins.
// The rest is never copied: a line may hold many thousands of includes, and
// copying or upper-casing the rest for each of them made such a line take
// time quadratic in its length.
struct WalkLevel {
  explicit WalkLevel(std::size_t block_size) : reader(block_size) {}
  LineReader reader;
  std::size_t side_file = 0;  // the file's number for the side scan
  std::string line;
  std::size_t rest = 0;  // where the part still to be looked at begins
  bool in_line = false;  // line still has a part to be looked at
  // Where the last of each marker begins in line (npos: none). A rest holds
  // a marker exactly when that marker's last occurrence lies in it.
  std::size_t last_declare_marker = std::string::npos;
  std::size_t last_ignore_marker = std::string::npos;
};

bool RestHolds(std::size_t last_marker, std::size_t rest) {
  return last_marker != std::string::npos && last_marker >= rest;
}

}  // namespace

bool IsIncludeLine(std::string_view text, Position* open_quote, Position* close_quote) {
  // The keyword test is made on the upper-cased part before the first quote
  // (upper-casing never makes or removes a quote). Where upper-casing cannot
  // move the keyword or the marks, comparing the part itself in any letter
  // case is the same test, without a copy.
  const std::size_t open = text.find('"');
  const std::string_view before_quote = text.substr(0, open);
  if (AsciiFoldingMatchesUpperCase()) {
    std::size_t first = before_quote.find_first_not_of(' ');
    std::size_t last = before_quote.find_last_not_of(' ');
    if (first == std::string_view::npos || last - first + 1 != kIncludeKeyword.size() ||
        FindKeywordAnyCase(before_quote.substr(first, kIncludeKeyword.size()), 0,
                           {kIncludeKeyword, ""}) != 0)
      return false;
  } else if (TrimTrailingSpaces(TrimLeadingSpaces(UpperCase(before_quote))) != kIncludeKeyword) {
    return false;
  }
  if (open == std::string_view::npos) return false;
  const std::size_t close = text.find('"', open + 1);
  if (close == std::string_view::npos) return false;
  *open_quote = static_cast<Position>(open) + 1;
  *close_quote = static_cast<Position>(close) + 1;
  return true;
}

bool IsListed(IncludeList& list, const std::string& path) { return list.Find(path); }

bool IsXIncludeLine(std::string_view text) {
  constexpr std::string_view kWord = "XINCLUDEFILE";
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos || text.size() - first < kWord.size()) return false;
  for (std::size_t i = 0; i < kWord.size(); ++i)
    if (!SameLetter(text[first + i], kWord[i])) return false;
  if (first + kWord.size() == text.size()) return true;
  // A '$' goes on with the word too: XIncludeFile$ would be a name.
  const char after = text[first + kWord.size()];
  return !IsWordByte(after) && after != '$';
}

// The walk keeps its own stack instead of recursing, so an include chain of
// any depth neither overflows the call stack nor keeps more files open than
// ChainFiles lets it.
void CollectIncludes(const Workspace& workspace, DefaultReading& reading, const std::string& path,
                     SideScan* side) {
  IncludeList& list = reading.include_list;
  const std::string directory = DirectoryPart(workspace.main_file);
  const PreparedKeywords keywords({kIncludeKeyword, side ? side->keyword : std::string_view()}, {},
                                  side ? side->standing : Standing{});
  std::size_t files_opened = 0;
  std::deque<WalkLevel> levels;
  ChainFiles chain;
  HeldLine held;
  auto enter = [&](const std::string& file) {
    std::unique_ptr<ByteSource> source =
        chain.OpenNested(*workspace.files, file, levels.size(),
                         [&](std::size_t waiting) { levels[waiting].reader.Detach(); });
    if (!source) return false;
    // a deque: references to the others stay valid
    WalkLevel& level = levels.emplace_back(reading.read_block_size);
    level.reader.Open(std::move(source));
    level.side_file = files_opened++;
    if (side) side->opened(file, level.reader.SourceSize());
    return true;
  };
  if (!enter(path)) return;

  while (!levels.empty()) {
    WalkLevel& level = levels.back();
    if (!level.in_line) {
      if (!NextLineHolding(level.reader, keywords, &held)) {
        if (side && level.reader.failed()) {
          side->failed(level.side_file);
        } else if (side && level.reader.changed()) {
          side->changed(level.side_file);
        }
        if (side && side->marked && level.reader.begins_with_bom()) side->marked(level.side_file);
        levels.pop_back();
        if (!levels.empty()) list.LastEntry();
        continue;
      }
      // A line whose first keyword is the side scan's is no include line:
      // the part before its first quote holds that keyword, or holds none.
      const bool side_first = held.hit != std::string_view::npos && held.second;
      if (side) {
        std::size_t at = held.hit;
        if (at != std::string_view::npos && !held.second)
          at = FindKeywordAnyCase(held.text, at + 1, {side->keyword, ""});
        if (held.hit == std::string_view::npos || at != std::string_view::npos)
          side->line(level.side_file, held.text, at);
      }
      if (side_first) continue;
      // Only the search's own lines can hold the word; they are few.
      if (IsXIncludeLine(held.text)) {
        ++reading.xinclude_lines_passed;
        continue;
      }
      // Only an include line is kept, as the walk may read other files
      // before it is done with it.
      level.line.assign(held.text);
      level.in_line = true;
      level.rest = 0;
    }
    const std::string_view working = std::string_view(level.line).substr(level.rest);
    Position open = 0, close = 0;
    if (!IsIncludeLine(working, &open, &close)) {
      level.in_line = false;
      continue;
    }
    if (level.rest == 0) {  // the line's first include: most lines have none
      level.last_declare_marker = level.line.rfind("%DECLAREFILE");
      level.last_ignore_marker = level.line.rfind("%IGNOREFILE");
    }
    std::string name = TrimSpaces(ReplaceAll(SubText(working, open, close - open), "\"", ""));
    std::string include_path = directory + FromSourceBytes(name);
    level.rest += static_cast<std::size_t>(close);  // the rest behind the closing quote
    if (IsListed(list, include_path)) continue;

    list.AddEntry();
    list.SetCurrentPath(include_path);
    if (RestHolds(level.last_declare_marker, level.rest)) {
      reading.declare_file = include_path;
      list.RemoveCurrentEntry();
    } else if (RestHolds(level.last_ignore_marker, level.rest)) {
      list.RemoveCurrentEntry();
    } else if (!enter(include_path)) {
      list.LastEntry();
    }
  }
}

bool RebuildIncludeList(const Workspace& workspace, DefaultReading& reading, SideScan* side) {
  if (!workspace.main_file_valid) return false;
  IncludeList& list = reading.include_list;
  list.ClearEntries();
  list.AddEntry();
  list.SetCurrentPath(workspace.main_file);
  reading.xinclude_lines_passed = 0;
  CollectIncludes(workspace, reading, workspace.main_file, side);
  list.ResetPosition();
  return true;
}

}  // namespace quorvane
