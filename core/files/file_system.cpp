// The disk behind the FileSystem interface, over the platform's calls.
#include "core/files/file_system.h"

#include <filesystem>
#include <system_error>

#include "core/files/raw_file.h"

namespace quorvane {
namespace {

class DiskSource : public ByteSource {
 public:
  DiskSource(RawFile file, FileStamp opened) : file_(file), opened_(opened) {}
  ~DiskSource() override { CloseRaw(&file_); }

  ReadStatus Read(char* buffer, std::size_t size, std::size_t* count) override {
    bool failed = false;
    *count = ReadRaw(file_, buffer, size, &failed);
    if (failed) return ReadStatus::kError;
    return *count == 0 ? ReadStatus::kEnd : ReadStatus::kData;
  }

  // The size at the open, which the readers take as a measure for their
  // buffers: a file that changes later is read to its end all the same.
  std::int64_t Size() override { return opened_.size; }

  bool Changed() override {
    return !ReadingShutsOutWriters() && !(StampOfRaw(file_) == opened_);
  }

 private:
  RawFile file_;
  FileStamp opened_;
};

class Disk : public FileSystem {
 public:
  std::int64_t SizeOf(const std::string& path) override { return FileSizeOf(path); }

  std::unique_ptr<ByteSource> OpenForReading(const std::string& path) override {
    bool out_of_files = false;
    return OpenReportingLimit(path, &out_of_files);
  }

  std::unique_ptr<ByteSource> OpenReportingLimit(const std::string& path,
                                                 bool* out_of_files) override {
    RawFile file;
    FileStamp stamp;
    if (!OpenRawForReading(path, &file, &stamp, out_of_files)) return nullptr;
    return std::make_unique<DiskSource>(file, stamp);
  }

  std::string WorkingDirectory() override {
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::current_path(error);
    if (error) return {};
    // UTF-8, as every path inside the program (on Windows string() would
    // give the ANSI code page; elsewhere the bytes are the same).
    const std::u8string name = directory.u8string();
    return std::string(name.begin(), name.end());
  }
};

}  // namespace

FileSystem& DiskFileSystem() {
  static Disk disk;
  return disk;
}

}  // namespace quorvane
