#include "core/compiler_reading/keyword_filter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "core/scan/bytes.h"
#include "core/scan/cpu.h"

#if QUORVANE_HAS_AVX2_PATH
#include <immintrin.h>
#endif

namespace quorvane::compiler_reading {
namespace {

constexpr std::size_t kPrefix = 4;  // letters of each searched part the block test looks at

// The parts of the keywords the search looks for, one bit each (a byte of
// bits per place in the block test), and for each the rows it finds and
// where in their spelling it stands.
struct SearchedParts {
  std::string_view part[kKeywordCount] = {};
  std::size_t count = 0;
  std::uint64_t rows[kKeywordCount] = {};  // the rows whose searched part each is
  std::size_t offset[kKeywordCount] = {};  // where a row's searched part begins in its spelling
  unsigned bits[kEveryPlace + 1] = {};     // the parts looked for in each set of places
  constexpr SearchedParts() {
    for (std::size_t r = 0; r < kKeywordCount; ++r) {
      const ReadingKeyword& row = kReadingKeywords[r];
      if (row.searched.empty()) continue;
      std::size_t bit = 0;
      while (bit < count && part[bit] != row.searched) ++bit;
      if (bit == count) part[count++] = row.searched;
      rows[bit] |= std::uint64_t{1} << r;
      offset[r] = row.spelling.find(row.searched);
      if (bit >= 8) continue;  // more than the search holds: see below
      for (unsigned places = 0; places <= kEveryPlace; ++places)
        if ((places & row.place) != 0) bits[places] |= 1u << bit;
    }
  }
};
constexpr SearchedParts kSearched;

constexpr bool PartsFitTheSearch() {
  if (kSearched.count > 8) return false;
  for (std::size_t r = 0; r < kKeywordCount; ++r) {
    const ReadingKeyword& row = kReadingKeywords[r];
    if (row.searched.empty()) continue;
    if (row.searched.size() < kPrefix || row.spelling.find(row.searched) == std::string_view::npos)
      return false;
  }
  return true;
}
static_assert(PartsFitTheSearch(),
              "at most eight searched parts, each of four letters at least and in its spelling");

// Whether one of the searched parts (only those in `candidates` tried)
// stands at `at` where its row's keyword stands as a word.
[[gnu::always_inline]] inline bool KeywordsAt(std::string_view text, std::size_t at,
                                              unsigned candidates) {
  for (; candidates != 0; candidates &= candidates - 1) {
    const unsigned bit = static_cast<unsigned>(__builtin_ctz(candidates));
    if (!SpelledAt(text, at, kSearched.part[bit])) continue;
    for (std::uint64_t rows = kSearched.rows[bit]; rows != 0; rows &= rows - 1) {
      const unsigned r = static_cast<unsigned>(__builtin_ctzll(rows));
      if (kSearched.offset[r] > at) continue;
      const std::size_t start = at - kSearched.offset[r];
      if (start > 0 && IsWordByte(text[start - 1])) continue;
      if (RowStandsAt(kReadingKeywords[r], text, start)) return true;
    }
  }
  return false;
}

// For each byte, the searched parts whose first letter it is, and those
// whose second letter it is, in either case.
struct FirstLetters {
  std::uint8_t first[256] = {}, second[256] = {};
  constexpr FirstLetters() {
    for (std::size_t k = 0; k < kSearched.count; ++k) {
      const auto bit = static_cast<std::uint8_t>(1u << k);
      const auto f = static_cast<unsigned char>(kSearched.part[k][0]);
      const auto s = static_cast<unsigned char>(kSearched.part[k][1]);
      first[f] |= bit, first[f | 0x20] |= bit;
      second[s] |= bit, second[s | 0x20] |= bit;
    }
  }
};
constexpr FirstLetters kFirstLetters;

// Two bytes looked up at each place: a single first letter matches too
// often in source text. Every keyword is longer than a byte.
std::size_t FindPlain(std::string_view text, std::size_t from, unsigned parts) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = from; i + 1 < text.size(); ++i) {
    const unsigned candidates =
        kFirstLetters.first[bytes[i]] & kFirstLetters.second[bytes[i + 1]] & parts;
    if (candidates != 0 && KeywordsAt(text, i, candidates)) return i;
  }
  return std::string_view::npos;
}

// The search a processor without AVX2 runs looks at windows as long as the
// shortest searched part, one behind the other with one byte in common, and
// in each at its last two bytes: where they are no two letters that follow
// each other in a part's first ones (most places in source text), no part
// begins in the window but at its last byte, which the next window begins
// with; the places of the other windows are tried as FindPlain tries them.
constexpr std::size_t ShortestPart() {
  std::size_t shortest = ~std::size_t{0};
  for (std::size_t k = 0; k < kSearched.count; ++k)
    shortest = std::min(shortest, kSearched.part[k].size());
  return shortest;
}
constexpr std::size_t kWindow = ShortestPart();

struct WindowTables {
  std::uint8_t letter[256] = {};  // 1 to 15 for the letters of the windows, else 0
  bool quiet[16 * 16] = {};       // by the letters of the window's last two bytes
  std::size_t letters = 0;
  constexpr WindowTables() {
    for (std::size_t k = 0; k < kSearched.count; ++k)
      for (std::size_t j = 0; j < kWindow; ++j) {
        const auto upper = static_cast<unsigned char>(kSearched.part[k][j]);
        if (letter[upper] == 0 && ++letters <= 15)
          letter[upper] = letter[upper | 0x20] = static_cast<std::uint8_t>(letters);
      }
    for (bool& q : quiet) q = true;
    for (std::size_t k = 0; k < kSearched.count; ++k)
      for (std::size_t p = 1; p < kWindow; ++p)
        quiet[letter[static_cast<unsigned char>(kSearched.part[k][p - 1])] * 16u +
              letter[static_cast<unsigned char>(kSearched.part[k][p])]] = false;
  }
};
constexpr WindowTables kWindows;
static_assert(kWindow >= 2 && kWindows.letters <= 15, "the windows' letters fit the pair table");

// Whether no part begins in the window at s but at its last byte.
inline bool QuietAt(const unsigned char* bytes, std::size_t s) {
  return kWindows.quiet[kWindows.letter[bytes[s + kWindow - 2]] * 16u +
                        kWindows.letter[bytes[s + kWindow - 1]]];
}

// Four windows are looked at before any is tried, so that their lookups do
// not wait for each other.
std::size_t FindSkipping(std::string_view text, std::size_t from, unsigned parts) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  constexpr std::size_t kStep = kWindow - 1;
  std::size_t s = from;
  for (; s + 3 * kStep + kWindow <= text.size(); s += 4 * kStep) {
    const bool quiet[4] = {QuietAt(bytes, s), QuietAt(bytes, s + kStep),
                           QuietAt(bytes, s + 2 * kStep), QuietAt(bytes, s + 3 * kStep)};
    if (quiet[0] & quiet[1] & quiet[2] & quiet[3]) continue;
    for (std::size_t w = 0; w < 4; ++w) {
      if (quiet[w]) continue;
      for (std::size_t i = s + w * kStep; i < s + (w + 1) * kStep; ++i) {
        const unsigned candidates =
            kFirstLetters.first[bytes[i]] & kFirstLetters.second[bytes[i + 1]] & parts;
        if (candidates != 0 && KeywordsAt(text, i, candidates)) return i;
      }
    }
  }
  return FindPlain(text, s, parts);
}

#if QUORVANE_HAS_AVX2_PATH
// Each keyword is one bit; for each of its first letters (folded to lower
// case), a table by the byte's low nibble and one by its high nibble hold
// the bits of the keywords that have that nibble there. A byte matches a
// keyword's letter exactly when both lookups hold its bit, so 32 places are
// tested against all keywords with a few shuffles.
// (Each table is repeated for every 16-byte lane of the widest registers.)
struct NibbleTables {
  std::array<std::array<std::uint8_t, 64>, kPrefix> low{}, high{};
  NibbleTables() {
    for (std::size_t k = 0; k < kSearched.count; ++k)
      for (std::size_t j = 0; j < kPrefix; ++j) {
        const unsigned letter = static_cast<unsigned char>(kSearched.part[k][j]) | 0x20;
        for (std::size_t lane = 0; lane < 64; lane += 16) {
          low[j][lane + (letter & 15)] |= static_cast<std::uint8_t>(1u << k);
          high[j][lane + (letter >> 4)] |= static_cast<std::uint8_t>(1u << k);
        }
      }
  }
};

__attribute__((target("avx2"))) inline __m256i Matches(const char* at, const std::uint8_t* low,
                                                       const std::uint8_t* high) {
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i folded = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)),
                                         _mm256_set1_epi8(0x20));
  const __m256i lo = _mm256_and_si256(folded, nibble);
  const __m256i hi = _mm256_and_si256(_mm256_srli_epi16(folded, 4), nibble);
  return _mm256_and_si256(
      _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(low)), lo),
      _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(high)), hi));
}

const NibbleTables& Tables() {
  static const NibbleTables tables;
  return tables;
}

__attribute__((target("avx2"))) std::size_t FindAvx2(std::string_view text, std::size_t i,
                                                     unsigned parts) {
  const NibbleTables& tables = Tables();
  const char* data = text.data();
  for (; i + 32 + kPrefix <= text.size(); i += 32) {
    const __m256i hits = _mm256_and_si256(
        _mm256_and_si256(Matches(data + i, tables.low[0].data(), tables.high[0].data()),
                         Matches(data + i + 1, tables.low[1].data(), tables.high[1].data())),
        _mm256_and_si256(Matches(data + i + 2, tables.low[2].data(), tables.high[2].data()),
                         Matches(data + i + 3, tables.low[3].data(), tables.high[3].data())));
    const __m256i wanted = _mm256_and_si256(hits, _mm256_set1_epi8(static_cast<char>(parts)));
    unsigned mask = ~static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(wanted, _mm256_setzero_si256())));
    if (mask == 0) continue;
    alignas(32) std::uint8_t bits[32];
    _mm256_store_si256(reinterpret_cast<__m256i*>(bits), wanted);
    while (mask != 0) {
      const unsigned at = static_cast<unsigned>(__builtin_ctz(mask));
      if (KeywordsAt(text, i + at, bits[at])) return i + at;
      mask &= mask - 1;
    }
  }
  return FindPlain(text, i, parts);
}

#endif

// The first '#' in [from, to) that may begin a statement: only blanks
// between it and the line's start or a ':', a letter or '_' behind it. Each
// run of blanks is looked at again only for the '#' that ends it.
std::size_t FindDefinition(std::string_view text, std::size_t from, std::size_t to) {
  const char* data = text.data();
  for (std::size_t i = from; i < to; ++i) {
    const void* found = std::memchr(data + i, '#', to - i);
    if (found == nullptr) return std::string_view::npos;
    i = static_cast<std::size_t>(static_cast<const char*>(found) - data);
    if (i + 1 >= text.size() || !IsWordByte(data[i + 1]) || (data[i + 1] >= '0' && data[i + 1] <= '9'))
      continue;
    std::size_t j = i;
    while (j > 0 && (data[j - 1] == ' ' || data[j - 1] == '\t')) --j;
    if (j == 0 || data[j - 1] == '\n' || data[j - 1] == '\r' || data[j - 1] == ':') return i;
  }
  return std::string_view::npos;
}

}  // namespace

std::size_t FindConstantDefinition(std::string_view text, std::size_t from, std::size_t to) {
  return FindDefinition(text, from, std::min(to, text.size()));
}

namespace {

std::size_t WithDefinitions(std::string_view text, std::size_t from, std::size_t hit,
                            unsigned places) {
  if ((places & kDefinitionLines) == 0) return hit;
  const std::size_t definition =
      FindDefinition(text, from, hit == std::string_view::npos ? text.size() : hit);
  return definition != std::string_view::npos ? definition : hit;
}

}  // namespace

std::size_t FindReadingKeyword(std::string_view text, std::size_t from, unsigned places) {
  if (from >= text.size()) return std::string_view::npos;
  const unsigned parts = kSearched.bits[places & kEveryPlace];
#if QUORVANE_HAS_AVX2_PATH
  if (text.size() - from >= 64 && CpuHasAvx2())
    return WithDefinitions(text, from, FindAvx2(text, from, parts), places);
#endif
  return WithDefinitions(text, from, FindSkipping(text, from, parts), places);
}

std::size_t FindReadingKeywordSkipping(std::string_view text, std::size_t from, unsigned places) {
  if (from >= text.size()) return std::string_view::npos;
  return WithDefinitions(text, from, FindSkipping(text, from, kSearched.bits[places & kEveryPlace]),
                         places);
}

std::size_t FindReadingKeywordPlain(std::string_view text, std::size_t from, unsigned places) {
  if (from >= text.size()) return std::string_view::npos;
  return WithDefinitions(text, from, FindPlain(text, from, kSearched.bits[places & kEveryPlace]),
                         places);
}

}  // namespace quorvane::compiler_reading
