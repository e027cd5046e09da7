#include "core/declare_file/declare_list_format.h"

#include <algorithm>
#include <utility>

#include "core/text/path_encoding.h"
#include "core/text/text.h"
#include "core/text/text_panel.h"

namespace quorvane {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string SectionName(const RunSection& section) {
  // In the list's name form: on Windows the ANSI code page's bytes where the
  // name has them (see core/text/path_encoding.h).
  std::string name =
      ListNameOf(section.heading.empty() ? FileNamePart(section.path) : section.heading);
  std::replace_if(
      name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n'; }, '?');
  return name;
}

namespace {

std::string ListText(bool begins_with_bom, const std::vector<std::string>& comments,
                     std::vector<RunSection>& sections) {
  MemoryTextPanel list;
  if (begins_with_bom) {
    list.AppendLine(std::string(kByteOrderMark) + std::string(kHeaderLine));
  } else {
    list.AppendLine(kHeaderLine);
  }
  for (const std::string& comment : comments) list.AppendLine(comment);
  for (RunSection& section : sections) {
    list.AppendLine("");
    list.AppendLine("; --- " + SectionName(section));
    list.AppendLines(std::move(section.text));
    section.text = {};
  }
  return list.TakeText();
}

}  // namespace

std::string DeclarationListText(DeclarationRun& run, const std::vector<std::string>& comments) {
  return ListText(run.begins_with_bom, comments, run.sections);
}

std::string ModuleListText(ModuleDeclarations& module, const std::vector<std::string>& comments) {
  return ListText(module.begins_with_bom, comments, module.sections);
}

}  // namespace quorvane
