// The buffering and line splitting above the platform's file calls.
#include "core/scan/line_reader.h"

#include <algorithm>
#include <cstring>

#include "core/scan/bytes.h"

namespace quorvane {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace

LineReader::~LineReader() { Close(); }

bool LineReader::Open(const std::string& path, FileSystem& files) {
  return Open(files.OpenForReading(path));
}

bool LineReader::Open(std::unique_ptr<ByteSource> source) {
  Close();
  if (!source) return false;
  source_ = std::move(source);
  size_ = source_->Size();
  open_ = true;
  return true;
}

void LineReader::Close() {
  source_.reset();
  size_ = -1;
  open_ = failed_ = changed_ = false;
  buffer_.reset();
  capacity_ = pos_ = end_ = lines_end_ = 0;
  bytes_read_ = 0;
  mark_bytes_ = 0;
}

void LineReader::TakeEnd() {
  // Asked at the end of the read: a file written meanwhile differs from its
  // open by then, whichever bytes the reads saw.
  changed_ = source_->Changed();
  source_.reset();
  lines_end_ = end_;
}

// Room for at least `room` more bytes behind the buffered ones.
void LineReader::Grow(std::size_t room) {
  const std::size_t bigger = std::max(end_ + room, capacity_ * 2);
  std::unique_ptr<char[]> grown(new char[bigger]);
  if (end_ > 0) std::memcpy(grown.get(), buffer_.get(), end_);
  buffer_ = std::move(grown);
  capacity_ = bigger;
}

bool LineReader::Fill() {
  if (!source_) return false;
  if (pos_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
  }
  if (!buffer_) {
    // A file smaller than a block gets a buffer of its size, and one byte
    // for the read that finds the end.
    std::size_t first = block_size_;
    if (size_ >= 0 && static_cast<std::uint64_t>(size_) < block_size_)
      first = static_cast<std::size_t>(size_) + 1;
    Grow(first);
  } else if (end_ == capacity_) {
    Grow(block_size_);
  }
  std::size_t got = 0;
  const ReadStatus status = source_->Read(buffer_.get() + end_, capacity_ - end_, &got);
  if (status != ReadStatus::kData || got == 0) {
    if (status == ReadStatus::kError) {
      // The line the failure cut off is no line: keep what ends in a terminator.
      failed_ = true;
      while (end_ > pos_ && !IsTerminator(buffer_[end_ - 1])) --end_;
    }
    TakeEnd();
    return false;
  }
  // The first bytes of the file may come one read at a time.
  for (std::size_t i = 0; i < got && mark_bytes_ >= 0 && mark_bytes_ < 3; ++i)
    mark_bytes_ = buffer_[end_ + i] == kByteOrderMark[mark_bytes_] ? mark_bytes_ + 1 : -1;
  end_ += got;
  bytes_read_ += static_cast<std::int64_t>(got);
  // Complete lines end behind the last terminator; a CR as the very last
  // byte may be the first half of a CR LF, so it waits for the next byte.
  std::size_t last = buffer_[end_ - 1] == '\r' ? end_ - 1 : end_;
  while (last > pos_ && !IsTerminator(buffer_[last - 1])) --last;
  lines_end_ = last;
  return true;
}

bool LineReader::ReadMore() { return Fill(); }

int LineReader::TakeByte() {
  if (pos_ == end_ && !Fill()) return -1;
  return static_cast<unsigned char>(buffer_[pos_++]);
}

void LineReader::PutBack() { --pos_; }

// A line is there once its terminator or the end of the file is: a read that
// fails behind its first bytes takes the line away.
bool LineReader::AtEnd() {
  if (!open_) return true;
  while (pos_ >= lines_end_ && source_) Fill();
  return pos_ == end_;
}

std::string LineReader::ReadLine() {
  std::string line;
  if (!open_) return line;
  for (;;) {
    if (pos_ == end_ && !Fill()) return line;
    const char* begin = buffer_.get() + pos_;
    const char* stop = buffer_.get() + end_;
    const char* hit = std::find_if(begin, stop, IsTerminator);
    line.append(begin, hit);
    pos_ += static_cast<std::size_t>(hit - begin);
    if (hit == stop) continue;
    ++pos_;
    if (*hit == '\r') {
      int next = TakeByte();
      if (next != -1 && next != '\n') PutBack();
    }
    return line;
  }
}

std::string_view LineReader::PeekLines() {
  if (!open_) return {};
  for (;;) {
    if (pos_ < lines_end_) return {buffer_.get() + pos_, lines_end_ - pos_};
    if (!source_) return {buffer_.get() + pos_, end_ - pos_};  // the last line, or nothing
    Fill();
  }
}

void LineReader::Consume(std::size_t count) { pos_ += std::min(count, end_ - pos_); }

// A small buffer that holds every byte the file had at its open stays as
// it is: a small file is read whole at its first read, and a walk deep in a
// chain of them holds one for each. The file is closed without the read
// that would find its end; one that grew or changed since its open tells so
// (see changed), as at any end.
bool LineReader::DetachKeepsBytes() const {
  constexpr std::size_t kSmall = 4096;
  return open_ && capacity_ <= kSmall && HoldsAllBytes();
}

bool LineReader::HoldsAllBytes() const {
  return open_ && (!source_ || (size_ >= 0 && bytes_read_ >= size_));
}

void LineReader::Detach() {
  if (!open_) return;
  if (DetachKeepsBytes()) {
    if (source_) TakeEnd();
    return;
  }
  // Room for the whole rest at once: growing step by step would hold up to
  // twice the file while it is read.
  const std::size_t buffered = end_ - pos_;
  const std::size_t unread =
      source_ && size_ > bytes_read_ ? static_cast<std::size_t>(size_ - bytes_read_) : 0;
  const std::size_t capacity = buffered + unread + (source_ ? 1 : 0);
  // A rest held already moves to a smaller buffer only once it fills half
  // of its own or less: a file that waits again for each of its includes
  // then copies its rest a few times in all, not once an include.
  if (!source_ && capacity >= capacity_ / 2) return;
  std::unique_ptr<char[]> rest(capacity > 0 ? new char[capacity] : nullptr);
  if (buffered > 0) std::memcpy(rest.get(), buffer_.get() + pos_, buffered);
  buffer_ = std::move(rest);
  capacity_ = capacity;
  lines_end_ -= std::min(lines_end_, pos_);
  pos_ = 0;
  end_ = buffered;
  while (Fill()) {
  }
}

}  // namespace quorvane
