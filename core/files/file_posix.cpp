// POSIX file calls. Sources written on Windows name their includes with
// backslashes, so a backslash is handed to the system as '/'; the paths the
// program forms, lists and compares are never changed.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "core/files/raw_file.h"

namespace quorvane {
namespace {

std::string SystemPath(const std::string& path) {
  std::string system_path = path;
  std::replace(system_path.begin(), system_path.end(), '\\', '/');
  return system_path;
}

int ToFd(RawFile file) { return static_cast<int>(file.value); }

}  // namespace

// Only regular files are sources: a directory cannot be read, and a pipe or
// a device (an include of "../../dev/zero") would block the open or never
// end. Opening without blocking lets a pipe be turned away too; on the
// regular file that is left the flag means nothing, so it stays.
namespace {

FileStamp StampOf(const struct stat& info) {
#if defined(__APPLE__)
  const struct timespec changed = info.st_ctimespec;
#else
  const struct timespec changed = info.st_ctim;
#endif
  return {static_cast<std::int64_t>(info.st_size),
          static_cast<std::int64_t>(changed.tv_sec) * 1000000000 + changed.tv_nsec};
}

}  // namespace

FileStamp StampOfRaw(RawFile file) {
  struct stat info;
  if (::fstat(ToFd(file), &info) != 0) return {};
  return StampOf(info);
}

bool OpenRawForReading(const std::string& path, RawFile* file, FileStamp* stamp,
                       bool* out_of_files) {
  int fd = ::open(SystemPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  *out_of_files = fd < 0 && (errno == EMFILE || errno == ENFILE);
  if (fd < 0) return false;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  file->value = fd;
  *stamp = StampOf(info);
  return true;
}

// Nothing keeps another program from writing a file that is open here.
bool ReadingShutsOutWriters() { return false; }

bool OpenRawForReading(const std::string& path, RawFile* file, FileStamp* stamp) {
  bool out_of_files = false;
  return OpenRawForReading(path, file, stamp, &out_of_files);
}

bool OpenRawForReading(const std::string& path, RawFile* file) {
  FileStamp stamp;
  return OpenRawForReading(path, file, &stamp);
}

std::int64_t SizeOfRaw(RawFile file) {
  struct stat info;
  if (::fstat(ToFd(file), &info) != 0) return -1;
  return static_cast<std::int64_t>(info.st_size);
}

std::size_t ReadRaw(RawFile file, char* buffer, std::size_t size, bool* failed) {
  *failed = false;
  for (;;) {
    ssize_t got = ::read(ToFd(file), buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) {
      *failed = true;
      return 0;
    }
  }
}

bool WriteRaw(RawFile file, const char* bytes, std::size_t size) {
  while (size > 0) {
    ssize_t put = ::write(ToFd(file), bytes, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

bool CloseRaw(RawFile* file) {
  int result = ::close(ToFd(*file));
  file->value = -1;
  return result == 0;
}

// Long paths are left to the system here: the 260-character limit is a
// Windows one, and cutting a path would validate a different file.
std::int64_t FileSizeOf(const std::string& path) {
  std::string system_path = SystemPath(path);
  while (!system_path.empty() && system_path.back() == '/') system_path.pop_back();
  if (system_path.empty()) return -1;
  struct stat info;
  if (::stat(system_path.c_str(), &info) != 0) return -1;
  if (S_ISDIR(info.st_mode)) return -2;
  return static_cast<std::int64_t>(info.st_size);
}

// Only the last part of the path is followed: a link's target is where the
// file really lies, and the new file has to be made beside it.
PathKind KindOfPath(const std::string& path, std::string* target) {
  std::string current = SystemPath(path);
  for (int links = 0; links < 40; ++links) {
    struct stat info;
    if (::lstat(current.c_str(), &info) != 0) {
      *target = current;
      return PathKind::kNothing;
    }
    if (!S_ISLNK(info.st_mode)) {
      *target = current;
      if (S_ISREG(info.st_mode)) return PathKind::kRegularFile;
      if (S_ISDIR(info.st_mode)) return PathKind::kNoFile;
      return PathKind::kDevice;
    }
    std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
    ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
    if (length < 0 || static_cast<std::size_t>(length) >= link.size()) break;
    link.resize(static_cast<std::size_t>(length));
    if (link.empty() || link[0] != '/') {
      std::size_t slash = current.rfind('/');
      link = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + link;
    }
    current = link;
  }
  *target = current;
  return PathKind::kNoFile;
}

bool OpenRawForPeeking(const std::string& path, RawFile* file) {
  return OpenRawForReading(path, file);
}

bool OpenRawForUpdating(const std::string& path, RawFile* file) {
  int fd = ::open(SystemPath(path).c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  file->value = fd;
  return true;
}

bool CreateRawExclusive(const std::string& path, RawFile* file) {
  int fd = ::open(SystemPath(path).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  file->value = fd;
  return true;
}

bool SyncRaw(RawFile file) {
  while (::fsync(ToFd(file)) != 0)
    if (errno != EINTR) return false;
  return true;
}

// Root may hand the file to the old one's owner; anyone else keeps it, which
// is what the system allows them.
bool CopyRightsOfFile(const std::string& model, RawFile file, const std::string&) {
  struct stat old_info, new_info;
  if (::stat(SystemPath(model).c_str(), &old_info) != 0 || ::fstat(ToFd(file), &new_info) != 0)
    return false;
  if (old_info.st_uid != new_info.st_uid || old_info.st_gid != new_info.st_gid) {
    if (::fchown(ToFd(file), old_info.st_uid, old_info.st_gid) != 0) {
      // Not allowed: the new file stays the writer's own.
    }
  }
  // After the owner: a change of owner clears the set-user-ID bits.
  return ::fchmod(ToFd(file), old_info.st_mode & 07777) == 0;
}

// The directory is synced too, so that the new name survives a crash.
bool MoveRawOver(const std::string& from, const std::string& to) {
  std::string system_to = SystemPath(to);
  if (::rename(SystemPath(from).c_str(), system_to.c_str()) != 0) return false;
  std::size_t slash = system_to.rfind('/');
  std::string directory = slash == std::string::npos ? "." : system_to.substr(0, slash + 1);
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return true;
}

bool RemoveRaw(const std::string& path) { return ::unlink(SystemPath(path).c_str()) == 0; }

}  // namespace quorvane
