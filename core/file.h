// Reading source files line by line and writing the declare file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_system.h"
#include "core/raw_file.h"

namespace quorvane {

// The smallest buffer a LineReader reads into, unless told otherwise: it
// asks its source for what fits, and doubles the buffer for a line that
// does not. Lines and CR LF pairs straddle the ends of such blocks; the tests pass a
// few bytes, and the fuzz build makes that the default, so that every input
// has such edges everywhere.
#ifndef QUORVANE_READ_BLOCK_SIZE
#define QUORVANE_READ_BLOCK_SIZE (256 * 1024)
#endif
inline constexpr std::size_t kReadBlockSize = QUORVANE_READ_BLOCK_SIZE;

// Reads one file as lines: LF, CR LF, a lone CR and a NUL byte each end a
// line and are dropped. Bytes are passed on unchanged (no byte-order mark is
// removed). A terminator at the very end gives no extra empty line.
//
// A read that fails ends the file like its end would, but failed() then
// tells the two apart, and the bytes of the line that the failure cut off
// are dropped: a caller sees only whole lines of such a file.
class LineReader {
 public:
  explicit LineReader(std::size_t block_size = kReadBlockSize)
      : block_size_(block_size > 0 ? block_size : 1) {}
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // How the bytes arrive: a file of kInPlaceFrom blocks or more is shown in
  // place where its source can (see ByteSource::Show), in windows of
  // kWindowBlocks blocks, so that the only copy of most bytes is the one the
  // system keeps; others, and every file opened kByReading, are read into
  // the reader's buffer. Below a window's size, mapping a file and working
  // its pages cost more than reading it (measured on files of 1 MiB).
  enum class Bytes { kInPlace, kByReading };
  static constexpr std::size_t kWindowBlocks = 16;
  static constexpr std::size_t kInPlaceFrom = kWindowBlocks;

  bool Open(const std::string& path, FileSystem& files = DiskFileSystem(),
            Bytes bytes = Bytes::kInPlace);
  bool AtEnd();
  // A read of the file failed before its end.
  bool failed() const { return failed_; }
  // The file was shown in place and was cut short or changed meanwhile, so
  // the lines may have ended early (where zero bytes stood in for lost ones)
  // or mixed two states of the file: a caller that must give exactly what
  // reading gives reads it again with Bytes::kByReading. Asked once the
  // lines are used, as the bytes may change until then.
  bool changed();
  std::string ReadLine();
  void Close();
  // Size of the open file, -1 when it cannot be told or none is open.
  std::int64_t SourceSize() const { return source_ ? source_->Size() : -1; }

  // Block access for fast scanners: the buffered bytes from the read position
  // up to the end of the last complete line (its terminator included, a CR LF
  // never cut in two), or up to the end of the file. Empty at the end.
  // Consume(n) moves the read position on; callers consume whole lines only,
  // so that ReadLine may take over at any point.
  std::string_view PeekLines();
  void Consume(std::size_t count);

  // Reads the rest of the file into memory and closes it, so that a reader
  // waiting for a nested walk holds no open file and no spare buffer.
  void Detach();

 private:
  bool Fill();  // reads more bytes behind the buffered ones; false at the end
  bool FillShown();
  void TakeEnd();
  void DetachShown();
  void TakeWindow(std::string_view window, std::size_t wanted);
  static std::size_t CompleteLinesEnd(const char* data, std::size_t from, std::size_t end,
                                      bool at_file_end);
  int TakeByte();
  void PutBack();

  std::size_t block_size_;
  std::unique_ptr<ByteSource> source_;
  bool open_ = false;
  bool reading_ = false;  // the source may hold more bytes
  bool failed_ = false;
  bool changed_ = false;
  // Not a vector: growing it must not zero-fill bytes that a read overwrites.
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  // The bytes from pos_ to end_: the buffer's, or the window shown.
  const char* data_ = nullptr;
  bool shown_ = false;
  std::uint64_t window_offset_ = 0;  // where data_ begins in the file, when shown
  std::size_t pos_ = 0;              // next unread byte
  std::size_t end_ = 0;              // end of the buffered bytes
  std::size_t lines_end_ = 0;        // end of the last complete line buffered
  std::int64_t bytes_read_ = 0;      // taken from the source so far
};

// Writes the declare file through a buffer. Unlike a plain buffered writer it
// remembers whether every byte reached the file, so a full disk is noticed.
class FileWriter {
 public:
  FileWriter() = default;
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  bool Create(const std::string& path);
  void Write(const char* bytes, std::size_t count);
  // Writes out the buffer and closes; false when any byte was not stored.
  bool Close();

 private:
  void Flush();

  RawFile file_;
  std::vector<char> buffer_;
  bool failed_ = false;
};

}  // namespace quorvane
