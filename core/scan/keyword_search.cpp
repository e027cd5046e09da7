#include "core/scan/keyword_search.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/text/text.h"

#include "core/scan/bytes.h"
#include "core/scan/cpu.h"

#if QUORVANE_HAS_AVX2_PATH
#include <immintrin.h>
#endif

namespace quorvane {
namespace {

inline bool MatchesAt(std::string_view text, std::size_t at, std::string_view keyword) {
  if (keyword.empty() || text.size() - at < keyword.size()) return false;
  for (std::size_t i = 0; i < keyword.size(); ++i)
    if (!SameLetter(text[at + i], keyword[i])) return false;
  return true;
}

// Whether a line whose first keyword, of `size` letters, stands at `at` is
// one the scanner wants.
inline bool StandsAsWanted(std::string_view text, std::size_t begin, std::size_t at,
                           std::size_t size, const Standing& standing) {
  if (at == begin) return true;
  if (!standing.before.empty() && standing.before.find(text[at - 1]) == std::string_view::npos)
    return false;
  if (!standing.after.empty() &&
      (at + size >= text.size() || standing.after.find(text[at + size]) == std::string_view::npos))
    return false;
  return true;
}

inline bool EitherAt(std::string_view text, std::size_t at, Keywords keywords) {
  return MatchesAt(text, at, keywords.first) || MatchesAt(text, at, keywords.second);
}

// The plain path, and the one for short texts and the tails of long ones: a
// look at two bytes at once for a keyword's first two letters (a single
// letter matches too often in source text), then the whole comparison.
// Keywords have two letters at least, so none begins on the last byte.
std::size_t SearchPlain(std::string_view text, std::size_t from, Keywords keywords) {
  const std::string_view second = keywords.second.empty() ? keywords.first : keywords.second;
  const std::uint16_t first_pair = FoldedPair(keywords.first.data());
  const std::uint16_t second_pair = FoldedPair(second.data());
  for (std::size_t i = from; i + 1 < text.size(); ++i) {
    const std::uint16_t pair = FoldedPair(text.data() + i);
    if ((pair == first_pair || pair == second_pair) && EitherAt(text, i, keywords)) return i;
  }
  return std::string_view::npos;
}

#if QUORVANE_HAS_AVX2_PATH
// A keyword's first, second and last letter, each as 32 lower-case copies,
// and the whole keyword in lower case for one 16-byte comparison (keywords
// are at most 16 letters long there; longer ones are compared letter by
// letter).
struct Pattern {
  __m256i first, second, last;
  std::size_t last_offset;
  __m128i whole;
  unsigned whole_mask;  // one bit per letter of the keyword
};

// lower is the keyword in lower case, padded to 16 bytes (see
// PreparedKeywords): a load of bytes stored long before, where building them
// here would make the load wait for the stores.
__attribute__((target("avx2"))) Pattern MakePattern(std::string_view keyword, const char* lower) {
  return {_mm256_set1_epi8(lower[0]),
          _mm256_set1_epi8(lower[1]),
          _mm256_set1_epi8(static_cast<char>(keyword.back() | 0x20)),
          keyword.size() - 1,
          _mm_load_si128(reinterpret_cast<const __m128i*>(lower)),
          keyword.size() <= 16 ? (1u << keyword.size()) - 1 : 0u};
}

// The keyword at `at`, given 16 readable bytes there.
__attribute__((target("avx2"))) inline bool WholeAt(const char* at, const Pattern& p) {
  const __m128i folded =
      _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), _mm_set1_epi8(0x20));
  const unsigned same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(folded, p.whole)));
  return p.whole_mask != 0 && (same & p.whole_mask) == p.whole_mask;
}

__attribute__((target("avx2"))) inline __m256i Folded(const char* at) {
  return _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)),
                         _mm256_set1_epi8(0x20));
}

// Marks the start positions among the 32 at `at` where a pattern's three
// letters all stand; only there is the whole keyword compared.
__attribute__((target("avx2"))) inline __m256i Candidates(const char* at, const Pattern& p,
                                                          __m256i here, __m256i next) {
  return _mm256_and_si256(
      _mm256_and_si256(_mm256_cmpeq_epi8(here, p.first), _mm256_cmpeq_epi8(next, p.second)),
      _mm256_cmpeq_epi8(Folded(at + p.last_offset), p.last));
}

__attribute__((target("avx2"))) inline unsigned TerminatorMask(const char* at) {
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i hits =
      _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\n')),
                                      _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\r'))),
                      _mm256_cmpeq_epi8(bytes, _mm256_setzero_si256()));
  return static_cast<unsigned>(_mm256_movemask_epi8(hits));
}

__attribute__((target("avx2"))) inline std::size_t LineEndAvx2(std::string_view text,
                                                               std::size_t i) {
  for (; i + 32 <= text.size(); i += 32)
    if (unsigned mask = TerminatorMask(text.data() + i))
      return i + static_cast<unsigned>(__builtin_ctz(mask));
  while (i < text.size() && !IsTerminator(text[i])) ++i;
  return i;
}

__attribute__((target("avx2"))) inline std::size_t LineStartAvx2(std::string_view text,
                                                                 std::size_t i) {
  for (; i >= 32; i -= 32)
    if (unsigned mask = TerminatorMask(text.data() + i - 32))
      return i - static_cast<unsigned>(__builtin_clz(mask));
  while (i > 0 && !IsTerminator(text[i - 1])) --i;
  return i;
}

inline bool OneOf(char c, std::string_view set) {
  for (char s : set)
    if (c == s) return true;
  return false;
}

// StandsAsWanted without the line's start: a keyword opens its line exactly
// when nothing or a terminator stands before it.
inline bool StandsAsWantedHere(std::string_view text, std::size_t at, std::size_t size,
                               const Standing& standing) {
  if (at == 0 || IsTerminator(text[at - 1])) return true;
  if (!standing.before.empty() && !OneOf(text[at - 1], standing.before)) return false;
  return standing.after.empty() ||
         (at + size < text.size() && OneOf(text[at + size], standing.after));
}

// The search loop, which on a hit also tells whether its line is wanted and
// passes over the line when not, so that a scanner going from line to line
// enters it once per line it wants, with the keywords prepared once for all
// of them. Returns the hit (npos: none) and whether it is the first keyword.
__attribute__((target("avx2"))) inline std::size_t SearchAvx2(std::string_view text, std::size_t i,
                                                              const PreparedKeywords& prepared,
                                                              bool* is_first) {
  const Keywords keywords = prepared.keywords;
  const std::string_view second_keyword =
      keywords.second.empty() ? keywords.first : keywords.second;
  const std::size_t reach = 32 + std::max(keywords.first.size(), second_keyword.size());
  const Pattern first = MakePattern(keywords.first, prepared.lower[0]);
  const Pattern second = MakePattern(second_keyword, prepared.lower[1]);
  const bool whole = first.whole_mask != 0 && second.whole_mask != 0;
  const char* data = text.data();
  while (i + reach <= text.size()) {
    const __m256i here = Folded(data + i);
    const __m256i next = Folded(data + i + 1);
    __m256i hits = _mm256_or_si256(Candidates(data + i, first, here, next),
                                   Candidates(data + i, second, here, next));
    unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(hits));
    std::size_t passed_to = 0;  // where the search goes on behind a line passed over
    while (mask != 0) {
      std::size_t at = i + static_cast<unsigned>(__builtin_ctz(mask));
      mask &= mask - 1;
      bool found_first, found;
      if (whole && at + 16 <= text.size()) {
        found_first = WholeAt(data + at, first);
        found = found_first || WholeAt(data + at, second);
      } else {
        found_first = MatchesAt(text, at, keywords.first);
        found = found_first || MatchesAt(text, at, keywords.second);
      }
      if (!found) continue;
      const std::string_view keyword = found_first ? keywords.first : second_keyword;
      if (StandsAsWantedHere(text, at, keyword.size(), prepared.standing[found_first ? 0 : 1])) {
        *is_first = found_first;
        return at;
      }
      passed_to = LineEndAvx2(text, at + keyword.size());
      break;
    }
    i = passed_to != 0 ? passed_to : i + 32;
  }
  for (;;) {
    const std::size_t at = SearchPlain(text, i, keywords);
    if (at == std::string_view::npos) return at;
    *is_first = MatchesAt(text, at, keywords.first);
    const std::string_view keyword = *is_first ? keywords.first : second_keyword;
    if (StandsAsWantedHere(text, at, keyword.size(), prepared.standing[*is_first ? 0 : 1]))
      return at;
    i = LineEndAvx2(text, at + keyword.size());
  }
}

__attribute__((target("avx2"))) bool KeywordLineAvx2(std::string_view text, std::size_t from,
                                                     const PreparedKeywords& prepared,
                                                     KeywordLine* line) {
  bool is_first = false;
  const std::size_t at = SearchAvx2(text, from, prepared, &is_first);
  if (at == std::string_view::npos) return false;
  *line = {LineStartAvx2(text, at), at, LineEndAvx2(text, at), !is_first};
  return true;
}

#endif

}  // namespace

namespace plain {

std::size_t FindKeywordAnyCase(std::string_view text, std::size_t from, Keywords keywords) {
  if (from >= text.size()) return std::string_view::npos;
  return SearchPlain(text, from, keywords);
}

// 0x80 in each byte of word that is a line terminator (LF, CR or NUL).
inline std::uint64_t TerminatorBytes(std::uint64_t word) {
  return ZeroBytes(word ^ (kEveryByte * '\n')) | ZeroBytes(word ^ (kEveryByte * '\r')) |
         ZeroBytes(word);
}

// Eight bytes a step on little-endian machines, where the first byte of a
// word in memory is its lowest; the rest byte by byte.
std::size_t FindLineEnd(std::string_view text, std::size_t from) {
  if constexpr (std::endian::native == std::endian::little) {
    for (; from + 8 <= text.size(); from += 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + from, sizeof word);
      if (const std::uint64_t ends = TerminatorBytes(word); ends != 0)
        return from + static_cast<std::size_t>(std::countr_zero(ends) / 8);
    }
  }
  while (from < text.size() && !IsTerminator(text[from])) ++from;
  return from;
}

std::size_t FindLineStart(std::string_view text, std::size_t before) {
  if constexpr (std::endian::native == std::endian::little) {
    for (; before >= 8; before -= 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + before - 8, sizeof word);
      if (const std::uint64_t ends = TerminatorBytes(word); ends != 0)
        return before - 8 + static_cast<std::size_t>((63 - std::countl_zero(ends)) / 8) + 1;
    }
  }
  while (before > 0 && !IsTerminator(text[before - 1])) --before;
  return before;
}

bool FindKeywordLine(std::string_view text, std::size_t from, const PreparedKeywords& keywords,
                     KeywordLine* line) {
  for (;;) {
    const std::size_t hit = plain::FindKeywordAnyCase(text, from, keywords.keywords);
    if (hit == std::string_view::npos) return false;
    const std::size_t begin = plain::FindLineStart(text, hit);
    const std::size_t end = plain::FindLineEnd(text, hit);
    const bool second = !KeywordStandsAt(text, hit, keywords.keywords.first);
    const std::string_view keyword = second ? keywords.keywords.second : keywords.keywords.first;
    if (StandsAsWanted(text, begin, hit, keyword.size(), keywords.standing[second ? 1 : 0])) {
      *line = {begin, hit, end, second};
      return true;
    }
    from = end;
  }
}

}  // namespace plain

PreparedKeywords::PreparedKeywords(Keywords k, Standing first, Standing second)
    : keywords(k), standing{first, second}, lower{} {
  const std::string_view each[2] = {k.first, k.second.empty() ? k.first : k.second};
  for (int n = 0; n < 2; ++n)
    for (std::size_t i = 0; i < each[n].size() && i < 16; ++i)
      lower[n][i] = static_cast<char>(each[n][i] | 0x20);
}

// Without AVX2 built in these are never called (CpuHasAvx2 is false);
// they exist so that the tests link on every machine.
namespace avx2 {

std::size_t FindKeywordAnyCase(std::string_view text, std::size_t from, Keywords keywords) {
  if (from >= text.size()) return std::string_view::npos;
#if QUORVANE_HAS_AVX2_PATH
  const PreparedKeywords prepared(keywords);  // wants every line
  bool is_first = false;
  return SearchAvx2(text, from, prepared, &is_first);
#else
  return plain::FindKeywordAnyCase(text, from, keywords);
#endif
}

std::size_t FindLineEnd(std::string_view text, std::size_t from) {
#if QUORVANE_HAS_AVX2_PATH
  return LineEndAvx2(text, from);
#else
  return plain::FindLineEnd(text, from);
#endif
}

std::size_t FindLineStart(std::string_view text, std::size_t before) {
#if QUORVANE_HAS_AVX2_PATH
  return LineStartAvx2(text, before);
#else
  return plain::FindLineStart(text, before);
#endif
}

bool FindKeywordLine(std::string_view text, std::size_t from, const PreparedKeywords& keywords,
                     KeywordLine* line) {
  if (from >= text.size()) return false;
#if QUORVANE_HAS_AVX2_PATH
  return KeywordLineAvx2(text, from, keywords, line);
#else
  return plain::FindKeywordLine(text, from, keywords, line);
#endif
}

}  // namespace avx2

// Short texts take the plain path even with AVX2: setting up the vectors
// costs more than the few bytes can save.
std::size_t FindKeywordAnyCase(std::string_view text, std::size_t from, Keywords keywords) {
  if (from >= text.size()) return std::string_view::npos;
  if (text.size() - from >= 64 && CpuHasAvx2())
    return avx2::FindKeywordAnyCase(text, from, keywords);
  return plain::FindKeywordAnyCase(text, from, keywords);
}

bool FindKeywordLine(std::string_view text, std::size_t from, const PreparedKeywords& keywords,
                     KeywordLine* line) {
  if (from >= text.size()) return false;
  if (text.size() - from >= 64 && CpuHasAvx2())
    return avx2::FindKeywordLine(text, from, keywords, line);
  return plain::FindKeywordLine(text, from, keywords, line);
}

bool KeywordStandsAt(std::string_view text, std::size_t at, std::string_view keyword) {
  return at <= text.size() && MatchesAt(text, at, keyword);
}

std::size_t FindLineEnd(std::string_view text, std::size_t from) {
  return CpuHasAvx2() ? avx2::FindLineEnd(text, from) : plain::FindLineEnd(text, from);
}

std::size_t FindLineStart(std::string_view text, std::size_t before) {
  return CpuHasAvx2() ? avx2::FindLineStart(text, before) : plain::FindLineStart(text, before);
}

bool AsciiFoldingMatchesUpperCase() {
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
      if (!ascii_lower && !ascii_upper && u >= 'A' && u <= 'Z') return false;
      bool mark = b == ' ' || b == '.' || b == ':' || b == ';' || b == '"';
      bool becomes_mark = u == ' ' || u == '.' || u == ':' || u == ';' || u == '"';
      if (mark != becomes_mark || (mark && u != b)) return false;
    }
    return true;
  }();
  return matches;
}

}  // namespace quorvane
