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

bool OpenRawForReading(const std::string& path, RawFile* file, FileStamp* stamp) {
  if (!OpenRawForReading(path, file)) return false;
  *stamp = StampOfRaw(*file);
  return true;
}

FileStamp StampOfRaw(RawFile file) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(ToHandle(file), &info)) return {};
  const auto size = (static_cast<std::int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  const auto changed = (static_cast<std::int64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                       info.ftLastWriteTime.dwLowDateTime;
  return {size, changed};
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
  return Store(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr),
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

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The attributes a user sets on a file and expects it to keep.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

std::string FullPath(const std::string& path) {
  char full[MAX_PATH * 4];
  DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  if (length == 0 || length >= sizeof full) return path;
  return std::string(full, length);
}

// The path of what an open handle names, links followed, without the
// "\\?\" prefix the system puts before it.
std::string FinalPath(HANDLE handle, const std::string& fallback) {
  char final_path[MAX_PATH * 4];
  DWORD length = GetFinalPathNameByHandleA(handle, final_path, sizeof final_path,
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length == 0 || length >= sizeof final_path) return fallback;
  std::string path(final_path, length);
  if (path.rfind("\\\\?\\UNC\\", 0) == 0) return path.replace(0, 8, "\\\\");
  if (path.rfind("\\\\?\\", 0) == 0) return path.substr(4);
  return path;
}

}  // namespace

// Opened with no access at all, so that neither a file held open by another
// program nor a device answers differently from what it is.
PathKind KindOfPath(const std::string& path, std::string* target) {
  HANDLE handle = CreateFileA(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    *target = FullPath(path);
    if (attributes != INVALID_FILE_ATTRIBUTES) return PathKind::kNoFile;  // there, but not to open
    return PathKind::kNothing;
  }
  PathKind kind = PathKind::kRegularFile;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    kind = PathKind::kDevice;
  } else if (!GetFileInformationByHandle(handle, &info) ||
             (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    kind = PathKind::kNoFile;
  }
  *target = kind == PathKind::kDevice ? path : FinalPath(handle, FullPath(path));
  CloseHandle(handle);
  return kind;
}

bool OpenRawForPeeking(const std::string& path, RawFile* file) {
  return Store(CreateFileA(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr),
               file);
}

bool OpenRawForUpdating(const std::string& path, RawFile* file) {
  return Store(CreateFileA(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr),
               file);
}

bool CreateRawExclusive(const std::string& path, RawFile* file) {
  return Store(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr),
               file);
}

bool SyncRaw(RawFile file) { return FlushFileBuffers(ToHandle(file)) != FALSE; }

bool CopyRightsOfFile(const std::string& model, RawFile file, const std::string&) {
  DWORD attributes = GetFileAttributesA(model.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  FILE_BASIC_INFO info = {};  // times of 0 stay as they are
  info.FileAttributes = attributes & kKeptAttributes;
  if (info.FileAttributes == 0) info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  return SetFileInformationByHandle(ToHandle(file), FileBasicInfo, &info, sizeof info) != FALSE;
}

// A second run replacing the same file at the same moment, or a reader
// that has it open for a moment (a virus scanner, the IDE reloading it),
// makes the move fail for as long as it holds the file; a file held for
// good still fails after the last try.
bool MoveRawOver(const std::string& from, const std::string& to) {
  constexpr int kTries = 50;
  constexpr DWORD kPauseMs = 10;
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return true;
    const DWORD error = GetLastError();
    if (attempt == kTries || (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION))
      return false;
    Sleep(kPauseMs);
  }
}

// A temporary file made read-only to match the old one must lose that
// attribute to be deleted.
bool RemoveRaw(const std::string& path) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  return DeleteFileA(path.c_str()) != FALSE;
}

}  // namespace quorvane
