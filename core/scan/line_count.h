// Counting the line terminators of a stretch of bytes, for line numbers.
#pragma once

#include <cstddef>

namespace quorvane {

// Line terminators in bytes[0, size): LF, CR, CR LF and NUL each end one
// line. after_cr tells whether the byte before was a CR, and is updated.
std::size_t CountTerminators(const char* bytes, std::size_t size, bool* after_cr);

// Each path on its own, for the tests; avx2 only where CpuHasAvx2.
namespace plain {
std::size_t CountTerminators(const char* bytes, std::size_t size, bool* after_cr);
}
namespace avx2 {
std::size_t CountTerminators(const char* bytes, std::size_t size, bool* after_cr);
}

}  // namespace quorvane
