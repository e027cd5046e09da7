// The few operating-system file calls the file layer needs. Each platform
// supplies them in its own file (file_posix.cpp, file_win32.cpp); everything
// above them (buffering, line splitting) is shared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvane {

// An open file of the operating system; value is a descriptor or a HANDLE.
struct RawFile {
  std::intptr_t value = -1;
  bool is_open() const { return value != -1; }
};

// Opens an existing file for reading; others may read it meanwhile.
bool OpenRawForReading(const std::string& path, RawFile* file);

// Creates the file or truncates an existing one, for writing.
bool CreateRawForWriting(const std::string& path, RawFile* file);

// Size of an open file in bytes, -1 when the system cannot tell.
std::int64_t SizeOfRaw(RawFile file);

// Reads up to size bytes; returns the count, 0 at the end or on a failed
// read, which sets *failed (a failed read is no end of file).
std::size_t ReadRaw(RawFile file, char* buffer, std::size_t size, bool* failed);

// Writes all bytes; false when the system took fewer than asked.
bool WriteRaw(RawFile file, const char* bytes, std::size_t size);

// Closes the file; false when the system reports a failure (data not stored).
bool CloseRaw(RawFile* file);

// Size of the file a path names, -1 when nothing exists there, -2 for a
// directory, a drive or a share.
std::int64_t FileSizeOf(const std::string& path);

}  // namespace quorvane
