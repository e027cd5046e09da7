/*
 * Forwards each file operation of the declare-file code to a raw platform function, behind virtual
 * methods so that a subclass can replace single steps. The class keeps no state: an open file
 * lives in the caller's RawFile. Only KindOf decides anything itself.
 */
#include "core/declare_file/declare_file_calls.h"

namespace quorvane {

PathKind DeclareFileCalls::KindOf(const std::string& path, std::string* target) {
  // Tested before KindOfPath, so that a pipe's name alone settles its kind; the path is then its
  // own target, ready for OpenDevice.
  if (IsPipeName(path)) {
    *target = path;
    return PathKind::kDevice;
  }
  return KindOfPath(path, target);
}
bool DeclareFileCalls::OpenForPeeking(const std::string& path, RawFile* file) {
  return OpenRawForPeeking(path, file);
}
bool DeclareFileCalls::OpenForUpdating(const std::string& path, RawFile* file) {
  return OpenRawForUpdating(path, file);
}
bool DeclareFileCalls::CreateExclusive(const std::string& path, RawFile* file) {
  return CreateRawExclusive(path, file);
}
bool DeclareFileCalls::OpenDevice(const std::string& path, RawFile* file) {
  return OpenRawDeviceForWriting(path, file);
}
std::int64_t DeclareFileCalls::SizeOf(RawFile file) { return SizeOfRaw(file); }
std::size_t DeclareFileCalls::Read(RawFile file, char* buffer, std::size_t size, bool* failed) {
  return ReadRaw(file, buffer, size, failed);
}
bool DeclareFileCalls::Write(RawFile file, const char* bytes, std::size_t size) {
  return WriteRaw(file, bytes, size);
}
bool DeclareFileCalls::Sync(RawFile file) { return SyncRaw(file); }
bool DeclareFileCalls::CopyRights(const std::string& model, RawFile file, const std::string& path) {
  return CopyRightsOfFile(model, file, path);
}
bool DeclareFileCalls::Close(RawFile* file) { return CloseRaw(file); }
bool DeclareFileCalls::MoveOver(const std::string& from, const std::string& to) {
  return MoveRawOver(from, to);
}
bool DeclareFileCalls::Remove(const std::string& path) { return RemoveRaw(path); }
bool DeclareFileCalls::Lock(RawFile file) { return LockRawTemporary(file); }
bool DeclareFileCalls::OpenUnheld(const std::string& path, RawFile* file) {
  return OpenRawUnheld(path, file);
}
// Can also be negative on POSIX when the file's time lies ahead of the clock.
std::int64_t DeclareFileCalls::SecondsUnchanged(RawFile file) {
  return SecondsSinceRawChange(file);
}
// POSIX unlinks by path, Windows deletes through the handle, so both must mean the same file.
bool DeclareFileCalls::RemoveHeld(const std::string& path, RawFile file) {
  return RemoveRawHeld(path, file);
}

std::vector<std::string> DeclareFileCalls::NamesIn(const std::string& directory) {
  return NamesInRawDirectory(directory);
}

DeclareFileCalls& SystemDeclareFileCalls() {
  static DeclareFileCalls calls;
  return calls;
}

}  // namespace quorvane
