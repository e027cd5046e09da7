// Where the corpus of real PureBasic projects lies, if the build was given
// one (the CMake setting QUORVANE_CORPUS).
#pragma once

#include <filesystem>
#include <string>

namespace quorvane::testing {

inline const std::string kCorpus = QUORVANE_CORPUS;

// Why the corpus tests cannot run here, or empty when they can.
inline std::string NoCorpusReason() {
  if (kCorpus.empty())
    return "no corpus configured: set the CMake setting QUORVANE_CORPUS to a directory of "
           "PureBasic sources (tools/test.sh takes ../shared/corpus where it exists)";
  if (!std::filesystem::is_directory(kCorpus))
    return "the corpus directory QUORVANE_CORPUS=" + kCorpus + " does not exist";
  return {};
}

}  // namespace quorvane::testing
