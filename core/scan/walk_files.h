// What both readings' walks do with the files they read: how many they hold
// open along an include chain, and how often a walk is made again when a
// file changed under it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "core/files/file_system.h"

namespace quorvane {

// The files a walk keeps open at once, one per level of an include chain:
// deeper, a file that includes another waits with its rest in memory
// instead, so that no chain runs out of the system's open files.
inline constexpr std::size_t kMostOpenFiles = 64;

// How often a run is made at most when a file changes while it is read: a
// list never mixes two states of a file, so at the last try such a file
// counts as one that cannot be read.
inline constexpr int kRunsOnChange = 3;

// Makes walk(last_try) until changed(result) is false, kRunsOnChange times
// at most; last_try is true for the last, where a file that changes counts
// as unreadable. A walk's includes have been followed from what it read,
// so a changed file makes the whole walk be made again.
template <typename Walk, typename Changed>
auto WalkUntilFilesHoldStill(Walk&& walk, Changed&& changed) {
  for (int run = 1;; ++run) {
    auto result = walk(run == kRunsOnChange);
    if (run == kRunsOnChange || !changed(result)) return result;
  }
}

// The files of one walk's include chain. A walk opens each nested file
// through it, from a chain of `depth` files that wait for the nested one;
// let_go(i) makes the i-th of them (0: the outermost) read its rest into
// memory and close its file.
class ChainFiles {
 public:
  // Before a nested file is entered: the innermost waiting file lets go of
  // its own once the chain holds as many as it may.
  template <typename LetGo>
  void MakeRoom(std::size_t depth, LetGo&& let_go) {
    if (depth > 0 && depth >= most_open_) let_go(depth - 1);
  }

  // Opens path as the file nested in the chain. Where the system allows
  // fewer open files than kMostOpenFiles (ulimit -n), an open fails for want
  // of one: then every waiting file lets go of its own, the open is tried
  // again, and from then on the chain holds only the file being read.
  template <typename LetGo>
  std::unique_ptr<ByteSource> OpenNested(FileSystem& files, const std::string& path,
                                         std::size_t depth, LetGo&& let_go) {
    MakeRoom(depth, let_go);
    bool out_of_files = false;
    std::unique_ptr<ByteSource> source = files.OpenReportingLimit(path, &out_of_files);
    if (source || !out_of_files || most_open_ == 1) return source;
    for (std::size_t i = 0; i < depth; ++i) let_go(i);
    most_open_ = 1;
    return files.OpenReportingLimit(path, &out_of_files);
  }

 private:
  std::size_t most_open_ = kMostOpenFiles;
};

}  // namespace quorvane
