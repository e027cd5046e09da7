#include "core/compiler_reading/source_reader.h"

#include <algorithm>
#include <cstring>

#include "core/compiler_reading/statements.h"
#include "core/keyword_search.h"

namespace quorvane::compiler_reading {
namespace {

constexpr std::size_t kBlock = 256 * 1024;
constexpr std::size_t kNone = std::string_view::npos;
constexpr Keywords kKeywordPairs[] = {{"PROCEDURE", "INCLUDE"}, {"COMPILER", "MODULE"}, {"MACRO", ""}};

constexpr char kMark[] = "\xEF\xBB\xBF";

bool IsTerminator(char c) { return c == '\n' || c == '\r' || c == '\0'; }

}  // namespace

SourceReader::SourceReader(std::unique_ptr<ByteSource> source) : source_(std::move(source)) {
  for (int k = 0; k < kPairs; ++k) hit_[k] = kNone;
}

bool SourceReader::Fill() {
  if (at_end_) return false;
  // Keep the unread bytes, and the line passed over last while its text may
  // still be asked for.
  const std::size_t keep = skipped_valid_ ? std::min(skipped_begin_, pos_) : pos_;
  if (keep > 0) {
    std::memmove(buffer_.get(), buffer_.get() + keep, end_ - keep);
    end_ -= keep;
    pos_ -= keep;
    lines_end_ -= keep;
    skipped_begin_ -= std::min(skipped_begin_, keep);
    skipped_end_ -= std::min(skipped_end_, keep);
    base_ += keep;
    for (int k = 0; k < kPairs; ++k) {
      hit_[k] = kNone;
      searched_to_[k] = 0;
    }
  }
  if (capacity_ - end_ < kBlock / 2) {
    const std::size_t bigger = std::max(kBlock, capacity_ * 2);
    std::unique_ptr<char[]> grown(new char[bigger]);
    if (end_ > 0) std::memcpy(grown.get(), buffer_.get(), end_);
    buffer_ = std::move(grown);
    capacity_ = bigger;
  }
  std::size_t got = 0;
  const ReadStatus status = source_ ? source_->Read(buffer_.get() + end_, capacity_ - end_, &got)
                                    : ReadStatus::kEnd;
  if (status != ReadStatus::kData) {
    failed_ = status == ReadStatus::kError;
    at_end_ = true;
    source_.reset();
    lines_end_ = end_;
    return end_ > pos_;
  }
  end_ += got;
  if (!started_) {
    // The mark is not part of the first line. Until three bytes are in (or
    // fewer that could not begin a mark), no line is handed out.
    const std::size_t have = std::min<std::size_t>(end_, 3);
    if (std::memcmp(buffer_.get(), kMark, have) != 0) {
      started_ = true;
    } else if (have == 3) {
      started_ = begins_with_bom_ = true;
      pos_ = 3;
    } else {
      lines_end_ = pos_;
      return true;
    }
  }
  // Complete lines end behind the last terminator; a CR as the very last
  // byte may be the first half of a CR LF.
  std::size_t last = buffer_[end_ - 1] == '\r' ? end_ - 1 : end_;
  while (last > pos_ && !IsTerminator(buffer_[last - 1])) --last;
  lines_end_ = std::max(last, pos_);
  return true;
}

std::size_t SourceReader::NextHit() {
  const std::string_view lines(buffer_.get(), lines_end_);
  std::size_t nearest = kNone;
  for (int k = 0; k < kPairs; ++k) {
    if (hit_[k] == kNone ? searched_to_[k] < lines_end_ : hit_[k] < pos_) {
      hit_[k] = FindKeywordAnyCase(lines, pos_, kKeywordPairs[k]);
      searched_to_[k] = lines_end_;
    }
    nearest = std::min(nearest, hit_[k]);
  }
  return nearest;
}

// Passes over the whole lines in [pos_, until), remembering the last of them.
void SourceReader::PassOver(std::size_t until) {
  if (until == pos_) return;
  std::size_t end = until - 1;  // its terminator
  if (buffer_[end] == '\n' && end > pos_ && buffer_[end - 1] == '\r') --end;
  if (!IsTerminator(buffer_[end])) end = until;  // the file's last line, without one
  skipped_end_ = end;
  skipped_begin_ = FindLineStart(std::string_view(buffer_.get(), end), end);
  skipped_begin_ = std::max(skipped_begin_, pos_);
  skipped_valid_ = true;
  pos_ = until;
}

void SourceReader::TakeLine(std::size_t begin, SourceLine* line) {
  const std::string_view lines(buffer_.get(), lines_end_);
  const std::size_t end = FindLineEnd(lines, begin);
  line->text = lines.substr(begin, end - begin);
  line->offset = base_ + begin;
  line->continues_skipped =
      skipped_valid_ &&
      LineContinues(std::string_view(buffer_.get() + skipped_begin_, skipped_end_ - skipped_begin_));
  skipped_valid_ = false;
  pos_ = end;
  if (pos_ < lines_end_) {
    ++pos_;
    if (buffer_[end] == '\r' && pos_ < lines_end_ && buffer_[pos_] == '\n') ++pos_;
  }
}

bool SourceReader::NextKeywordLine(SourceLine* line) {
  for (;;) {
    if (pos_ == lines_end_ && !Fill()) return false;
    if (pos_ == lines_end_) continue;
    const std::size_t hit = NextHit();
    if (hit == kNone) {
      PassOver(lines_end_);
      continue;
    }
    const std::size_t begin = std::max(FindLineStart(std::string_view(buffer_.get(), hit), hit), pos_);
    PassOver(begin);
    TakeLine(begin, line);
    return true;
  }
}

bool SourceReader::NextLine(SourceLine* line) {
  for (;;) {
    if (pos_ == lines_end_ && !Fill()) return false;
    if (pos_ == lines_end_) continue;
    TakeLine(pos_, line);
    return true;
  }
}

void SourceReader::Detach() {
  if (!source_) return;
  const std::int64_t size = source_->Size();
  const std::size_t need = (end_ - pos_) + (size > 0 ? static_cast<std::size_t>(size) : 0) + kBlock;
  if (need > capacity_ - end_) {  // room for the rest at once
    std::unique_ptr<char[]> grown(new char[end_ + need]);
    if (end_ > 0) std::memcpy(grown.get(), buffer_.get(), end_);
    buffer_ = std::move(grown);
    capacity_ = end_ + need;
  }
  while (Fill()) {
    if (at_end_) break;
  }
}

std::vector<std::size_t> LineNumbersAt(FileSystem& files, const std::string& path,
                                       const std::vector<std::uint64_t>& offsets) {
  std::vector<std::size_t> numbers(offsets.size(), 0);
  std::unique_ptr<ByteSource> source = files.OpenForReading(path);
  if (!source) return numbers;
  std::vector<char> block(kBlock);
  std::uint64_t at = 0;
  std::size_t line = 1, next = 0;
  bool after_cr = false;
  std::size_t got = 0;
  while (next < offsets.size() && source->Read(block.data(), block.size(), &got) == ReadStatus::kData) {
    for (std::size_t i = 0; i < got && next < offsets.size(); ++i, ++at) {
      while (next < offsets.size() && offsets[next] <= at) numbers[next++] = line;
      const char c = block[i];
      if (c == '\n' && after_cr) {
        after_cr = false;
        continue;  // the second half of a CR LF
      }
      after_cr = c == '\r';
      if (IsTerminator(c)) ++line;
    }
  }
  while (next < offsets.size()) numbers[next++] = line;
  return numbers;
}

}  // namespace quorvane::compiler_reading
