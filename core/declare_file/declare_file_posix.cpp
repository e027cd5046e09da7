// Opening a device or a pipe as the declare file on POSIX systems.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "core/declare_file/declare_file_calls.h"

namespace quorvane {

// Pipes are files in the tree here.
bool IsPipeName(const std::string&) { return false; }

// Opened for reading too, a pipe would be its own reader: the open would
// succeed with nobody at the other end, and a list that fits the pipe's
// buffer would vanish with the close. Opened write-only, it waits for a
// reader, unless told not to: then it fails when there is none. The flag
// goes again afterwards, so that a slow reader makes the writes wait
// rather than fail.
bool OpenRawDeviceForWriting(const std::string& path, RawFile* file) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return false;
  }
  file->value = fd;
  return true;
}

// flock, not a record lock: it holds against any other open of the file,
// in this process as well, and goes with the process that holds it.
bool LockRawTemporary(RawFile file) {
  while (::flock(static_cast<int>(file.value), LOCK_EX) != 0)
    if (errno != EINTR) return false;
  return true;
}

bool OpenRawUnheld(const std::string& path, RawFile* file) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  file->value = fd;
  return true;
}

std::vector<std::string> NamesInRawDirectory(const std::string& directory) {
  std::vector<std::string> names;
  DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) return names;
  while (const struct dirent* entry = ::readdir(listing)) names.emplace_back(entry->d_name);
  ::closedir(listing);
  return names;
}

std::int64_t SecondsSinceRawChange(RawFile file) {
  struct stat info;
  if (::fstat(static_cast<int>(file.value), &info) != 0) return -1;
  return static_cast<std::int64_t>(std::time(nullptr)) - static_cast<std::int64_t>(info.st_mtime);
}

// Removed while held: no run can take the name's file meanwhile.
bool RemoveRawHeld(const std::string& path, RawFile) { return ::unlink(path.c_str()) == 0; }

}  // namespace quorvane
