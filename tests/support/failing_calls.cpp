/*
 * Runs file calls on the real disk, but first asks a CallCounter whether each counted call may go
 * ahead. A refused call answers as a failed one would, with a null source, false or an error
 * status. Wrappers given the same counter number their calls in one sequence, reads through opened
 * sources included. The counter is held by plain pointer, so it must outlive the wrappers and
 * their sources.
 */
#include "tests/support/failing_calls.h"

namespace quorvane::testing {
namespace {

class FailingSource : public ByteSource {
 public:
  FailingSource(std::unique_ptr<ByteSource> inner, CallCounter* counter)
      : inner_(std::move(inner)), counter_(counter) {}
  ReadStatus Read(char* buffer, std::size_t size, std::size_t* count) override {
    // A refused read never reaches the inner source, so no bytes are consumed there.
    if (!counter_->Allow(Call::kRead)) {
      *count = 0;
      return ReadStatus::kError;
    }
    return inner_->Read(buffer, size, count);
  }
  std::int64_t Size() override { return inner_->Size(); }

 private:
  std::unique_ptr<ByteSource> inner_;
  CallCounter* counter_;
};

}  // namespace

const char* CallName(Call call) {
  switch (call) {
    case Call::kOpen:
      return "open";
    case Call::kRead:
      return "read";
    case Call::kWrite:
      return "write";
    case Call::kFlush:
      return "flush";
    case Call::kRename:
      return "rename";
  }
  return "";
}

bool CallCounter::Allow(Call call) {
  // Refused calls are counted too, so a fault strikes once: with failing kRead and fail_at 3, the
  // third read gives false and the fourth passes.
  const std::size_t number = ++made[static_cast<std::size_t>(call)];
  return !(call == failing && number == fail_at);
}

std::int64_t FailingDisk::SizeOf(const std::string& path) { return DiskFileSystem().SizeOf(path); }

std::unique_ptr<ByteSource> FailingDisk::OpenForReading(const std::string& path) {
  // Counted before the path is tried, so opening a file that does not exist also uses up a number.
  if (!counter_->Allow(Call::kOpen)) return nullptr;
  std::unique_ptr<ByteSource> source = DiskFileSystem().OpenForReading(path);
  if (!source) return nullptr;
  return std::make_unique<FailingSource>(std::move(source), counter_);
}

bool FailingDeclareFileCalls::OpenForPeeking(const std::string& path, RawFile* file) {
  return counter_->Allow(Call::kOpen) && DeclareFileCalls::OpenForPeeking(path, file);
}
bool FailingDeclareFileCalls::OpenForUpdating(const std::string& path, RawFile* file) {
  return counter_->Allow(Call::kOpen) && DeclareFileCalls::OpenForUpdating(path, file);
}
bool FailingDeclareFileCalls::CreateExclusive(const std::string& path, RawFile* file) {
  return counter_->Allow(Call::kOpen) && DeclareFileCalls::CreateExclusive(path, file);
}
bool FailingDeclareFileCalls::OpenDevice(const std::string& path, RawFile* file) {
  return counter_->Allow(Call::kOpen) && DeclareFileCalls::OpenDevice(path, file);
}
std::size_t FailingDeclareFileCalls::Read(RawFile file, char* buffer, std::size_t size,
                                          bool* failed) {
  if (!counter_->Allow(Call::kRead)) {
    *failed = true;
    return 0;
  }
  return DeclareFileCalls::Read(file, buffer, size, failed);
}
bool FailingDeclareFileCalls::Write(RawFile file, const char* bytes, std::size_t size) {
  return counter_->Allow(Call::kWrite) && DeclareFileCalls::Write(file, bytes, size);
}
bool FailingDeclareFileCalls::Sync(RawFile file) {
  return counter_->Allow(Call::kFlush) && DeclareFileCalls::Sync(file);
}
bool FailingDeclareFileCalls::Close(RawFile* file) {
  // The answer is kept and joined last: put first in the &&, a refusal would skip the real close
  // and leave the file open.
  const bool allowed = counter_->Allow(Call::kFlush);
  return DeclareFileCalls::Close(file) && allowed;
}
bool FailingDeclareFileCalls::MoveOver(const std::string& from, const std::string& to) {
  return counter_->Allow(Call::kRename) && DeclareFileCalls::MoveOver(from, to);
}

}  // namespace quorvane::testing
