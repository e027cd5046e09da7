// Where the core reads source files from: the disk for the programs, a tree
// held in memory for the tests, so that walks over deep or wide trees, read
// errors in the middle of a file and files changing between two reads can be
// tested without building them on disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace quorvane {

enum class ReadStatus { kData, kEnd, kError };

// One file opened for reading.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to size bytes into buffer and sets *count. kEnd (count 0) at the
  // end of the file; kError when the system reports a failed read, which is
  // not an end of file: the file then counts as one that cannot be read.
  virtual ReadStatus Read(char* buffer, std::size_t size, std::size_t* count) = 0;
  // Size of the file in bytes as it was opened, -1 when it cannot be told:
  // a measure for buffers, since the file may change while it is read.
  virtual std::int64_t Size() = 0;

  // Whether the file is no longer as it was opened (its size or the time of
  // its last change differ): bytes read from it may then mix two states.
  virtual bool Changed() { return false; }
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Size of the file a path names, -1 when nothing exists there, -2 for a
  // directory, a drive or a share (the rules of FileSizeOf).
  virtual std::int64_t SizeOf(const std::string& path) = 0;
  // The file opened for reading, or null when it cannot be opened (missing,
  // not a regular file, no right to read it).
  virtual std::unique_ptr<ByteSource> OpenForReading(const std::string& path) = 0;
  // The same, and on a failure *out_of_files tells whether the system had
  // no open file left to give (its limit on open files): closing others
  // would let the open succeed.
  virtual std::unique_ptr<ByteSource> OpenReportingLimit(const std::string& path,
                                                         bool* out_of_files) {
    *out_of_files = false;
    return OpenForReading(path);
  }
  // The directory a relative path is taken from; empty when the file system
  // has none (then relative paths stay as they are).
  virtual std::string WorkingDirectory() { return {}; }
};

// The platform's files, through the calls of raw_file.h.
FileSystem& DiskFileSystem();

}  // namespace quorvane
