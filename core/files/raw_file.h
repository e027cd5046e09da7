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
};

// What tells that a file changed: its size and the time of its last change
// (of its bytes or its size); the time is 0 where the system gives none.
struct FileStamp {
  std::int64_t size = -1;  // -1: the system could not tell
  std::int64_t changed = 0;
  bool operator==(const FileStamp&) const = default;
};

// Opens an existing file for reading; others may read it meanwhile. The
// second form also gives the file's stamp as it was opened.
bool OpenRawForReading(const std::string& path, RawFile* file);
bool OpenRawForReading(const std::string& path, RawFile* file, FileStamp* stamp);
// The second form again; on a failure *out_of_files tells whether the
// process or the system had no open file left (EMFILE, ENFILE).
bool OpenRawForReading(const std::string& path, RawFile* file, FileStamp* stamp,
                       bool* out_of_files);

// The stamp of an open file as it is now.
FileStamp StampOfRaw(RawFile file);

// Whether a file opened for reading is kept from being written by others
// for as long as it is open: then it cannot change while it is read, and
// its stamp need not be asked again.
bool ReadingShutsOutWriters();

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

// The calls below let the declare file be replaced in one step instead of
// being rewritten in place (declare_file.cpp).

// What a path names once symbolic links are followed to their end.
enum class PathKind {
  kNothing,  // nothing exists there (yet)
  kRegularFile,
  kDevice,  // a device, a pipe or a socket: written in place, never replaced
  kNoFile,  // a directory, a drive, a loop of links
};

// *target receives the path of what the path finally names: a link's target,
// otherwise the path itself (made absolute on Windows).
PathKind KindOfPath(const std::string& path, std::string* target);

// Open an existing file for a moment: to read it, or to learn that it may
// be written, without changing it. Others may read, write, rename or delete
// it meanwhile, so that a second run replacing the same file is not turned
// away.
bool OpenRawForPeeking(const std::string& path, RawFile* file);
bool OpenRawForUpdating(const std::string& path, RawFile* file);

// Creates a file where nothing exists yet, with the rights a plain create
// gives (0666 less the umask; normal attributes).
bool CreateRawExclusive(const std::string& path, RawFile* file);

// Returns once the file's bytes are stored on the disk.
bool SyncRaw(RawFile file);

// Gives the open file at path the permission bits and, where the system lets
// it, the owner of the file at model (POSIX), or its attributes (Windows).
bool CopyRightsOfFile(const std::string& model, RawFile file, const std::string& path);

// Puts the file at from in the place of to in one step, replacing what is
// there; the data is on the disk when it returns true.
bool MoveRawOver(const std::string& from, const std::string& to);

bool RemoveRaw(const std::string& path);

}  // namespace quorvane
