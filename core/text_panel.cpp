/*
 * Keeps the joined text and the offset of each line in step, so a line can be cut out without a
 * copy.
 */
#include "core/text_panel.h"

namespace quorvane {

void MemoryTextPanel::Clear() {
  text_.clear();
  line_starts_.clear();
}

void MemoryTextPanel::AppendLine(std::string_view line) {
  // Asks line_starts_, as text_ is also empty after one empty line.
  if (!line_starts_.empty()) text_ += "\r\n";
  line_starts_.push_back(text_.size());
  text_ += line;
}

std::string MemoryTextPanel::Text() const { return text_; }

std::string_view MemoryTextPanel::Line(std::size_t index) const {
  std::size_t begin = line_starts_[index];
  // The 2 is the CR LF before the next line.
  std::size_t end = index + 1 < line_starts_.size() ? line_starts_[index + 1] - 2 : text_.size();
  return std::string_view(text_).substr(begin, end - begin);
}

}  // namespace quorvane
