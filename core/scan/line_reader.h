// Reading source files line by line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/file_system.h"
#include "core/files/raw_file.h"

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
// removed). A terminator at the very end gives no extra empty line. Both
// readings read their files through it, each file once, with read() only.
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

  bool Open(const std::string& path, FileSystem& files = DiskFileSystem());
  // Reads an open source instead; false for none.
  bool Open(std::unique_ptr<ByteSource> source);
  bool AtEnd();
  // A read of the file failed before its end.
  bool failed() const { return failed_; }
  // At the end of its read the file was no longer as it was opened: the
  // lines may mix two states of it. Known once the reader has reached the
  // end (or detached).
  bool changed() const { return changed_; }
  // The file's first bytes are a UTF-8 byte-order mark (which the lines
  // keep: the first one begins with it). Known once the first line is.
  bool begins_with_bom() const { return mark_bytes_ == 3; }
  std::string ReadLine();
  void Close();
  // Size of the open file, -1 when it cannot be told or none is open.
  std::int64_t SourceSize() const { return size_; }

  // Block access for fast scanners: the buffered bytes from the read position
  // up to the end of the last complete line (its terminator included, a CR LF
  // never cut in two), or up to the end of the file. Empty at the end.
  // Consume(n) moves the read position on; callers consume whole lines only,
  // so that ReadLine may take over at any point.
  std::string_view PeekLines();
  void Consume(std::size_t count);
  // Reads more bytes behind the buffered ones, keeping those from the read
  // position on (they may move), so that PeekLines then gives more complete
  // lines, or the last one; false once the file has given everything.
  bool ReadMore();

  // Reads the rest of the file into memory, in a buffer of just its size
  // (or the small one that holds it already), and closes it, so that a
  // reader waiting for a nested walk holds no open file and little it has
  // used already.
  void Detach();
  // Whether Detach leaves the buffered bytes where they are: a small file
  // read whole.
  bool DetachKeepsBytes() const;
  // Whether every byte the file had at its open is buffered (or used).
  bool HoldsAllBytes() const;

 private:
  bool Fill();  // reads more bytes behind the buffered ones; false at the end
  void TakeEnd();
  void Grow(std::size_t room);
  int TakeByte();
  void PutBack();

  std::size_t block_size_;
  std::unique_ptr<ByteSource> source_;  // null once everything is buffered
  std::int64_t size_ = -1;
  bool open_ = false;
  bool failed_ = false;
  bool changed_ = false;
  // Not a vector: growing it must not zero-fill bytes that a read overwrites.
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t pos_ = 0;          // next unread byte
  std::size_t end_ = 0;          // end of the buffered bytes
  std::size_t lines_end_ = 0;    // end of the last complete line buffered
  std::int64_t bytes_read_ = 0;  // taken from the source so far
  // How many of the file's first bytes are those of a byte-order mark, up
  // to 3; -1 once one of them is not.
  int mark_bytes_ = 0;
};


}  // namespace quorvane
