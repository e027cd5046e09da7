#include "core/procedure_scan.h"

#include <unordered_map>
#include <vector>

#include "core/file.h"
#include "core/include_walk.h"
#include "core/keyword_search.h"
#include "core/line_scan.h"
#include "core/text.h"

namespace quorvane {
namespace {

constexpr std::string_view kKeyword = "PROCEDURE";
constexpr Position kKeywordLength = 9;
// A line without ";" is treated as if its comment began here, so a keyword
// at position 9999 or later is never accepted.
constexpr Position kNoComment = 9999;

}  // namespace

bool AppendDeclareLine(std::string_view line, std::string* out) {
  // The keyword and the marks are looked up in the upper-cased line. Where
  // upper-casing cannot move them, the line itself serves, without a copy.
  std::string upper_copy;
  std::string_view upper = line;
  Position p = 0;
  if (AsciiFoldingMatchesUpperCase()) {
    std::size_t at = FindKeywordAnyCase(line, 0, {kKeyword, ""});
    p = at == std::string_view::npos ? 0 : static_cast<Position>(at) + 1;
  } else {
    upper_copy = UpperCase(line);
    upper = upper_copy;
    p = FindText(upper, kKeyword, 1);
  }
  if (p > 1) {
    char before = upper[static_cast<std::size_t>(p - 2)];
    if (before != ' ' && before != ':') {
      p = 0;
    } else {
      unsigned after = FirstCharCode(SubText(upper, p + kKeywordLength, 1));
      if (after != ' ' && after != '.' && after != ':') p = 0;
    }
  }
  Position q = FindText(upper, ";", 1);
  if (q == 0) q = kNoComment;
  if (!(p > 0 && p < q)) return false;

  const Position s = p + kKeywordLength;
  Position e = FindText(upper, ":", s);
  if (e == 0) e = FindText(upper, ";", s);
  if (e == 0) e = TextLength(line);
  out->append("Declare");
  out->append(line.substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(e - s + 1)));
  return true;
}

std::optional<std::string> DeclareLineFor(std::string_view line) {
  std::string declare;
  if (!AppendDeclareLine(line, &declare)) return std::nullopt;
  return declare;
}

void ScanProcedures(Workspace& workspace, const std::string& path) {
  LineReader reader;
  if (!reader.Open(path)) {
    workspace.include_panel.AppendLine("ACHTUNG: Datei " + path + " konnte nicht gelesen werden!");
    return;
  }
  std::string line;
  while (NextLineHolding(reader, {kKeyword, ""}, &line)) {
    if (std::optional<std::string> declare = DeclareLineFor(line))
      workspace.declaration_panel.AppendLine(*declare);
  }
  reader.Close();
}

// The walk reads every file it lists (but those it cannot open), so their
// Declare lines are gathered on that same read; only the files it could not
// open are tried again here, as a scan of their own.
void GenerateDeclarations(Workspace& workspace) {
  struct ScannedFile {
    std::string path;
    std::string declares;  // Declare lines, each ended by LF (they hold none)
  };
  std::vector<ScannedFile> scanned;
  SideScan side{kKeyword,
                [&](const std::string& path) { scanned.push_back({path, {}}); },
                [&](std::size_t file, std::string_view line) {
                  if (AppendDeclareLine(line, &scanned[file].declares)) scanned[file].declares += '\n';
                }};
  if (!RebuildIncludeList(workspace, &side)) return;
  std::unordered_map<std::string_view, const ScannedFile*> by_path;
  for (const ScannedFile& file : scanned) by_path.emplace(file.path, &file);

  workspace.declaration_panel.AppendLine(kHeaderLine);
  IncludeList& list = workspace.include_list;
  list.ResetPosition();
  while (list.NextEntry()) {
    const std::string path = list.CurrentPath();
    workspace.declaration_panel.AppendLine("");
    workspace.declaration_panel.AppendLine("; --- " + FileNamePart(path));
    auto found = by_path.find(path);
    if (found == by_path.end()) {
      ScanProcedures(workspace, path);
      continue;
    }
    std::string_view declares = found->second->declares;
    for (std::size_t end; (end = declares.find('\n')) != std::string_view::npos;
         declares.remove_prefix(end + 1))
      workspace.declaration_panel.AppendLine(declares.substr(0, end));
  }
}

}  // namespace quorvane
