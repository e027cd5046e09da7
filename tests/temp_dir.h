// A directory of its own for each test, removed afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvane::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory's path with a trailing '/', so that path() + name is a file in it.
  const std::string& path() const { return path_; }
  std::string Path(std::string_view name) const { return path_ + std::string(name); }
  // Writes bytes to name (creating directories on the way) and returns its path.
  std::string Write(std::string_view name, std::string_view bytes) const;

 private:
  std::string path_;
};

std::string ReadFileBytes(const std::string& path);

}  // namespace quorvane::testing
