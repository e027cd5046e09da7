// The disk behind the FileSystem interface, over the platform's calls.
#include "core/file_system.h"

#include "core/raw_file.h"

namespace quorvane {
namespace {

class DiskSource : public ByteSource {
 public:
  explicit DiskSource(RawFile file) : file_(file) {}
  ~DiskSource() override { CloseRaw(&file_); }

  ReadStatus Read(char* buffer, std::size_t size, std::size_t* count) override {
    bool failed = false;
    *count = ReadRaw(file_, buffer, size, &failed);
    if (failed) return ReadStatus::kError;
    return *count == 0 ? ReadStatus::kEnd : ReadStatus::kData;
  }

  std::int64_t Size() override { return SizeOfRaw(file_); }

 private:
  RawFile file_;
};

class Disk : public FileSystem {
 public:
  std::int64_t SizeOf(const std::string& path) override { return FileSizeOf(path); }

  std::unique_ptr<ByteSource> OpenForReading(const std::string& path) override {
    RawFile file;
    if (!OpenRawForReading(path, &file)) return nullptr;
    return std::make_unique<DiskSource>(file);
  }
};

}  // namespace

FileSystem& DiskFileSystem() {
  static Disk disk;
  return disk;
}

}  // namespace quorvane
