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
};

// A panel held in memory, for the command-line tool and for tests. It keeps
// the text form itself, so Text() is a copy and nothing is joined late.
class MemoryTextPanel : public TextPanel {
 public:
  void Clear() override;
  void AppendLine(std::string_view line) override;
  std::string Text() const override;

  std::size_t LineCount() const { return line_starts_.size(); }
  std::string_view Line(std::size_t index) const;
  const std::string& TextRef() const { return text_; }

 private:
  std::string text_;
  std::vector<std::size_t> line_starts_;  // offset of each line in text_
};

}  // namespace quorvane
