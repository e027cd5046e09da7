/*
 * Passes file access on to the disk file system and wraps each opened source, so that a test can
 * count the blocks shown and run a hook at a chosen one. The wrappers write to the WatchedDisk
 * that opened them, which must therefore outlive them.
 */
#include "tests/support/watched_disk.h"

namespace quorvane::testing {
namespace {

class Watched : public ByteSource {
 public:
  Watched(std::unique_ptr<ByteSource> inner, WatchedDisk* disk)
      : inner_(std::move(inner)), disk_(disk) {}
  ReadStatus Read(char* buffer, std::size_t size, std::size_t* count) override {
    return inner_->Read(buffer, size, count);
  }
  std::int64_t Size() override { return inner_->Size(); }
  bool Show(std::uint64_t offset, std::size_t size, std::string_view* bytes) override {
    const bool shown = inner_->Show(offset, size, bytes);
    if (shown) ++disk_->shows;
    // shown_ counts this source's calls, failed ones included, while disk_->shows counts successes
    // over all sources. With hook_at 2 the hook runs after a source's second Show, before the
    // caller gets to use the bytes.
    if (++shown_ == disk_->hook_at && disk_->hook) disk_->hook();
    return shown;
  }
  bool ChangedWhileShown() override { return inner_->ChangedWhileShown(); }
  bool CountLinesShown() override { return inner_->CountLinesShown(); }
  std::uint64_t LinesBefore(std::uint64_t offset) override { return inner_->LinesBefore(offset); }

 private:
  std::unique_ptr<ByteSource> inner_;
  WatchedDisk* disk_;
  int shown_ = 0;
};

}  // namespace

std::int64_t WatchedDisk::SizeOf(const std::string& path) { return DiskFileSystem().SizeOf(path); }

std::unique_ptr<ByteSource> WatchedDisk::OpenForReading(const std::string& path) {
  std::unique_ptr<ByteSource> source = DiskFileSystem().OpenForReading(path);
  if (!source) return nullptr;
  return std::make_unique<Watched>(std::move(source), this);
}

}  // namespace quorvane::testing
