/*
 * Counts line ends with the widest vector code the processor offers and hands what is left over to
 * narrower code: blocks of 64 bytes, then of 32, then single bytes. Each step takes up after_cr
 * where the one before left it, so a CR LF pair split between two blocks, or between two calls,
 * still counts once. Pieces of one text must therefore be passed in order, with the same flag.
 */
#include "core/line_count.h"

#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QUORVANE_COUNT_AVX2 1
#endif

namespace quorvane {
namespace {

// A CR counts at once and an LF right after it does not: "a\r\nb\n" gives 2. With size 0 the flag
// stays as it was, which the vector versions rely on when no tail is left.
std::size_t CountPlain(const unsigned char* bytes, std::size_t size, bool* after_cr) {
  std::size_t count = 0;
  bool cr = *after_cr;
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char c = bytes[i];
    count += (c == '\r') | (c == 0) | ((c == '\n') & !cr);
    cr = c == '\r';
  }
  *after_cr = cr;
  return count;
}

#if QUORVANE_COUNT_AVX2
__attribute__((target("avx2,popcnt"))) std::size_t CountAvx2(const unsigned char* bytes,
                                                             std::size_t size, bool* after_cr) {
  std::size_t count = 0, i = 0;
  unsigned carry = *after_cr ? 1u : 0u;
  for (; i + 32 <= size; i += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i));
    const unsigned lf =
        static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n'))));
    const unsigned cr =
        static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r'))));
    const unsigned nul =
        static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_setzero_si256())));
    // With CR LF at bytes 4 and 5, cr << 1 sets bit 5, which meets bit 5 of lf and takes one off
    // the count. A CR at byte 31 is shifted out, so carry brings it to bit 0 of the next block.
    const unsigned second_half = lf & ((cr << 1) | carry);  // the LF of a CR LF
    count += static_cast<std::size_t>(__builtin_popcount(lf) + __builtin_popcount(cr) +
                                      __builtin_popcount(nul) - __builtin_popcount(second_half));
    carry = cr >> 31;
  }
  *after_cr = carry != 0;
  return count + CountPlain(bytes + i, size - i, after_cr);
}

__attribute__((target("avx512f,avx512bw,popcnt"))) std::size_t CountAvx512(
    const unsigned char* bytes, std::size_t size, bool* after_cr) {
  std::size_t count = 0, i = 0;
  std::uint64_t carry = *after_cr ? 1u : 0u;
  for (; i + 64 <= size; i += 64) {
    const __m512i v = _mm512_loadu_si512(bytes + i);
    const std::uint64_t lf = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n'));
    const std::uint64_t cr = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\r'));
    const std::uint64_t nul = _mm512_cmpeq_epi8_mask(v, _mm512_setzero_si512());
    const std::uint64_t second_half = lf & ((cr << 1) | carry);
    // The three sets are disjoint: one count for all of them.
    count += static_cast<std::size_t>(__builtin_popcountll(lf | cr | nul) -
                                      __builtin_popcountll(second_half));
    carry = cr >> 63;
  }
  *after_cr = carry != 0;
  // At most 63 bytes are left, so CountAvx2 runs one block at most.
  return count + CountAvx2(bytes + i, size - i, after_cr);
}
#endif

}  // namespace

std::size_t CountTerminators(const char* bytes, std::size_t size, bool* after_cr) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
#if QUORVANE_COUNT_AVX2
  static const bool avx512 =
      __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx512) return CountAvx512(b, size, after_cr);
  if (avx2) return CountAvx2(b, size, after_cr);
#endif
  return CountPlain(b, size, after_cr);
}

}  // namespace quorvane
