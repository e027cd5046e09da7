#include "app/unread_sources.h"

#include <unordered_set>

namespace quorvane {

std::vector<std::string> UnreadSources(const DeclarationRun& run, FileSystem& files) {
  const std::unordered_set<std::string> incomplete(run.incomplete_files.begin(),
                                                   run.incomplete_files.end());
  const std::unordered_set<std::string> unreadable(run.unreadable_files.begin(),
                                                   run.unreadable_files.end());
  std::vector<std::string> unread;
  for (const std::string& path : run.listed_files)
    if (incomplete.count(path) != 0 || (unreadable.count(path) != 0 && files.SizeOf(path) >= 0))
      unread.push_back(path);
  return unread;
}

}  // namespace quorvane
