#include "app/version_line.h"

// Only this file sees the commit, so a new commit rebuilds one file.
#include "app/build_commit.h"
#include "core/version.h"

namespace quorvane {

std::string VersionLine() {
  return "Quorvane " + std::string(kVersion) + " (Commit " + std::string(kBuildCommit) + ")";
}

}  // namespace quorvane
