// A stretch of an open file shown in place, mapped into memory, so that a
// scan of a large file looks at its bytes without copying them first.
//
// A file cut short while it is mapped would have the system stop the
// process at the first look behind its new end (SIGBUS on POSIX), where a
// read simply sees a shorter file. The stretches are guarded against that:
// such a look finds zero bytes instead, from the page it touched to the end
// of the stretch, and the stretch then counts as cut. Zero bytes end lines
// as a NUL does, so a scanner sees the file end there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/raw_file.h"

namespace quorvane {

struct MappedStretch {
  const char* data = nullptr;  // the bytes asked for
  std::size_t size = 0;
  void* base = nullptr;  // the mapping, which begins at a page boundary
  std::size_t length = 0;
  int guard = -1;  // the guard's slot
};

// Maps size bytes (at least one) of the file from offset on, which must lie
// inside the file. False when the system cannot map them, or does not here
// (Windows keeps reading: a mapped file cannot be cut short there, but the
// gain is not measured); the caller then reads instead.
bool MapRawStretch(RawFile file, std::uint64_t offset, std::size_t size, MappedStretch* stretch);

// True when a look behind the file's end found zero bytes in the stretch.
bool StretchWasCut(const MappedStretch& stretch);

void UnmapRawStretch(MappedStretch* stretch);

// Lets the system drop the pages of the stretch before offset from this
// process (they stay in the file cache), so that a long scan holds only the
// pages near where it reads.
void ReleaseStretchBefore(MappedStretch* stretch, std::size_t offset);

// What tells that a file changed: its size and the time of its last change
// (of its bytes or its size); the time is 0 where the system gives none.
struct FileStamp {
  std::int64_t size = -1;  // -1: the system could not tell
  std::int64_t changed = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp StampOfRaw(RawFile file);

}  // namespace quorvane
