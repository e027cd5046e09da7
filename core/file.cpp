// The buffering and line splitting above the platform's file calls.
#include "core/file.h"

#include <algorithm>
#include <cstring>

namespace quorvane {
namespace {

constexpr std::size_t kWriteBlock = 64 * 1024;

bool IsTerminator(char c) { return c == '\n' || c == '\r' || c == '\0'; }

}  // namespace

LineReader::~LineReader() { Close(); }

bool LineReader::Open(const std::string& path, FileSystem& files, Bytes bytes) {
  Close();
  source_ = files.OpenForReading(path);
  if (!source_) return false;
  open_ = reading_ = true;
  const std::int64_t size = source_->Size();
  if (bytes == Bytes::kInPlace && size >= 0 &&
      static_cast<std::uint64_t>(size) >= kInPlaceFrom * block_size_) {
    const std::size_t wanted = kWindowBlocks * block_size_;
    std::string_view window;
    if (source_->Show(0, wanted, &window)) {  // else the file is read
      shown_ = true;
      TakeWindow(window, wanted);
    }
  }
  return true;
}

void LineReader::Close() {
  source_.reset();
  open_ = reading_ = false;
  failed_ = changed_ = shown_ = false;
  buffer_.reset();
  data_ = nullptr;
  capacity_ = pos_ = end_ = lines_end_ = 0;
  bytes_read_ = 0;
  window_offset_ = 0;
}

// Complete lines end behind the last terminator; a CR as the very last byte
// may be the first half of a CR LF, so it waits for the next byte. At the
// end of the file every byte belongs to a line.
std::size_t LineReader::CompleteLinesEnd(const char* data, std::size_t from, std::size_t end,
                                         bool at_file_end) {
  if (at_file_end) return end;
  std::size_t last = data[end - 1] == '\r' ? end - 1 : end;
  while (last > from && !IsTerminator(data[last - 1])) --last;
  return last;
}

void LineReader::TakeEnd() {
  reading_ = false;
  lines_end_ = end_;
  // A file shown in place keeps its window until it is closed: the last
  // lines still point into it. A read one needs its source no more.
  if (!shown_) source_.reset();
}

bool LineReader::Fill() {
  if (!reading_) return false;
  if (shown_) return FillShown();
  if (pos_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
  }
  if (end_ == capacity_) {
    std::size_t bigger = std::max(block_size_, capacity_ * 2);
    std::unique_ptr<char[]> grown(new char[bigger]);
    if (end_ > 0) std::memcpy(grown.get(), buffer_.get(), end_);
    buffer_ = std::move(grown);
    capacity_ = bigger;
  }
  data_ = buffer_.get();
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
  end_ += got;
  bytes_read_ += static_cast<std::int64_t>(got);
  lines_end_ = CompleteLinesEnd(data_, pos_, end_, false);
  return true;
}

// The next window begins with the unread bytes, and holds twice as many as
// them at least, so that a line longer than a window comes whole.
bool LineReader::FillShown() {
  const std::size_t unread = end_ - pos_;
  const std::size_t wanted = std::max(kWindowBlocks * block_size_, 2 * unread + 1);
  std::string_view window;
  if (!source_->Show(window_offset_ + pos_, wanted, &window)) {
    // As for a failed read, the line cut off is no line.
    failed_ = true;
    data_ = nullptr;
    pos_ = end_ = 0;
    TakeEnd();
    return false;
  }
  window_offset_ += pos_;
  TakeWindow(window, wanted);
  return end_ > unread;
}

// A window of fewer bytes than wanted reaches the end of the file.
void LineReader::TakeWindow(std::string_view window, std::size_t wanted) {
  data_ = window.data();
  pos_ = 0;
  end_ = window.size();
  const bool last = end_ < wanted;
  lines_end_ = end_ == 0 ? 0 : CompleteLinesEnd(data_, 0, end_, last);
  if (last) reading_ = false;
}

bool LineReader::changed() {
  if (shown_ && source_ && source_->ChangedWhileShown()) changed_ = true;
  return changed_;
}

int LineReader::TakeByte() {
  if (pos_ == end_ && !Fill()) return -1;
  return static_cast<unsigned char>(data_[pos_++]);
}

void LineReader::PutBack() { --pos_; }

// A line is there once its terminator or the end of the file is: a read that
// fails behind its first bytes takes the line away.
bool LineReader::AtEnd() {
  if (!open_) return true;
  while (pos_ >= lines_end_ && reading_) Fill();
  return pos_ == end_;
}

std::string LineReader::ReadLine() {
  std::string line;
  if (!open_) return line;
  for (;;) {
    if (pos_ == end_ && !Fill()) return line;
    const char* begin = data_ + pos_;
    const char* stop = data_ + end_;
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
    if (pos_ < lines_end_) return {data_ + pos_, lines_end_ - pos_};
    if (!reading_) return {data_ + pos_, end_ - pos_};  // the last line, or nothing
    Fill();
  }
}

void LineReader::Consume(std::size_t count) { pos_ += std::min(count, end_ - pos_); }

void LineReader::Detach() {
  if (shown_) {
    DetachShown();
    return;
  }
  if (!reading_) return;  // everything left is in memory already
  // Room for the whole rest at once: growing step by step would hold up to
  // twice the file while it is read.
  const std::int64_t size = source_->Size();
  const std::size_t buffered = end_ - pos_;
  const std::size_t unread = size > bytes_read_ ? static_cast<std::size_t>(size - bytes_read_) : 0;
  std::unique_ptr<char[]> rest(new char[buffered + unread + 1]);
  if (buffered > 0) std::memcpy(rest.get(), data_ + pos_, buffered);
  buffer_ = std::move(rest);
  data_ = buffer_.get();
  capacity_ = buffered + unread + 1;
  pos_ = 0;
  end_ = lines_end_ = buffered;
  while (Fill()) {
  }
}

// The rest of a file shown in place is copied window by window; the reader
// then goes on in its buffer, as for a file read.
void LineReader::DetachShown() {
  const std::int64_t size = source_->Size();
  std::uint64_t offset = window_offset_ + pos_;  // the first byte not copied yet
  std::size_t capacity =
      (size > static_cast<std::int64_t>(offset) ? static_cast<std::size_t>(size - offset) : 0) + 1;
  std::unique_ptr<char[]> rest(new char[capacity]);
  std::size_t kept = 0;
  std::string_view window(data_ + pos_, end_ - pos_);
  bool more = reading_;
  for (;;) {
    if (window.size() > capacity - kept) {  // longer than it was a moment ago
      capacity = std::max(2 * capacity, kept + window.size());
      std::unique_ptr<char[]> grown(new char[capacity]);
      std::memcpy(grown.get(), rest.get(), kept);
      rest = std::move(grown);
    }
    if (!window.empty()) std::memcpy(rest.get() + kept, window.data(), window.size());
    kept += window.size();
    offset += window.size();
    if (!more) break;
    const std::size_t wanted = kWindowBlocks * block_size_;
    if (!source_->Show(offset, wanted, &window)) {
      failed_ = true;  // as for a failed read, the line cut off is no line
      while (kept > 0 && !IsTerminator(rest[kept - 1])) --kept;
      break;
    }
    more = window.size() == wanted;
  }
  changed();  // asked while the source is there to tell
  source_.reset();
  shown_ = reading_ = false;
  buffer_ = std::move(rest);
  data_ = buffer_.get();
  capacity_ = capacity;
  pos_ = 0;
  end_ = lines_end_ = kept;
}

FileWriter::~FileWriter() {
  if (file_.is_open()) Close();
}

bool FileWriter::Create(const std::string& path) {
  if (file_.is_open()) Close();
  failed_ = false;
  if (!CreateRawForWriting(path, &file_)) return false;
  buffer_.clear();
  buffer_.reserve(kWriteBlock);
  return true;
}

void FileWriter::Flush() {
  if (!buffer_.empty() && !WriteRaw(file_, buffer_.data(), buffer_.size())) failed_ = true;
  buffer_.clear();
}

void FileWriter::Write(const char* bytes, std::size_t count) {
  if (!file_.is_open() || count == 0) return;
  if (count < kWriteBlock - buffer_.size()) {
    buffer_.insert(buffer_.end(), bytes, bytes + count);
    return;
  }
  Flush();
  if (count >= kWriteBlock) {
    if (!WriteRaw(file_, bytes, count)) failed_ = true;
  } else {
    buffer_.insert(buffer_.end(), bytes, bytes + count);
  }
}

bool FileWriter::Close() {
  if (!file_.is_open()) return !failed_;
  Flush();
  if (!CloseRaw(&file_)) failed_ = true;
  return !failed_;
}

}  // namespace quorvane
