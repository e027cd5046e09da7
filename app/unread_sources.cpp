#include "app/unread_sources.h"

#include <unordered_set>

namespace quorvane {

std::vector<std::string> UnreadSources(const DeclarationRun& run, FileSystem& files) {
  const std::unordered_set<std::string> failed(run.failed_reads.begin(), run.failed_reads.end());
  std::vector<std::string> unread;
  for (const std::string& path : run.unreadable_files)
    if (failed.count(path) != 0 || files.SizeOf(path) >= 0) unread.push_back(path);
  return unread;
}

}  // namespace quorvane
