#include "core/declare_file.h"

#include <chrono>
#include <random>

#include "core/declare_list.h"
#include "core/file.h"
#include "core/raw_file.h"
#include "core/text.h"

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
DeclareFileResult WriteInPlace(const std::string& path, std::string_view text) {
  FileWriter writer;
  if (!writer.Create(path)) return DeclareFileResult::kNotOpened;
  writer.Write(text.data(), text.size());
  return writer.Close() ? DeclareFileResult::kWritten : DeclareFileResult::kNotWritten;
}

// A new file beside target takes the text and then target's place. It is
// made in target's own directory, as a rename cannot cross file systems.
DeclareFileResult ReplaceByNewFile(const std::string& target, std::string_view text,
                                   bool keep_rights) {
  const std::string name = FileNamePart(target);
  if (name.empty()) return DeclareFileResult::kNotOpened;
  std::string temporary;
  RawFile file;
  for (int attempt = 0;; ++attempt) {
    temporary = DirectoryPart(target) + "." + name + std::string(kTemporaryMark) + RandomSuffix();
    if (CreateRawExclusive(temporary, &file)) break;
    std::string ignored;
    // Only a name taken by another run is worth another try.
    if (attempt == 50 || KindOfPath(temporary, &ignored) == PathKind::kNothing)
      return DeclareFileResult::kNotOpened;
  }
  bool stored = WriteRaw(file, text.data(), text.size()) && SyncRaw(file);
  if (stored && keep_rights) stored = CopyRightsOfFile(target, file, temporary);
  stored = CloseRaw(&file) && stored;
  if (stored && MoveRawOver(temporary, target)) return DeclareFileResult::kWritten;
  RemoveRaw(temporary);
  return DeclareFileResult::kNotWritten;
}

}  // namespace

// A directory that does not let a new file be made refuses the run even
// where the declare file itself could be written: writing it in place is
// what leaves a cut file behind when the disk fills or the process dies.
DeclareFileResult WriteDeclareFile(const std::string& path, std::string_view text) {
  std::string target;
  switch (KindOfPath(path, &target)) {
    case PathKind::kNoFile:
      return DeclareFileResult::kNotOpened;
    case PathKind::kDevice:
      return WriteInPlace(path, text);
    case PathKind::kNothing:
      return ReplaceByNewFile(target, text, false);
    case PathKind::kRegularFile:
      break;
  }
  RawFile file;
  if (!OpenRawForPeeking(target, &file)) return DeclareFileResult::kNotOpened;
  const ListCheck check = CheckDeclareFile(file, text);
  CloseRaw(&file);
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
  if (!OpenRawForUpdating(target, &file)) return DeclareFileResult::kNotOpened;
  CloseRaw(&file);
  return ReplaceByNewFile(target, text, true);
}

}  // namespace quorvane
