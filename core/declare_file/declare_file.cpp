#include "core/declare_file/declare_file.h"

#include <chrono>
#include <random>

#include "core/declare_file/declare_list.h"
#include "core/text/text.h"

namespace quorvane {
namespace {

std::string RandomSuffix() {
  static std::mt19937_64 generator = [] {
    std::random_device device;
    std::seed_seq seed{
        device(), device(),
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
    return std::mt19937_64(seed);
  }();
  static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  for (int i = 0; i < 6; ++i) suffix += kDigits[generator() % (sizeof kDigits - 1)];
  return suffix;
}

// Devices and pipes are no files to replace: as root, a rename over
// /dev/null would put a plain file in the device's place.
DeclareFileResult WriteInPlace(const std::string& device, std::string_view text,
                               DeclareFileCalls& calls) {
  RawFile file;
  if (!calls.OpenDevice(device, &file)) return DeclareFileResult::kNotOpened;
  bool stored = calls.Write(file, text.data(), text.size());
  stored = calls.Close(&file) && stored;
  return stored ? DeclareFileResult::kWritten : DeclareFileResult::kNotWritten;
}

// A run killed while it wrote its temporary file leaves it behind. Such a
// file is no run's own any more: no run holds it, and it has not changed
// for a while. Another run's, held or just made, is left alone.
void RemoveStaleTemporaries(const std::string& directory, const std::string& prefix,
                            DeclareFileCalls& calls) {
  for (const std::string& name : calls.NamesIn(directory)) {
    if (name.size() != kTemporaryNameLength || name.compare(0, prefix.size(), prefix) != 0)
      continue;
    const std::string path = directory + name;
    RawFile file;
    if (!calls.OpenUnheld(path, &file)) continue;
    if (calls.SecondsUnchanged(file) >= kStaleTemporarySeconds) calls.RemoveHeld(path, file);
    calls.Close(&file);
  }
}

// A new file beside target takes the text and then target's place. It is
// made in target's own directory, as a rename cannot cross file systems.
DeclareFileResult ReplaceByNewFile(const std::string& target, std::string_view text,
                                   bool keep_rights, DeclareFileCalls& calls) {
  const std::string name = FileNamePart(target);
  if (name.empty()) return DeclareFileResult::kNotOpened;
  const std::string directory = DirectoryPart(target);
  const std::string prefix = TemporaryPrefix(name);
  RemoveStaleTemporaries(directory, prefix, calls);
  std::string temporary;
  RawFile file;
  for (int attempt = 0;; ++attempt) {
    temporary = directory + prefix + RandomSuffix();
    if (calls.CreateExclusive(temporary, &file)) break;
    std::string ignored;
    // Only a name taken by another run is worth another try.
    if (attempt == 50 || calls.KindOf(temporary, &ignored) == PathKind::kNothing)
      return DeclareFileResult::kNotOpened;
  }
  // Not holding it is no reason to fail: the file is then only as safe from
  // other runs as its age makes it.
  calls.Lock(file);
  bool stored = calls.Write(file, text.data(), text.size()) && calls.Sync(file);
  if (stored && keep_rights) stored = calls.CopyRights(target, file, temporary);
  stored = calls.Close(&file) && stored;
  if (stored && calls.MoveOver(temporary, target)) return DeclareFileResult::kWritten;
  calls.Remove(temporary);
  return DeclareFileResult::kNotWritten;
}

}  // namespace

// FNV-1a: any spread will do, but the same name must give the same hash in
// every run and build.
std::string TemporaryPrefix(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) {
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    hash = (hash ^ static_cast<unsigned char>(lower)) * 16777619u;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string prefix(kTemporaryMark);
  for (int shift = 28; shift >= 0; shift -= 4) prefix += kHex[(hash >> shift) & 0xF];
  prefix += '-';
  return prefix;
}

namespace {

// The file's whole bytes, for showing what a write would change; false when
// they could not all be read.
bool ReadWhole(const std::string& path, std::string* bytes, DeclareFileCalls& calls) {
  RawFile file;
  if (!calls.OpenForPeeking(path, &file)) return false;
  bytes->clear();
  char buffer[1 << 14];
  bool failed = false;
  for (std::size_t got; (got = calls.Read(file, buffer, sizeof buffer, &failed)) > 0;)
    bytes->append(buffer, got);
  calls.Close(&file);
  return !failed;
}

// Whether a new file can be made at path as far as can be told without
// making one: it has a name, in a directory (a path without one names the
// working directory).
bool DirectoryExists(const std::string& path, DeclareFileCalls& calls) {
  if (FileNamePart(path).empty()) return false;
  const std::string directory = DirectoryPart(path);
  if (directory.empty()) return true;
  std::string ignored;
  return calls.KindOf(directory, &ignored) == PathKind::kNoFile;
}

// The checks a write makes first, in its order; a write then follows only
// where write is true. now, when not null, gets the bytes of a file that
// would be replaced.
DeclareFileResult Settle(const std::string& path, std::string_view text, bool write,
                         std::string* now, DeclareFileCalls& calls) {
  std::string target;
  switch (calls.KindOf(path, &target)) {
    case PathKind::kNoFile:
      return DeclareFileResult::kNotOpened;
    case PathKind::kDevice:
      return write ? WriteInPlace(target, text, calls) : DeclareFileResult::kWritten;
    case PathKind::kNothing:
      if (write) return ReplaceByNewFile(target, text, false, calls);
      return DirectoryExists(target, calls) ? DeclareFileResult::kWritten
                                            : DeclareFileResult::kNotOpened;
    case PathKind::kRegularFile:
      break;
  }
  RawFile file;
  if (!calls.OpenForPeeking(target, &file)) return DeclareFileResult::kNotOpened;
  const ListCheck check = CheckDeclareFile(file, text, calls);
  calls.Close(&file);
  switch (check) {
    case ListCheck::kUnreadable:
      return DeclareFileResult::kNotOpened;
    case ListCheck::kNotAList:
      return DeclareFileResult::kNotAList;
    case ListCheck::kSameList:
      return DeclareFileResult::kUnchanged;
    case ListCheck::kOtherList:
      break;
  }
  // A rename alone would replace a file the user may not write.
  if (!calls.OpenForUpdating(target, &file)) return DeclareFileResult::kNotOpened;
  calls.Close(&file);
  if (!write) {
    if (now && !ReadWhole(target, now, calls)) return DeclareFileResult::kNotOpened;
    return DeclareFileResult::kWritten;
  }
  return ReplaceByNewFile(target, text, true, calls);
}

}  // namespace

// A directory that does not let a new file be made refuses the run even
// where the declare file itself could be written: writing it in place is
// what leaves a cut file behind when the disk fills or the process dies.
DeclareFileResult WriteDeclareFile(const std::string& path, std::string_view text,
                                   DeclareFileCalls& calls) {
  return Settle(path, text, true, nullptr, calls);
}

DeclareFileResult ProbeDeclareFile(const std::string& path, std::string_view text,
                                   std::string* now, DeclareFileCalls& calls) {
  now->clear();
  return Settle(path, text, false, now, calls);
}

}  // namespace quorvane
