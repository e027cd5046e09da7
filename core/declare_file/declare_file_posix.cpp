// Opening a device or a pipe as the declare file on POSIX systems.
#include <fcntl.h>
#include <unistd.h>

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

}  // namespace quorvane
