// The disk behind the FileSystem interface, over the platform's calls.
#include "core/file_system.h"

#include <algorithm>

#include "core/mapped_file.h"
#include "core/raw_file.h"

namespace quorvane {
namespace {

class DiskSource : public ByteSource {
 public:
  explicit DiskSource(RawFile file) : file_(file) {}
  ~DiskSource() override {
    UnmapRawStretch(&stretch_);
    CloseRaw(&file_);
  }

  ReadStatus Read(char* buffer, std::size_t size, std::size_t* count) override {
    bool failed = false;
    *count = ReadRaw(file_, buffer, size, &failed);
    if (failed) return ReadStatus::kError;
    return *count == 0 ? ReadStatus::kEnd : ReadStatus::kData;
  }

  std::int64_t Size() override { return SizeOfRaw(file_); }

  bool Show(std::uint64_t offset, std::size_t size, std::string_view* bytes) override {
    NoteCut();
    UnmapRawStretch(&stretch_);
    const FileStamp now = StampOfRaw(file_);
    if (now.size < 0) return false;
    if (shown_to_ == 0) {
      first_stamp_ = now;
    } else if (now.size < static_cast<std::int64_t>(shown_to_)) {
      cut_ = true;  // the file lost bytes that were shown
    }
    // Once zero bytes may have stood in for lost ones, what the file holds
    // behind them now is no part of what was read: it ends there.
    auto file_size = static_cast<std::uint64_t>(now.size);
    if (cut_) file_size = std::min(file_size, shown_to_);
    if (offset >= file_size) {
      *bytes = {};
      return true;
    }
    size = static_cast<std::size_t>(std::min<std::uint64_t>(size, file_size - offset));
    if (!MapRawStretch(file_, offset, size, &stretch_)) return false;
    shown_to_ = std::max<std::uint64_t>(shown_to_, offset + size);
    *bytes = {stretch_.data, stretch_.size};
    return true;
  }

  bool ChangedWhileShown() override {
    if (shown_to_ == 0) return false;
    NoteCut();
    return cut_ || !(StampOfRaw(file_) == first_stamp_);
  }

 private:
  void NoteCut() {
    if (StretchWasCut(stretch_)) cut_ = true;
  }

  RawFile file_;
  MappedStretch stretch_;
  std::uint64_t shown_to_ = 0;  // end of the bytes shown so far
  FileStamp first_stamp_;
  bool cut_ = false;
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
