#include "core/procedure_scan.h"

#include "core/file.h"
#include "core/include_walk.h"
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

std::optional<std::string> DeclareLineFor(std::string_view line) {
  const std::string upper = UpperCase(line);
  Position p = FindText(upper, kKeyword, 1);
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
  if (!(p > 0 && p < q)) return std::nullopt;

  const Position s = p + kKeywordLength;
  Position e = FindText(upper, ":", s);
  if (e == 0) e = FindText(upper, ";", s);
  if (e == 0) e = TextLength(line);
  return "Declare" + SubText(line, s, e - s + 1);
}

void ScanProcedures(Workspace& workspace, const std::string& path) {
  LineReader reader;
  if (!reader.Open(path)) {
    workspace.include_panel.AppendLine("ACHTUNG: Datei " + path + " konnte nicht gelesen werden!");
    return;
  }
  std::string line;
  while (NextLineHolding(reader, kKeyword, &line)) {
    if (std::optional<std::string> declare = DeclareLineFor(line))
      workspace.declaration_panel.AppendLine(*declare);
  }
  reader.Close();
}

void GenerateDeclarations(Workspace& workspace) {
  if (!RebuildIncludeList(workspace)) return;
  workspace.declaration_panel.AppendLine(kHeaderLine);
  IncludeList& list = workspace.include_list;
  list.ResetPosition();
  while (list.NextEntry()) {
    const std::string path = list.CurrentPath();
    workspace.declaration_panel.AppendLine("");
    workspace.declaration_panel.AppendLine("; --- " + FileNamePart(path));
    ScanProcedures(workspace, path);
  }
}

}  // namespace quorvane
