/*
 * Gives a test a fresh directory under the system's temporary path, writes and reads files there
 * byte for byte, and deletes the whole tree with the object.
 */
#include "tests/temp_dir.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>

namespace quorvane::testing {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  // The clock value keeps separate runs apart; the static counter keeps apart two objects made
  // within one tick.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("quorvane-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(dir);
  path_ = dir.generic_string() + "/";
}

TempDir::~TempDir() {
  std::error_code ignored;
  // With an error_code a failed removal is reported there, not thrown out of the destructor, which
  // would end the program.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(std::string_view name, std::string_view bytes) const {
  std::filesystem::path file = std::filesystem::path(path_) / std::string(name);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return Path(name);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace quorvane::testing
