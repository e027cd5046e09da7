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

std::string SectionName(const RunSection& section, bool* utf8) {
  // In the list's name form: on Windows the ANSI code page's bytes where the
  // name has them (see core/text/path_encoding.h).
  std::string name =
      ListNameOf(section.heading.empty() ? FileNamePart(section.path) : section.heading, utf8);
  std::replace_if(
      name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n'; }, '?');
  return name;
}

namespace {

// Notes where the lines appended while it lives stand, when they are UTF-8.
class SpanNote {
 public:
  SpanNote(const MemoryTextPanel& list, bool utf8_text, std::vector<Utf8Span>* spans)
      : list_(list), spans_(utf8_text ? spans : nullptr), begin_(list.TextRef().size()) {}
  ~SpanNote() {
    if (!spans_) return;
    // The line break the first line gets in front of it is no text of its.
    const std::size_t begin = begin_ == 0 ? 0 : begin_ + 2;
    if (list_.TextRef().size() > begin) spans_->push_back({begin, list_.TextRef().size()});
  }

 private:
  const MemoryTextPanel& list_;
  std::vector<Utf8Span>* spans_;
  std::size_t begin_;
};

std::string ListText(bool begins_with_bom, const std::vector<std::string>& comments,
                     std::vector<RunSection>& sections, std::vector<Utf8Span>* utf8) {
  MemoryTextPanel list;
  if (begins_with_bom) {
    list.AppendLine(std::string(kByteOrderMark) + std::string(kHeaderLine));
  } else {
    list.AppendLine(kHeaderLine);
  }
  {
    const SpanNote note(list, begins_with_bom && !comments.empty(), utf8);
    for (const std::string& comment : comments) list.AppendLine(comment);
  }
  for (RunSection& section : sections) {
    list.AppendLine("");
    bool utf8_name = false;
    const std::string name = SectionName(section, &utf8_name);
    {
      const SpanNote note(list, utf8_name, utf8);
      list.AppendLine("; --- " + name);
    }
    const SpanNote note(list, section.begins_with_bom && !section.text.empty(), utf8);
    list.AppendLines(std::move(section.text));
    section.text = {};
  }
  return list.TakeText();
}

}  // namespace

std::string DeclarationListText(DeclarationRun& run, const std::vector<std::string>& comments,
                                std::vector<Utf8Span>* utf8) {
  return ListText(run.begins_with_bom, comments, run.sections, utf8);
}

std::string ModuleListText(ModuleDeclarations& module, const std::vector<std::string>& comments,
                           std::vector<Utf8Span>* utf8) {
  return ListText(module.begins_with_bom, comments, module.sections, utf8);
}

}  // namespace quorvane
