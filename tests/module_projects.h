// The projects of tests/fixtures/modules, shared by the command-line tool's
// tests and the Windows program's: each holds project/, the tree the tool
// runs on with --compiler-rules, and expected/, the files as they must be
// afterwards (a file named "stdout" there: what the tool prints instead of
// writing a declare file).
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "tests/temp_dir.h"

namespace quorvane::testing {

inline std::string ModuleProjectsDirectory() {
  return std::string(QUORVANE_SOURCE_DIR) + "/tests/fixtures/modules/";
}

// The files below a directory, by their path relative to it ('/' between
// names), with their bytes.
inline std::map<std::string, std::string> FilesBelow(const std::string& directory) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory))
    if (entry.is_regular_file())
      files[std::filesystem::relative(entry.path(), directory).generic_string()] =
          ReadFileBytes(entry.path().string());
  return files;
}

// A project laid out in dir, every file an hour old, so that a file the run
// leaves alone is told by its time.
struct LaidOutProject {
  std::map<std::string, std::string> files;     // as laid out
  std::map<std::string, std::string> expected;  // after the run
  // Each file's time as the file system keeps it (coarser than the
  // clock's on some).
  std::map<std::string, std::filesystem::file_time_type> times;
};

inline LaidOutProject LayOutModuleProject(const std::string& name, const TempDir& dir) {
  LaidOutProject project;
  const std::string root = ModuleProjectsDirectory() + name;
  project.files = FilesBelow(root + "/project");
  project.expected = FilesBelow(root + "/expected");
  const auto old_time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& [path, bytes] : project.files) {
    const std::string written = dir.Write(path, bytes);
    std::filesystem::last_write_time(written, old_time);
    project.times[path] = std::filesystem::last_write_time(written);
  }
  return project;
}

}  // namespace quorvane::testing
