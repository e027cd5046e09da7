// Win32 file calls. Paths are UTF-8 here and go to the system as its wide
// names, so that a name outside the ANSI code page opens too; the sharing
// modes let an editor read a file while the program
// has it open, but keep anyone from writing it meanwhile.
#include <windows.h>

#include <algorithm>

#include "core/files/raw_file.h"
#include "core/text/text.h"
#include "core/text/wide_text_win32.h"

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
  HANDLE handle = CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return false;
  }
  return Store(handle, file);
}

// No other program can write the file while it is open (see
// ReadingShutsOutWriters): its size is all of the stamp that is ever used,
// and the cheaper call under Wine, where GetFileInformationByHandle cost a
// batch run of 5,000 files seconds.
bool OpenRawForReading(const std::string& path, RawFile* file, FileStamp* stamp) {
  if (!OpenRawForReading(path, file)) return false;
  *stamp = {SizeOfRaw(*file), 0};
  return true;
}

// Shared for reading only: an open for writing fails while the file is
// open here, and the open here fails while a writer (or a writable mapping)
// has it. Neither can it be renamed or deleted meanwhile.
bool ReadingShutsOutWriters() { return true; }

// A process's handles have no limit that a walk's files come near.
bool OpenRawForReading(const std::string& path, RawFile* file, FileStamp* stamp,
                       bool* out_of_files) {
  *out_of_files = false;
  return OpenRawForReading(path, file, stamp);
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

// The path is looked at as far as the system's classic limit reaches, in
// characters, as the program always did.
std::int64_t FileSizeOf(const std::string& whole_path) {
  if (whole_path.empty()) return -1;
  std::wstring path = WidePath(whole_path).substr(0, kMaxPath);

  if ((path.size() == 2 || path.size() == 3) && path[1] == L':') {
    const wchar_t root[] = {path[0], L':', L'\\', L'\0'};
    UINT type = GetDriveTypeW(root);
    return type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR ? -1 : -2;
  }

  while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  if (path.empty()) return -1;
  // FindFirstFileW would take these as a pattern and report whatever file
  // matches first, which is not a file this path names.
  if (path.find_first_of(L"*?") != std::wstring::npos) return -1;

  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(path.c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    FindClose(search);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -2;
    return (static_cast<std::int64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
  }
  // The root of a share (\\server\share) has no directory entry to find.
  DWORD attributes = GetFileAttributesW(path.c_str());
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
  wchar_t full[MAX_PATH * 4];
  DWORD length = GetFullPathNameW(WidePath(path).c_str(), MAX_PATH * 4, full, nullptr);
  if (length == 0 || length >= MAX_PATH * 4) return path;
  return Utf8FromWide(std::wstring_view(full, length));
}

// The path of what an open handle names, links followed, without the
// "\\?\" prefix the system puts before it.
std::string FinalPath(HANDLE handle, const std::string& fallback) {
  wchar_t final_path[MAX_PATH * 4];
  DWORD length = GetFinalPathNameByHandleW(handle, final_path, MAX_PATH * 4,
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length == 0 || length >= MAX_PATH * 4) return fallback;
  std::string path = Utf8FromWide(std::wstring_view(final_path, length));
  if (path.rfind("\\\\?\\UNC\\", 0) == 0) return path.replace(0, 8, "\\\\");
  if (path.rfind("\\\\?\\", 0) == 0) return path.substr(4);
  return path;
}

}  // namespace

// Opened with no access at all, so that neither a file held open by another
// program nor a device answers differently from what it is.
PathKind KindOfPath(const std::string& path, std::string* target) {
  HANDLE handle = CreateFileW(WidePath(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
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
  return Store(CreateFileW(WidePath(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr),
               file);
}

bool OpenRawForUpdating(const std::string& path, RawFile* file) {
  return Store(CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr),
               file);
}

bool CreateRawExclusive(const std::string& path, RawFile* file) {
  return Store(CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                           nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr),
               file);
}

bool SyncRaw(RawFile file) { return FlushFileBuffers(ToHandle(file)) != FALSE; }

bool CopyRightsOfFile(const std::string& model, RawFile file, const std::string&) {
  DWORD attributes = GetFileAttributesW(WidePath(model).c_str());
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
    if (MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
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
  const std::wstring wide = WidePath(path);
  SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
  return DeleteFileW(wide.c_str()) != FALSE;
}

}  // namespace quorvane
