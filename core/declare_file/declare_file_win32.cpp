// Opening a device or a named pipe as the declare file on Windows.
#include <windows.h>

#include "core/declare_file/declare_file_calls.h"
#include "core/text/wide_text_win32.h"

namespace quorvane {

bool IsPipeName(const std::string& path) {
  if (path.size() < 9) return false;
  auto separator = [](char c) { return c == '\\' || c == '/'; };
  if (!separator(path[0]) || !separator(path[1]) || (path[2] != '.' && path[2] != '?') ||
      !separator(path[3]) || !separator(path[8]))
    return false;
  for (int i = 0; i < 4; ++i)
    if ((path[4 + i] | 0x20) != "pipe"[i]) return false;
  return true;
}

// An existing device only (NUL, a named pipe), for writing only. Opening a
// named pipe never waits: with no instance of it free for a client, the
// open fails at once.
bool OpenRawDeviceForWriting(const std::string& path, RawFile* file) {
  HANDLE handle = CreateFileW(WidePath(path).c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  file->value = reinterpret_cast<std::intptr_t>(handle);
  return true;
}

}  // namespace quorvane
