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

bool LockRawTemporary(RawFile) { return true; }

// Without sharing, the open fails while any other process has the file open.
bool OpenRawUnheld(const std::string& path, RawFile* file) {
  HANDLE handle = CreateFileW(WidePath(path).c_str(), GENERIC_READ | DELETE | FILE_WRITE_ATTRIBUTES,
                              0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return false;
  }
  file->value = reinterpret_cast<std::intptr_t>(handle);
  return true;
}

std::vector<std::string> NamesInRawDirectory(const std::string& directory) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(WidePath(directory + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do names.push_back(Utf8FromWide(found.cFileName));
  while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

std::int64_t SecondsSinceRawChange(RawFile file) {
  FILETIME written, now;
  if (!GetFileTime(reinterpret_cast<HANDLE>(file.value), nullptr, nullptr, &written)) return -1;
  GetSystemTimeAsFileTime(&now);
  auto ticks = [](const FILETIME& time) {
    return (static_cast<std::int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  return (ticks(now) - ticks(written)) / 10000000;  // in 100 ns
}

// Through the handle held: the file it names goes once it is closed. A
// read-only attribute (the old declare file's, copied) would refuse that.
bool RemoveRawHeld(const std::string&, RawFile file) {
  HANDLE handle = reinterpret_cast<HANDLE>(file.value);
  FILE_BASIC_INFO basic = {};
  basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  FILE_DISPOSITION_INFO disposition = {TRUE};
  return SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) &&
         SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
}

}  // namespace quorvane
