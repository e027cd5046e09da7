// The disk, with the shows of its sources counted and a hook that runs right
// after the show with a given number (from 1, counted for each source), so
// that a test can cut a file short before the scan looks at what was shown.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/file_system.h"

namespace quorvane::testing {

class WatchedDisk : public FileSystem {
 public:
  std::int64_t SizeOf(const std::string& path) override;
  std::unique_ptr<ByteSource> OpenForReading(const std::string& path) override;

  int shows = 0;  // shows that gave bytes in place
  int hook_at = 0;
  std::function<void()> hook;
};

}  // namespace quorvane::testing
