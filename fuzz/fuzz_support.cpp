#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace quorvane::fuzz {

void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "property failed: %s (%s:%d)\n", what, file, line);
  std::abort();
}

const std::string& ScratchDir() {
  // Never destroyed: the exit handler below still needs it.
  static const std::string& dir = *new std::string([] {
    // A fresh name of random digits: mkdtemp is not on every system. Always
    // ten of them, so that a run with a fixed seed tries the same inputs
    // the same way whatever the name.
    std::filesystem::path dir;
    std::random_device random;
    for (;;) {
      char digits[16];
      std::snprintf(digits, sizeof digits, "%010u", static_cast<unsigned>(random()));
      dir = std::filesystem::temp_directory_path() / (std::string("quorvane-fuzz-") + digits);
      std::error_code error;
      if (std::filesystem::create_directory(dir, error)) break;
      if (error) Fail("create the scratch directory", __FILE__, __LINE__);
    }
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchDir(), ignored);
    });
    return dir.generic_string() + "/";
  }());
  return dir;
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) Fail("open for writing", __FILE__, __LINE__);
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0)
    Fail("write", __FILE__, __LINE__);
}

}  // namespace quorvane::fuzz
