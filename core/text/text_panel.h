// A panel of text lines: the include panel and the declaration panel.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

class TextPanel {
 public:
  virtual ~TextPanel() = default;
  virtual void Clear() = 0;
  // line holds neither CR nor LF.
  virtual void AppendLine(std::string_view line) = 0;
  // The lines joined by CR LF, nothing after the last. A panel without lines
  // and a panel holding one empty line both give the empty text.
  virtual std::string Text() const = 0;

  // Appends the lines of a text that holds them joined by CR LF (none when
  // it is empty), as AppendLine one by one would. A panel that keeps its
  // text form itself may take the text's storage over instead of copying.
  virtual void AppendLines(std::string lines);
  // The text form, without a copy where the panel keeps it as one text;
  // otherwise it is put into *scratch. Valid until the panel changes.
  virtual std::string_view TextView(std::string* scratch) const;
  // Replaces the lines by those of a text that holds them joined by CR LF
  // (none when it is empty), leaving the text to its owner: Clear, then
  // AppendLines of a copy, unless the panel can do with less.
  virtual void ShowText(std::string_view text);
};

// A panel held in memory, for putting a list together and for tests. It keeps
// the text form itself, so Text() is a copy and nothing is joined late; the
// line starts are found only when a line is asked for.
class MemoryTextPanel : public TextPanel {
 public:
  void Clear() override;
  void AppendLine(std::string_view line) override;
  std::string Text() const override;
  void AppendLines(std::string lines) override;
  std::string_view TextView(std::string*) const override { return text_; }

  std::size_t LineCount() const;
  std::string_view Line(std::size_t index) const;
  const std::string& TextRef() const { return text_; }
  // Hands the text form over without a copy; the panel is empty then.
  std::string TakeText();
  void ShowText(std::string_view text) override;

 private:
  void FindLineStarts() const;

  std::string text_;
  bool has_lines_ = false;
  mutable std::vector<std::size_t> line_starts_;  // offset of each line in text_
  mutable std::size_t starts_found_to_ = 0;       // text_ before here is in line_starts_
};

}  // namespace quorvane
