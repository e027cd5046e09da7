// The file calls the declare file is checked and written with: the
// system's (raw_file.h) for the programs; a test puts its own in between to
// make any one of them fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/files/raw_file.h"

namespace quorvane {

class DeclareFileCalls {
 public:
  virtual ~DeclareFileCalls() = default;
  virtual PathKind KindOf(const std::string& path, std::string* target);
  virtual bool OpenForPeeking(const std::string& path, RawFile* file);
  virtual bool OpenForUpdating(const std::string& path, RawFile* file);
  virtual bool CreateExclusive(const std::string& path, RawFile* file);
  virtual bool OpenDevice(const std::string& path, RawFile* file);
  virtual std::int64_t SizeOf(RawFile file);
  virtual std::size_t Read(RawFile file, char* buffer, std::size_t size, bool* failed);
  virtual bool Write(RawFile file, const char* bytes, std::size_t size);
  virtual bool Sync(RawFile file);
  virtual bool CopyRights(const std::string& model, RawFile file, const std::string& path);
  virtual bool Close(RawFile* file);
  virtual bool MoveOver(const std::string& from, const std::string& to);
  virtual bool Remove(const std::string& path);

  // The temporary file's lock and the removal of a killed run's one.
  virtual bool Lock(RawFile file);
  virtual std::vector<std::string> NamesIn(const std::string& directory);
  virtual bool OpenUnheld(const std::string& path, RawFile* file);
  virtual std::int64_t SecondsUnchanged(RawFile file);
  virtual bool RemoveHeld(const std::string& path, RawFile file);
};

// The system's calls.
DeclareFileCalls& SystemDeclareFileCalls();

// Whether path names a pipe by the system's name space for pipes (Windows'
// \\.\pipe\...), which is no file to look at first: any open of it
// connects, and would take the one instance a pipe server offers.
bool IsPipeName(const std::string& path);

// Opens a device or a pipe that exists (path as KindOfPath gives its
// target), for writing only, without waiting
// for a reader: a pipe nobody reads is refused at once rather than taking
// the list into its buffer (and losing it) or blocking for ever. Writes to
// what it opens wait as writes do. Platform code: declare_file_posix.cpp,
// declare_file_win32.cpp.
bool OpenRawDeviceForWriting(const std::string& path, RawFile* file);

// A run holds its temporary file from its creation until it is moved or
// removed, so that no other run takes it for a killed run's leftover.
// LockRawTemporary takes that hold on a file just created (POSIX: flock,
// waiting while another run looks at the file; on Windows the file open for
// writing without sharing is its own hold, so nothing is done).
bool LockRawTemporary(RawFile file);
// Opens the file at path if no process holds it, and holds it then; false
// when another does, or it is no regular file to open.
bool OpenRawUnheld(const std::string& path, RawFile* file);
// The names in a directory (the working directory for ""), none when it
// cannot be read.
std::vector<std::string> NamesInRawDirectory(const std::string& directory);
// Whole seconds since the open file's bytes last changed; -1 when unknown.
std::int64_t SecondsSinceRawChange(RawFile file);
// Removes the file held open as file (by OpenRawUnheld) at path; it may be
// gone only once the file is closed (Windows).
bool RemoveRawHeld(const std::string& path, RawFile file);

}  // namespace quorvane
