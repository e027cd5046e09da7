#include "core/compiler_reading/keyword_filter.h"

#include <array>
#include <cstdint>

#include "core/scan/bytes.h"
#include "core/scan/cpu.h"

#if QUORVANE_HAS_AVX2_PATH
#include <immintrin.h>
#endif

namespace quorvane::compiler_reading {
namespace {

constexpr std::string_view kKeywords[] = {"PROCEDURE", "INCLUDE", "MODULE", "MACRO", "COMPILER"};
constexpr std::size_t kPrefix = 4;  // letters of each keyword the block test looks at

inline bool KeywordAt(std::string_view text, std::size_t at, std::string_view keyword) {
  if (text.size() - at < keyword.size()) return false;
  for (std::size_t i = 0; i < keyword.size(); ++i)
    if (!SameLetter(text[at + i], keyword[i])) return false;
  return true;
}

// Whether text holds the upper-case word at at, in any letter case, with no
// word byte behind it.
inline bool WordAt(std::string_view text, std::size_t at, std::string_view upper) {
  return KeywordAt(text, at, upper) &&
         (at + upper.size() == text.size() || !IsWordByte(text[at + upper.size()]));
}

// Whether the word that keyword `k` found at `at` belongs to can begin a
// statement the reading looks at. The keyword must begin its word, but for
// XIncludeFile, EndModule, EndMacro, DeclareModule and EndDeclareModule
// (a module's declarations); Procedure must be followed by a
// blank, a type or the C / DLL of its kinds; Module and Macro must end their
// word, and Include must go on to IncludeFile or IncludePath. So
// EndProcedure, ProcedureReturn, #PB_Compiler_..., ModuleEx and
// IncludeBinary are passed over, which are most of the places the keywords
// stand.
inline bool CanBeginStatement(std::string_view text, std::size_t at, std::size_t k) {
  std::size_t word_start = at;
  if (k == 1 && at > 0 && (text[at - 1] | 0x20) == 'x') {  // XIncludeFile
    word_start = at - 1;
  } else if (k == 2 && at >= 7 && KeywordAt(text, at - 7, "DECLARE")) {  // DeclareModule
    word_start = at - 7;
    if (word_start >= 3 && KeywordAt(text, word_start - 3, "END")) word_start -= 3;
  } else if ((k == 2 || k == 3) && at >= 3 &&
             KeywordAt(text, at - 3, "END")) {  // EndModule, EndMacro
    word_start = at - 3;
  }
  if (word_start > 0 && IsWordByte(text[word_start - 1])) return false;
  const std::size_t after = at + kKeywords[k].size();
  switch (k) {
    case 0:
      return after == text.size() || !IsWordByte(text[after]) || (text[after] | 0x20) == 'c' ||
             (text[after] | 0x20) == 'd';
    case 1:
      return WordAt(text, after, "FILE") || WordAt(text, after, "PATH");
    case 2:
    case 3:
      return after == text.size() || !IsWordByte(text[after]);
    default:
      return true;
  }
}

// Whether one of the keywords (only those in `candidates` tried) stands at
// `at` where it can begin a statement.
[[gnu::always_inline]] inline bool KeywordsAt(std::string_view text, std::size_t at,
                                              unsigned candidates) {
  for (std::size_t k = 0; k < std::size(kKeywords); ++k)
    if ((candidates >> k & 1) && KeywordAt(text, at, kKeywords[k]) &&
        CanBeginStatement(text, at, k))
      return true;
  return false;
}

// For each byte, the keywords whose first letter it is, and those whose
// second letter it is, in either case.
struct FirstLetters {
  std::uint8_t first[256] = {}, second[256] = {};
  constexpr FirstLetters() {
    for (std::size_t k = 0; k < std::size(kKeywords); ++k) {
      const auto bit = static_cast<std::uint8_t>(1u << k);
      const auto f = static_cast<unsigned char>(kKeywords[k][0]);
      const auto s = static_cast<unsigned char>(kKeywords[k][1]);
      first[f] |= bit, first[f | 0x20] |= bit;
      second[s] |= bit, second[s | 0x20] |= bit;
    }
  }
};
constexpr FirstLetters kFirstLetters;

// Two bytes looked up at each place: a single first letter matches too
// often in source text. Every keyword is longer than a byte.
std::size_t FindPlain(std::string_view text, std::size_t from, unsigned keywords) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = from; i + 1 < text.size(); ++i) {
    const unsigned candidates =
        kFirstLetters.first[bytes[i]] & kFirstLetters.second[bytes[i + 1]] & keywords;
    if (candidates != 0 && KeywordsAt(text, i, candidates)) return i;
  }
  return std::string_view::npos;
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
    for (std::size_t k = 0; k < std::size(kKeywords); ++k)
      for (std::size_t j = 0; j < kPrefix; ++j) {
        const unsigned letter = static_cast<unsigned char>(kKeywords[k][j]) | 0x20;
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
                                                     unsigned keywords) {
  const NibbleTables& tables = Tables();
  const char* data = text.data();
  for (; i + 32 + kPrefix <= text.size(); i += 32) {
    const __m256i hits = _mm256_and_si256(
        _mm256_and_si256(Matches(data + i, tables.low[0].data(), tables.high[0].data()),
                         Matches(data + i + 1, tables.low[1].data(), tables.high[1].data())),
        _mm256_and_si256(Matches(data + i + 2, tables.low[2].data(), tables.high[2].data()),
                         Matches(data + i + 3, tables.low[3].data(), tables.high[3].data())));
    const __m256i wanted = _mm256_and_si256(hits, _mm256_set1_epi8(static_cast<char>(keywords)));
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
  return FindPlain(text, i, keywords);
}

#endif

}  // namespace

std::size_t FindReadingKeyword(std::string_view text, std::size_t from, unsigned keywords) {
  if (from >= text.size()) return std::string_view::npos;
#if QUORVANE_HAS_AVX2_PATH
  if (text.size() - from >= 64 && CpuHasAvx2()) return FindAvx2(text, from, keywords);
#endif
  return FindPlain(text, from, keywords);
}

std::size_t FindReadingKeywordPlain(std::string_view text, std::size_t from, unsigned keywords) {
  return FindPlain(text, from, keywords);
}

}  // namespace quorvane::compiler_reading
