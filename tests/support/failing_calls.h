// The disk with one file call made to fail on purpose: the n-th open, read,
// write, flush or rename of a run, counted across the sources (read through
// the FileSystem seam) and the declare file (written through its
// DeclareFileCalls seam) together. A run without a fault counts them, so
// that a test can then fail each in turn.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "core/declare_file/declare_file_calls.h"
#include "core/files/file_system.h"

namespace quorvane::testing {

enum class Call { kOpen, kRead, kWrite, kFlush, kRename };
inline constexpr std::array<Call, 5> kCalls = {Call::kOpen, Call::kRead, Call::kWrite, Call::kFlush,
                                               Call::kRename};
const char* CallName(Call call);

struct CallCounter {
  // The call to fail and its number (from 1); 0: none fails.
  Call failing = Call::kOpen;
  std::size_t fail_at = 0;
  std::array<std::size_t, 5> made = {};  // calls made so far, by kind
  // Counts a call; false when it is the one to fail.
  bool Allow(Call call);
  std::size_t Made(Call call) const { return made[static_cast<std::size_t>(call)]; }
};

// The disk's sources; a source never shows its bytes in place, so that
// every byte comes through a counted read. Sizes are asked without a count.
class FailingDisk : public FileSystem {
 public:
  explicit FailingDisk(CallCounter* counter) : counter_(counter) {}
  std::int64_t SizeOf(const std::string& path) override;
  std::unique_ptr<ByteSource> OpenForReading(const std::string& path) override;

 private:
  CallCounter* counter_;
};

// The system's declare-file calls. Opens of every kind count as opens; a
// sync and a close as flushes (a failed close still closes); a move over
// the declare file as the rename. What path kinds, sizes, rights and
// removals are made of is not counted, nor the look at the files killed
// runs left (their listing, opens, holds and removal).
class FailingDeclareFileCalls : public DeclareFileCalls {
 public:
  explicit FailingDeclareFileCalls(CallCounter* counter) : counter_(counter) {}
  bool OpenForPeeking(const std::string& path, RawFile* file) override;
  bool OpenForUpdating(const std::string& path, RawFile* file) override;
  bool CreateExclusive(const std::string& path, RawFile* file) override;
  bool OpenDevice(const std::string& path, RawFile* file) override;
  std::size_t Read(RawFile file, char* buffer, std::size_t size, bool* failed) override;
  bool Write(RawFile file, const char* bytes, std::size_t size) override;
  bool Sync(RawFile file) override;
  bool Close(RawFile* file) override;
  bool MoveOver(const std::string& from, const std::string& to) override;

 private:
  CallCounter* counter_;
};

}  // namespace quorvane::testing
