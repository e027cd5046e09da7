// Windows reads its files: see mapped_file.h.
#include "core/mapped_file.h"

namespace quorvane {

// Refuses every request and leaves the output untouched, so the functions below have no mapping to
// undo.
bool MapRawStretch(RawFile, std::uint64_t, std::size_t, MappedStretch*) { return false; }

bool StretchWasCut(const MappedStretch&) { return false; }

void UnmapRawStretch(MappedStretch* stretch) { *stretch = {}; }

void ReleaseStretchBefore(MappedStretch*, std::size_t) {}

// Stamps differ by size alone, as the second field stays 0.
FileStamp StampOfRaw(RawFile file) { return {SizeOfRaw(file), 0}; }

}  // namespace quorvane
