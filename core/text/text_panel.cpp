#include "core/text/text_panel.h"

#include <cstring>
#include <utility>

namespace quorvane {

void TextPanel::AppendLines(std::string lines) {
  if (lines.empty()) return;
  std::string_view text = lines;
  for (std::size_t end; (end = text.find("\r\n")) != std::string_view::npos;
       text.remove_prefix(end + 2))
    AppendLine(text.substr(0, end));
  AppendLine(text);
}

std::string_view TextPanel::TextView(std::string* scratch) const {
  *scratch = Text();
  return *scratch;
}

void TextPanel::ShowText(std::string_view text) {
  Clear();
  AppendLines(std::string(text));
}

void MemoryTextPanel::Clear() {
  text_.clear();
  has_lines_ = false;
  line_starts_.clear();
  starts_found_to_ = 0;
}

void MemoryTextPanel::AppendLine(std::string_view line) {
  if (has_lines_) text_ += "\r\n";
  has_lines_ = true;
  text_ += line;
}

// A section's text may be most of the list. When the panel has no room for
// it but the text has room for what the panel holds, the few bytes held so
// far move in front of the text, and the panel keeps the text's storage:
// the list is never held twice.
void MemoryTextPanel::AppendLines(std::string lines) {
  if (lines.empty()) return;
  const std::size_t joint = has_lines_ ? 2 : 0;
  const std::size_t front = text_.size() + joint;
  const std::size_t count = lines.size();
  if (text_.capacity() - text_.size() < joint + count && lines.capacity() - count >= front) {
    lines.resize(front + count);  // within its capacity: nothing moves elsewhere
    std::memmove(lines.data() + front, lines.data(), count);
    std::memcpy(lines.data(), text_.data(), text_.size());
    if (joint != 0) std::memcpy(lines.data() + text_.size(), "\r\n", 2);
    text_.swap(lines);
  } else {
    if (joint != 0) text_ += "\r\n";
    text_ += lines;
  }
  has_lines_ = true;
}

std::string MemoryTextPanel::Text() const { return text_; }

std::string MemoryTextPanel::TakeText() {
  std::string text = std::move(text_);
  Clear();
  return text;
}

void MemoryTextPanel::ShowText(std::string_view text) {
  Clear();
  text_.assign(text);
  has_lines_ = !text.empty();
}

// Lines hold neither CR nor LF, so every CR in the text begins a CR LF
// between two lines.
void MemoryTextPanel::FindLineStarts() const {
  if (!has_lines_) return;
  if (line_starts_.empty()) line_starts_.push_back(0);
  const char* data = text_.data();
  std::size_t at = starts_found_to_;
  while (const void* cr = std::memchr(data + at, '\r', text_.size() - at)) {
    at = static_cast<std::size_t>(static_cast<const char*>(cr) - data) + 2;
    line_starts_.push_back(at);
  }
  starts_found_to_ = text_.size();
}

std::size_t MemoryTextPanel::LineCount() const {
  FindLineStarts();
  return line_starts_.size();
}

std::string_view MemoryTextPanel::Line(std::size_t index) const {
  FindLineStarts();
  std::size_t begin = line_starts_[index];
  std::size_t end = index + 1 < line_starts_.size() ? line_starts_[index + 1] - 2 : text_.size();
  return std::string_view(text_).substr(begin, end - begin);
}

}  // namespace quorvane
