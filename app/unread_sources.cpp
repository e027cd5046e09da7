#include "app/unread_sources.h"

#include <unordered_set>

#include "core/text/text.h"

namespace quorvane {
namespace {

// Whether the unreadable file at path exists as a file. A name with a final
// separator names none: the size query, which strips the separator, finds
// the file without it, but no program can open it under this name. The main
// file keeps the size query's answer, which took it for an existing file
// before the run (ValidateMainFile).
bool ExistsAsFile(const std::string& path, bool main_file, FileSystem& files) {
  if (!main_file && FileNamePart(path).empty()) return false;
  return files.SizeOf(path) >= 0;
}

}  // namespace

std::vector<std::string> UnreadSources(const DeclarationRun& run, FileSystem& files) {
  const std::unordered_set<std::string> incomplete(run.incomplete_files.begin(),
                                                   run.incomplete_files.end());
  const std::unordered_set<std::string> unreadable(run.unreadable_files.begin(),
                                                   run.unreadable_files.end());
  std::vector<std::string> unread;
  for (std::size_t i = 0; i < run.listed_files.size(); ++i) {
    const std::string& path = run.listed_files[i];
    if (incomplete.count(path) != 0 ||
        (unreadable.count(path) != 0 && ExistsAsFile(path, i == 0, files)))
      unread.push_back(path);
  }
  return unread;
}

}  // namespace quorvane
