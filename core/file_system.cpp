// The disk behind the FileSystem interface, over the platform's calls.
#include "core/file_system.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/mapped_file.h"
#include "core/page_toucher.h"
#include "core/raw_file.h"

namespace quorvane {
namespace {

class DiskSource : public ByteSource {
 public:
  DiskSource(RawFile file, std::int64_t size) : file_(file), size_(size) {}
  ~DiskSource() override {
    toucher_.Stop();  // before the pages it touches go
    UnmapRawStretch(&stretch_);
    CloseRaw(&file_);
  }

  ReadStatus Read(char* buffer, std::size_t size, std::size_t* count) override {
    bool failed = false;
    *count = ReadRaw(file_, buffer, size, &failed);
    if (failed) return ReadStatus::kError;
    return *count == 0 ? ReadStatus::kEnd : ReadStatus::kData;
  }

  // The size at the open, which the readers take as a measure for their
  // buffers: a file that changes later is read to its end all the same.
  std::int64_t Size() override {
    if (size_ < 0) size_ = SizeOfRaw(file_);
    return size_;
  }

  // The file is mapped whole at the first look, as long as it is then; the
  // windows asked for are parts of that mapping. Pages before a window are
  // let go (the scan is done with them), and the next window's are touched
  // meanwhile.
  bool Show(std::uint64_t offset, std::size_t size, std::string_view* bytes) override {
    NoteCut();
    const FileStamp now = StampOfRaw(file_);
    if (now.size < 0) return false;
    if (!stretch_.data) {
      first_stamp_ = now;
      if (now.size == 0) {
        *bytes = {};
        return true;
      }
      if (!MapRawStretch(file_, 0, static_cast<std::size_t>(now.size), &stretch_)) return false;
      toucher_.Start(&stretch_);
    } else if (now.size < static_cast<std::int64_t>(shown_to_)) {
      cut_ = true;  // the file lost bytes that were shown
    }
    // What the file holds behind the mapping came after the first look; and
    // once zero bytes may have stood in for lost ones, what it holds behind
    // them is no part of what was seen. The file ends there.
    std::uint64_t end =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(now.size), stretch_.size);
    if (cut_) end = std::min(end, shown_to_);
    if (offset >= end) {
      *bytes = {};
      return true;
    }
    size = static_cast<std::size_t>(std::min<std::uint64_t>(size, end - offset));
    toucher_.Follow(static_cast<std::size_t>(offset), static_cast<std::size_t>(offset + 2 * size));
    shown_to_ = std::max<std::uint64_t>(shown_to_, offset + size);
    *bytes = {stretch_.data + offset, size};
    return true;
  }

  // The page toucher counts the lines of the pages it brings in.
  bool CountLinesShown() override {
    if (!stretch_.data) return false;
    toucher_.CountLines();
    return true;
  }
  std::uint64_t LinesBefore(std::uint64_t offset) override {
    return toucher_.LinesBefore(static_cast<std::size_t>(offset));
  }

  bool ChangedWhileShown() override {
    if (!stretch_.data) return false;
    NoteCut();
    return cut_ || !(StampOfRaw(file_) == first_stamp_);
  }

 private:
  void NoteCut() {
    if (StretchWasCut(stretch_)) cut_ = true;
  }

  RawFile file_;
  std::int64_t size_;  // -1 until known
  MappedStretch stretch_;
  PageToucher toucher_;
  std::uint64_t shown_to_ = 0;  // end of the bytes shown so far
  FileStamp first_stamp_;
  bool cut_ = false;
};

class Disk : public FileSystem {
 public:
  std::int64_t SizeOf(const std::string& path) override { return FileSizeOf(path); }

  std::unique_ptr<ByteSource> OpenForReading(const std::string& path) override {
    RawFile file;
    std::int64_t size = -1;
    if (!OpenRawForReading(path, &file, &size)) return nullptr;
    return std::make_unique<DiskSource>(file, size);
  }

  std::string WorkingDirectory() override {
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::current_path(error);
    return error ? std::string() : directory.string();
  }
};

}  // namespace

FileSystem& DiskFileSystem() {
  static Disk disk;
  return disk;
}

}  // namespace quorvane
