/*
 * Builds the list's text: the header line, after a byte order mark if the run begins with one,
 * then for each section an empty line, its heading and its text. The sections' texts are used up
 * on the way, so a second call on the same run would give headings only.
 */
#include "core/declare_list_format.h"

#include <algorithm>
#include <utility>

#include "core/text.h"
#include "core/text_panel.h"

namespace quorvane {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

namespace {

// A line break in a name would end the comment line early and leave the rest of the name standing
// as a line of the list.
std::string OneLine(std::string name) {
  std::replace_if(
      name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n'; }, '?');
  return name;
}

}  // namespace

std::string SectionName(std::string_view path) { return OneLine(FileNamePart(path)); }

namespace {

std::string ListText(bool begins_with_bom, std::vector<RunSection>& sections) {
  MemoryTextPanel list;
  if (begins_with_bom) {
    list.AppendLine(std::string(kByteOrderMark) + std::string(kHeaderLine));
  } else {
    list.AppendLine(kHeaderLine);
  }
  for (RunSection& section : sections) {
    list.AppendLine("");
    list.AppendLine("; --- " + (section.heading.empty() ? SectionName(section.path)
                                                        : OneLine(section.heading)));
    list.AppendLines(std::move(section.text));
    section.text = {};
  }
  return list.TakeText();
}

}  // namespace

std::string DeclarationListText(DeclarationRun& run) {
  return ListText(run.begins_with_bom, run.sections);
}

std::string ModuleListText(ModuleDeclarations& module) {
  return ListText(module.begins_with_bom, module.sections);
}

}  // namespace quorvane
