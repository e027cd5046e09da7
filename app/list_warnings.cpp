/*
 * Turns the warnings of a run into comment lines for a declare list and into one summary line for
 * the batch notice. The lines keep the order of the warnings, and each names its file through the
 * section with the same path. The summary works later, from the counts stored beside the finished
 * lists.
 */
#include "app/list_warnings.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "app/messages.h"
#include "core/declare_file/declare_list_format.h"
#include "core/text/path_encoding.h"
#include "core/text/text.h"

namespace quorvane {
namespace {

std::string_view WordsBefore(RunWarning::Kind kind) {
  switch (kind) {
    case RunWarning::Kind::kUnreadableFile:
      return kUnreadableFileBefore;
    case RunWarning::Kind::kIncludeNotEvaluated:
      return kIncludeNotEvaluated;
    case RunWarning::Kind::kConditionNotEvaluated:
      return kConditionNotEvaluated;
    case RunWarning::Kind::kMarkerNotTaken:
      return kMarkerNotTaken;
    case RunWarning::Kind::kXIncludeLinesPassed:
      break;
  }
  return {};
}

std::string OneLine(std::string text) {
  // Replaces byte for byte, so a CR LF pair becomes two question marks.
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, '?');
  return text;
}

}  // namespace

std::vector<std::string> ListWarningLines(const std::vector<RunWarning>& warnings,
                                          const std::vector<RunSection>& sections,
                                          bool utf8_list) {
  // The keys and pointers refer into sections, which outlives the map. Of two sections with one
  // path, the first is kept.
  std::unordered_map<std::string_view, const RunSection*> by_path;
  for (const RunSection& section : sections) by_path.emplace(section.path, &section);
  std::vector<std::string> lines;
  for (const RunWarning& warning : warnings) {
    // The default reading's hint about XIncludeFile lines is no warning
    // about the list; that reading puts none into it anyway.
    if (warning.kind == RunWarning::Kind::kXIncludeLinesPassed) continue;
    const auto found = by_path.find(warning.path);
    // A file without a section gets a temporary one holding just its path, so both cases are named
    // by the same rules.
    const std::string name =
        SectionName(found != by_path.end() ? *found->second : RunSection{warning.path, {}});
    std::string line = "; ";
    // Only the program's own words are converted to the list's encoding; the statement below keeps
    // the bytes it has.
    line += ProgramTextInList(WordsBefore(warning.kind), utf8_list);
    line += name;
    if (warning.kind == RunWarning::Kind::kUnreadableFile) {
      line += ProgramTextInList(kUnreadableFileAfter, utf8_list);
    } else {
      line += ": ";
      line += OneLine(warning.statement);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string WarningsNoticeLine(const std::vector<ListForFile>& lists) {
  // The first list's count is already the total. Adding the modules' counts would count warnings
  // twice: counts of 3, 0 and 2 are announced as 3, with the first and third files named.
  if (lists.empty() || lists.front().warnings == 0) return {};
  const std::size_t count = lists.front().warnings;
  std::string line = std::to_string(count);
  line += count == 1 ? kWarningInLists : kWarningsInLists;
  bool first = true;
  for (const ListForFile& list : lists) {
    if (list.warnings == 0) continue;
    if (!first) line += ", ";
    first = false;
    line += FileNamePart(list.path);
  }
  return line;
}

}  // namespace quorvane
