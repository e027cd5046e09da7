// Win32 file calls. Paths go to the system exactly as they come, in the ANSI
// code page; the sharing modes let an editor read a file while the program
// has it open, but keep anyone from writing it meanwhile.
#include <windows.h>

#include <algorithm>

#include "core/raw_file.h"
#include "core/text.h"

namespace quorvane {
namespace {

HANDLE ToHandle(RawFile file) { return reinterpret_cast<HANDLE>(file.value); }

bool Store(HANDLE handle, RawFile* file) {
  if (handle == INVALID_HANDLE_VALUE) return false;
  file->value = reinterpret_cast<std::intptr_t>(handle);
  return true;
}

// A single call moves at most a DWORD's worth of bytes.
DWORD Chunk(std::size_t size) {
  return static_cast<DWORD>(std::min<std::size_t>(size, 0x40000000));
}

constexpr std::size_t kMaxPath = 260;

}  // namespace

// Only files on disk are sources: a pipe or a device (CON, a named pipe)
// could block a read or never end.
bool OpenRawForReading(const std::string& path, RawFile* file) {
  HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return false;
  }
  return Store(handle, file);
}

std::int64_t SizeOfRaw(RawFile file) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(ToHandle(file), &size)) return -1;
  return static_cast<std::int64_t>(size.QuadPart);
}

bool CreateRawForWriting(const std::string& path, RawFile* file) {
  if (Store(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr),
            file))
    return true;
  // A file that may be written but not re-created (no right to delete, say).
  return Store(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr),
               file);
}

std::size_t ReadRaw(RawFile file, char* buffer, std::size_t size, bool* failed) {
  DWORD got = 0;
  *failed = false;
  if (!ReadFile(ToHandle(file), buffer, Chunk(size), &got, nullptr)) {
    *failed = true;
    return 0;
  }
  return got;
}

bool WriteRaw(RawFile file, const char* bytes, std::size_t size) {
  while (size > 0) {
    DWORD put = 0;
    if (!WriteFile(ToHandle(file), bytes, Chunk(size), &put, nullptr) || put == 0) return false;
    bytes += put;
    size -= put;
  }
  return true;
}

bool CloseRaw(RawFile* file) {
  BOOL closed = CloseHandle(ToHandle(*file));
  file->value = -1;
  return closed != FALSE;
}

std::int64_t FileSizeOf(const std::string& whole_path) {
  if (whole_path.empty()) return -1;
  std::string path = whole_path.substr(0, kMaxPath);

  if ((path.size() == 2 || path.size() == 3) && path[1] == ':') {
    const char root[] = {path[0], ':', '\\', '\0'};
    UINT type = GetDriveTypeA(root);
    return type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR ? -1 : -2;
  }

  while (!path.empty() && IsPathSeparator(path.back())) path.pop_back();
  if (path.empty()) return -1;
  // FindFirstFileA would take these as a pattern and report whatever file
  // matches first, which is not a file this path names.
  if (path.find_first_of("*?") != std::string::npos) return -1;

  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path.c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    FindClose(search);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -2;
    return (static_cast<std::int64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
  }
  // The root of a share (\\server\share) has no directory entry to find.
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return -2;
  return -1;
}

}  // namespace quorvane
