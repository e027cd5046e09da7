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

namespace {

// Appends line's Declare line to a section's text, behind a CR LF unless it
// is the first.
void AddDeclareLine(std::string_view line, std::string* lines) {
  const std::size_t before = lines->size();
  if (before > 0) lines->append("\r\n");
  if (!AppendDeclareLine(line, lines)) lines->resize(before);
}

}  // namespace

bool ScanProcedures(Workspace& workspace, const std::string& path, std::string* lines) {
  LineReader reader(workspace.read_block_size);
  if (!reader.Open(path, *workspace.files)) return false;
  std::string line;
  while (NextLineHolding(reader, {kKeyword, ""}, &line)) AddDeclareLine(line, lines);
  if (reader.failed()) {
    lines->clear();
    return false;
  }
  return true;
}

// The walk reads every file it lists (but those it cannot open), so their
// Declare lines are gathered on that same read; only the files it could not
// open are tried again here, as a scan of their own. A file whose reading
// failed on the way counts as one that cannot be read.
std::optional<DeclarationRun> GenerateDeclarations(Workspace& workspace) {
  struct ScannedFile {
    std::string path;
    std::string declares;
    bool failed = false;
  };
  std::vector<ScannedFile> scanned;
  SideScan side{kKeyword,
                [&](const std::string& path) { scanned.push_back({path, {}}); },
                [&](std::size_t file, std::string_view line) {
                  AddDeclareLine(line, &scanned[file].declares);
                },
                [&](std::size_t file) { scanned[file].failed = true; }};
  // The run's declare file is the one a marker met on this walk names; the
  // workspace keeps knowing an earlier one when this walk meets none.
  std::string earlier_declare_file;
  earlier_declare_file.swap(workspace.declare_file);
  const bool valid = RebuildIncludeList(workspace, &side);
  DeclarationRun run;
  run.declare_file = workspace.declare_file;
  if (workspace.declare_file.empty()) workspace.declare_file.swap(earlier_declare_file);
  if (!valid) return std::nullopt;
  std::unordered_map<std::string_view, ScannedFile*> by_path;
  for (ScannedFile& file : scanned) by_path.emplace(file.path, &file);

  run.listed_files = workspace.include_list.paths();
  run.sections.reserve(run.listed_files.size());
  for (const std::string& path : run.listed_files) {
    RunSection& section = run.sections.emplace_back();
    section.path = path;
    auto found = by_path.find(path);
    const bool read = found == by_path.end() ? ScanProcedures(workspace, path, &section.text)
                                             : !found->second->failed;
    if (read) {
      if (found != by_path.end()) section.text.swap(found->second->declares);
      continue;
    }
    run.unreadable_files.push_back(path);
    run.warnings.push_back({RunWarning::Kind::kUnreadableFile, path, 0, {}});
  }
  return run;
}

}  // namespace quorvane
