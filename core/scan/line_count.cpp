#include "core/scan/line_count.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "core/scan/bytes.h"
#include "core/scan/cpu.h"

#if QUORVANE_HAS_AVX2_PATH
#include <immintrin.h>
#endif

namespace quorvane {

namespace plain {

// The sum of a word's bytes, each up to 255, without a popcount
// instruction, which not every CPU without AVX2 has: added up in pairs, then
// the pairs summed into the top 16 bits by one multiplication.
inline std::size_t ByteSum(std::uint64_t bytes) {
  const std::uint64_t pairs = (bytes & 0x00FF00FF00FF00FF) + ((bytes >> 8) & 0x00FF00FF00FF00FF);
  return static_cast<std::size_t>((pairs * 0x0001000100010001) >> 48);
}

// The rule, byte by byte; on little-endian machines eight bytes a step
// before it, where a word's byte order is that of memory.
std::size_t CountTerminators(const char* bytes, std::size_t size, bool* after_cr) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  std::size_t count = 0, i = 0;
  bool cr = *after_cr;
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t carry = cr ? 0x80 : 0;  // a CR right before the word
    while (i + 8 <= size) {
      // Each byte of ends counts for its place, up to 255 words before the
      // counts are added up.
      std::uint64_t ends = 0;
      for (int step = 0; step < 255 && i + 8 <= size; ++step, i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        const std::uint64_t lf = ZeroBytes(word ^ (kEveryByte * '\n'));
        const std::uint64_t crs = ZeroBytes(word ^ (kEveryByte * '\r'));
        const std::uint64_t nul = ZeroBytes(word);
        // An LF behind a CR is that CR's terminator, counted with it.
        ends += ((lf & ~((crs << 8) | carry)) | crs | nul) >> 7;
        carry = crs >> 56;
      }
      count += ByteSum(ends);
    }
    cr = carry != 0;
  }
  for (; i < size; ++i) {
    const unsigned char c = b[i];
    count += (c == '\r') | (c == 0) | ((c == '\n') & !cr);
    cr = c == '\r';
  }
  *after_cr = cr;
  return count;
}

}  // namespace plain

namespace avx2 {

#if QUORVANE_HAS_AVX2_PATH
// 32 bytes a step, counted in the vector: each byte adds one when it is a
// terminator and takes one away when it is the LF of a CR LF (the byte
// before it, loaded one place back, a CR), up to 255 steps before the byte
// sums are added up.
__attribute__((target("avx2"))) std::size_t CountTerminators(const char* bytes, std::size_t size,
                                                             bool* after_cr) {
  if (size < 33) return plain::CountTerminators(bytes, size, after_cr);
  std::size_t count = plain::CountTerminators(bytes, 1, after_cr);  // its byte before is a flag
  std::size_t i = 1;
  const __m256i lf = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r');
  const __m256i nul = _mm256_setzero_si256();
  while (i + 32 <= size) {
    __m256i sums = _mm256_setzero_si256();
    for (int step = 0; step < 255 && i + 32 <= size; ++step, i += 32) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i));
      const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i - 1));
      const __m256i is_lf = _mm256_cmpeq_epi8(v, lf);
      const __m256i ends = _mm256_or_si256(_mm256_or_si256(is_lf, _mm256_cmpeq_epi8(v, cr)),
                                           _mm256_cmpeq_epi8(v, nul));
      const __m256i second_half = _mm256_and_si256(is_lf, _mm256_cmpeq_epi8(before, cr));
      // Each mask byte is -1 where it holds.
      sums = _mm256_add_epi8(_mm256_sub_epi8(sums, ends), second_half);
    }
    const __m256i wide = _mm256_sad_epu8(sums, nul);
    count +=
        static_cast<std::size_t>(_mm256_extract_epi64(wide, 0) + _mm256_extract_epi64(wide, 1) +
                                 _mm256_extract_epi64(wide, 2) + _mm256_extract_epi64(wide, 3));
  }
  *after_cr = bytes[i - 1] == '\r';
  return count + plain::CountTerminators(bytes + i, size - i, after_cr);
}
#else
std::size_t CountTerminators(const char* bytes, std::size_t size, bool* after_cr) {
  return plain::CountTerminators(bytes, size, after_cr);
}
#endif

}  // namespace avx2

std::size_t CountTerminators(const char* bytes, std::size_t size, bool* after_cr) {
  return CpuHasAvx2() ? avx2::CountTerminators(bytes, size, after_cr)
                      : plain::CountTerminators(bytes, size, after_cr);
}

}  // namespace quorvane
