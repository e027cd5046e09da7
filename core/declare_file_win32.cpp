// Opening a device or a named pipe as the declare file on Windows.
#include <windows.h>

#include "core/declare_file_calls.h"

namespace quorvane {

// An existing device only (NUL, a named pipe), for writing only. Opening a
// named pipe never waits: with no instance of it free for a client, the
// open fails at once.
bool OpenRawDeviceForWriting(const std::string& path, RawFile* file) {
  HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  file->value = reinterpret_cast<std::intptr_t>(handle);
  return true;
}

}  // namespace quorvane
