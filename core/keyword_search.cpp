/*
 * Finds an upper-case ASCII keyword by folding bytes with bit 5; with SSE2 it filters sixteen
 * starts at a time, then confirms each candidate byte by byte. A check computed once compares
 * UpperCase with that folding over all 256 byte values. Its answer tells whether searching the raw
 * text can stand in for searching its upper-cased form.
 */
#include "core/keyword_search.h"

#include <string>

#include "core/text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorvane {
namespace {

// Letters compare equal after setting bit 5 (0x20): 'P' | 0x20 == 'p'. For a
// letter L, the only bytes b with (b | 0x20) == (L | 0x20) are L's two cases.
inline bool SameLetter(char byte, char upper) {
  return (static_cast<unsigned char>(byte) | 0x20) == (static_cast<unsigned char>(upper) | 0x20);
}

inline bool MatchesAt(const char* at, std::string_view keyword) {
  for (std::size_t i = 0; i < keyword.size(); ++i)
    if (!SameLetter(at[i], keyword[i])) return false;
  return true;
}

}  // namespace

std::size_t FindKeywordAnyCase(std::string_view text, std::size_t from,
                               std::string_view keyword) {
  const std::size_t n = keyword.size();
  // The size test comes first so that text.size() - n cannot wrap around.
  if (n == 0 || text.size() < n || from > text.size() - n) return std::string_view::npos;
  const char* data = text.data();
  const std::size_t last_start = text.size() - n;
  std::size_t i = from;
#if defined(__SSE2__)
  // Compare the first and the last letter at 16 start positions at once and
  // check the rest only where both agree.
  if (n >= 2) {
    const __m128i fold = _mm_set1_epi8(0x20);
    const __m128i first = _mm_set1_epi8(static_cast<char>(keyword.front() | 0x20));
    const __m128i last = _mm_set1_epi8(static_cast<char>(keyword.back() | 0x20));
    // All 16 starts must be valid, which also bounds the second load: with n = 9 and 24 bytes,
    // last_start is 15, so one round runs and that load reads bytes 8 to 23.
    for (; i + 16 <= last_start + 1; i += 16) {
      __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i)), fold);
      __m128i b = _mm_or_si128(
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + n - 1)), fold);
      unsigned mask = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
      // Lowest bit first, so the earliest start wins; a mask of 0110 tries start i + 1, then i +
      // 2.
      while (mask != 0) {
        unsigned bit = static_cast<unsigned>(__builtin_ctz(mask));
        if (MatchesAt(data + i + bit, keyword)) return i + bit;
        mask &= mask - 1;
      }
    }
  }
#endif
  // Starts left over from the vector loop, or all of them for a one-letter keyword or without
  // SSE2.
  for (; i <= last_start; ++i)
    if (MatchesAt(data + i, keyword)) return i;
  return std::string_view::npos;
}

bool KeywordSearchMatchesUpperCase() {
  static const bool matches = [] {
    std::string all(256, '\0');
    for (int b = 0; b < 256; ++b) all[static_cast<std::size_t>(b)] = static_cast<char>(b);
    std::string upper = UpperCase(all);
    for (int b = 0; b < 256; ++b) {
      unsigned char u = static_cast<unsigned char>(upper[static_cast<std::size_t>(b)]);
      bool ascii_lower = b >= 'a' && b <= 'z';
      bool ascii_upper = b >= 'A' && b <= 'Z';
      if (ascii_lower && u != b - 32) return false;
      if (ascii_upper && u != b) return false;
      // Such a byte could complete a keyword in the upper-cased text that the search misses in the
      // raw bytes.
      if (!ascii_lower && !ascii_upper && u >= 'A' && u <= 'Z') return false;
    }
    return true;
  }();
  return matches;
}

}  // namespace quorvane
