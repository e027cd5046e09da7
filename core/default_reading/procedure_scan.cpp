#include "core/default_reading/procedure_scan.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/scan/line_reader.h"
#include "core/default_reading/include_walk.h"
#include "core/scan/keyword_search.h"
#include "core/scan/line_scan.h"
#include "core/scan/walk_files.h"
#include "core/text/text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define QUORVANE_SSE2 1
#endif

namespace quorvane {
namespace {

constexpr std::string_view kKeyword = "PROCEDURE";
constexpr Position kKeywordLength = 9;
// A line without ";" is treated as if its comment began here, so a keyword
// at position 9999 or later is never accepted.
constexpr Position kNoComment = 9999;
// DeclareTailAt takes no line whose keyword stands elsewhere than at the
// line's start or between these, so the search need not hand such lines out
// (EndProcedure and ProcedureReturn make most lines that hold the keyword).
constexpr Standing kKeywordStanding{" :", " .:"};

}  // namespace

bool AppendDeclareLine(std::string_view line, std::string* out) {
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
  if (!(p > 0 && p < q)) return false;

  const Position s = p + kKeywordLength;
  Position e = FindText(upper, ":", s);
  if (e == 0) e = FindText(upper, ";", s);
  if (e == 0) e = TextLength(line);
  out->append("Declare");
  out->append(line.substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(e - s + 1)));
  return true;
}

namespace {

// Where the tail that begins at from ends (one past its last byte): behind
// the first ':', or failing that behind the first ';', or at the end. Both
// marks are looked for in one pass; a ';' only stands when no ':' follows.
std::size_t TailEnd(std::string_view line, std::size_t from) {
  const char* data = line.data();
  const std::size_t size = line.size();
  std::size_t semicolon = std::string_view::npos;
  std::size_t i = from;
#if QUORVANE_SSE2
  const __m128i colons = _mm_set1_epi8(':');
  const __m128i semicolons = _mm_set1_epi8(';');
  for (; i + 16 <= size; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const unsigned colon = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, colons)));
    if (colon != 0) return i + static_cast<unsigned>(__builtin_ctz(colon)) + 1;
    if (semicolon == std::string_view::npos) {
      const unsigned semi =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, semicolons)));
      if (semi != 0) semicolon = i + static_cast<unsigned>(__builtin_ctz(semi));
    }
  }
#endif
  for (; i < size; ++i) {
    if (data[i] == ':') return i + 1;
    if (data[i] == ';' && semicolon == std::string_view::npos) semicolon = i;
  }
  return semicolon == std::string_view::npos ? size : semicolon + 1;
}

}  // namespace

// The steps of AppendDeclareLine with the keyword already found and the
// marks looked for on the line itself, where they stand as in its upper-cased
// copy. A ';' anywhere before the keyword is a comment around it; with none
// before it, the 9999 of a line without ';' matters only to a keyword that
// far on, and only when no ';' follows it either.
bool DeclareTailAt(std::string_view line, std::size_t at, std::string_view* tail) {
  if (at == std::string_view::npos) return false;
  const std::size_t size = line.size();
  const std::size_t s = at + static_cast<std::size_t>(kKeywordLength);
  if (at > 0) {
    const char before = line[at - 1];
    if (before != ' ' && before != ':') return false;
    if (s >= size) return false;
    const char after = line[s];
    if (after != ' ' && after != '.' && after != ':') return false;
    if (std::memchr(line.data(), ';', at) != nullptr) return false;
    if (at + 1 >= static_cast<std::size_t>(kNoComment) &&
        (s >= size || std::memchr(line.data() + s, ';', size - s) == nullptr))
      return false;
  }
  *tail = line.substr(s, TailEnd(line, s) - s);
  return true;
}

std::optional<std::string> DeclareLineFor(std::string_view line) {
  std::string declare;
  if (!AppendDeclareLine(line, &declare)) return std::nullopt;
  return declare;
}

namespace {

// Appends line's Declare line to a section's text, behind a CR LF unless it
// is the first. keyword_at is where the search found the keyword; npos where
// lines come without a search, and then the line is tested whole.
void AddDeclareLine(std::string_view line, std::size_t keyword_at, std::string* lines) {
  if (keyword_at == std::string_view::npos && !AsciiFoldingMatchesUpperCase()) {
    const std::size_t before = lines->size();
    if (before > 0) lines->append("\r\n");
    if (!AppendDeclareLine(line, lines)) lines->resize(before);
    return;
  }
  std::string_view tail;
  if (!DeclareTailAt(line, keyword_at, &tail)) return;
  if (!lines->empty()) lines->append("\r\n");
  lines->append("Declare");
  lines->append(tail);
}

// In this reading a Declare line is never longer than the source line it
// comes from, nor are the CR LF between them longer than the line ends they
// replace, so a file's size is room enough: the text of a large file is
// never moved while it grows, nor held twice while it moves. Only a file
// that grows while it is read can need more, and then the string grows as
// strings do. Small files grow as strings do as well: their copies cost
// little, and a file's size for each would spread their few lines over
// fresh pages of their own.
constexpr std::int64_t kReserveFrom = 1 << 20;

void ReserveForFile(std::int64_t size, std::string* lines) {
  if (size >= kReserveFrom) lines->reserve(static_cast<std::size_t>(size));
}

}  // namespace

namespace {

struct ScannedFile {
  std::string path;
  std::string declares;
  bool failed = false;
  bool changed = false;
  bool begins_with_bom = false;
};

// One walk over the tree, gathering every file's Declare lines on the walk's
// read of it: each file is read once. A file whose reading failed on the
// way counts as one that cannot be read, and with changed_is_unreadable so
// does one that changed while it was read.
std::optional<DeclarationRun> WalkAndScan(const Workspace& workspace, DefaultReading& reading,
                                          bool changed_is_unreadable, bool* changed) {
  std::vector<ScannedFile> scanned;
  SideScan side{kKeyword,
                kKeywordStanding,
                [&](const std::string& path, std::int64_t size) {
                  scanned.push_back({path, {}});
                  ReserveForFile(size, &scanned.back().declares);
                },
                [&](std::size_t file, std::string_view line, std::size_t keyword_at) {
                  AddDeclareLine(line, keyword_at, &scanned[file].declares);
                },
                [&](std::size_t file) { scanned[file].failed = true; },
                [&](std::size_t file) { scanned[file].changed = true; },
                [&](std::size_t file) { scanned[file].begins_with_bom = true; }};
  if (!workspace.main_file_valid) return std::nullopt;
  // The run's declare file is the one a marker met on this walk names.
  reading.declare_file.clear();
  RebuildIncludeList(workspace, reading, &side);
  DeclarationRun run;
  run.declare_file = reading.declare_file;
  std::unordered_map<std::string_view, ScannedFile*> by_path;
  for (ScannedFile& file : scanned) {
    by_path.emplace(file.path, &file);
    if (file.changed) *changed = true;
  }

  run.listed_files = reading.include_list.paths();
  run.sections.reserve(run.listed_files.size());
  for (const std::string& path : run.listed_files) {
    RunSection& section = run.sections.emplace_back();
    section.path = path;
    // A listed file the walk did not read could not be opened.
    auto found = by_path.find(path);
    const bool walked = found != by_path.end();
    const bool read =
        walked && !found->second->failed && !(found->second->changed && changed_is_unreadable);
    // Opened by the walk but not read whole (a read failed, or it never
    // held still): its includes or its Declare lines are missing.
    if (walked && !read) run.incomplete_files.push_back(path);
    if (read) {
      section.text.swap(found->second->declares);
      section.begins_with_bom = found->second->begins_with_bom;
      continue;
    }
    run.unreadable_files.push_back(path);
    run.warnings.push_back({RunWarning::Kind::kUnreadableFile, path, 0, {}});
  }
  if (reading.xinclude_lines_passed > 0)
    run.warnings.push_back(
        {RunWarning::Kind::kXIncludeLinesPassed, {}, reading.xinclude_lines_passed, {}});
  return run;
}

}  // namespace

std::optional<DeclarationRun> GenerateDeclarations(const Workspace& workspace,
                                                   DefaultReading& reading) {
  bool changed = false;
  return WalkUntilFilesHoldStill(
      [&](bool last_try) {
        changed = false;
        return WalkAndScan(workspace, reading, last_try, &changed);
      },
      [&](const std::optional<DeclarationRun>&) { return changed; });
}

}  // namespace quorvane
