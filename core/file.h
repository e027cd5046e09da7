// Reading source files line by line and writing the declare file.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/raw_file.h"

namespace quorvane {

// How much LineReader asks the system for at once. Lines and CR LF pairs
// straddle the ends of such blocks; the fuzz build makes them a few bytes
// long so that every input has such edges everywhere.
#ifndef QUORVANE_READ_BLOCK_SIZE
#define QUORVANE_READ_BLOCK_SIZE (256 * 1024)
#endif
inline constexpr std::size_t kReadBlockSize = QUORVANE_READ_BLOCK_SIZE;

// Reads one file as lines: LF, CR LF, a lone CR and a NUL byte each end a
// line and are dropped. Bytes are passed on unchanged (no byte-order mark is
// removed). A terminator at the very end gives no extra empty line.
class LineReader {
 public:
  LineReader() = default;
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool Open(const std::string& path);
  bool AtEnd();
  std::string ReadLine();
  void Close();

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
  int TakeByte();
  void PutBack();

  RawFile file_;
  bool open_ = false;
  // Not a vector: growing it must not zero-fill bytes that a read overwrites.
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t pos_ = 0;  // next unread byte
  std::size_t end_ = 0;  // end of the buffered bytes
  std::size_t lines_end_ = 0;  // end of the last complete line buffered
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
