#include "core/compiler_reading/keyword_filter.h"

#include <array>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QUORVANE_FILTER_AVX2 1
#endif

namespace quorvane::compiler_reading {
namespace {

constexpr std::string_view kKeywords[] = {"PROCEDURE", "INCLUDE", "MODULE", "MACRO", "COMPILER"};
constexpr std::size_t kPrefix = 4;  // letters of each keyword the block test looks at

inline bool SameLetter(char byte, char upper) {
  return (static_cast<unsigned char>(byte) | 0x20) == (static_cast<unsigned char>(upper) | 0x20);
}

inline bool KeywordAt(std::string_view text, std::size_t at, std::string_view keyword) {
  if (text.size() - at < keyword.size()) return false;
  for (std::size_t i = 0; i < keyword.size(); ++i)
    if (!SameLetter(text[at + i], keyword[i])) return false;
  return true;
}

inline bool WordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether text holds the upper-case word at at, in any letter case, with no
// word byte behind it.
inline bool WordAt(std::string_view text, std::size_t at, std::string_view upper) {
  return KeywordAt(text, at, upper) &&
         (at + upper.size() == text.size() || !WordByte(text[at + upper.size()]));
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
  if (word_start > 0 && WordByte(text[word_start - 1])) return false;
  const std::size_t after = at + kKeywords[k].size();
  switch (k) {
    case 0:
      return after == text.size() || !WordByte(text[after]) || (text[after] | 0x20) == 'c' ||
             (text[after] | 0x20) == 'd';
    case 1:
      return WordAt(text, after, "FILE") || WordAt(text, after, "PATH");
    case 2:
    case 3:
      return after == text.size() || !WordByte(text[after]);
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

std::size_t FindPlain(std::string_view text, std::size_t from, unsigned keywords) {
  for (std::size_t i = from; i < text.size(); ++i) {
    const unsigned c = static_cast<unsigned char>(text[i]) | 0x20;
    if ((c == 'p' || c == 'i' || c == 'm' || c == 'c') && KeywordsAt(text, i, keywords)) return i;
  }
  return std::string_view::npos;
}

#if QUORVANE_FILTER_AVX2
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

// The same with 64 places at once, where the processor has AVX-512BW and
// VBMI: one lookup in a table of 64 by the low six bits of the folded byte
// replaces the two by nibbles. Those bits tell the letters apart (other
// bytes may share them with a letter: only more places are looked at).
struct ByteTables {
  std::array<std::array<std::uint8_t, 64>, kPrefix> at{};
  ByteTables() {
    for (std::size_t k = 0; k < std::size(kKeywords); ++k)
      for (std::size_t j = 0; j < kPrefix; ++j)
        at[j][(static_cast<unsigned char>(kKeywords[k][j]) | 0x20) & 63] |=
            static_cast<std::uint8_t>(1u << k);
  }
};

const ByteTables& Tables512() {
  static const ByteTables tables;
  return tables;
}

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) inline __m512i Matches512(const char* at,
                                                                                 __m512i table) {
  const __m512i folded = _mm512_or_si512(_mm512_loadu_si512(at), _mm512_set1_epi8(0x20));
  return _mm512_maskz_permutexvar_epi8(~__mmask64{0}, folded, table);
}

// The places among 64 where a letter, digit or '_' stands.
__attribute__((target("avx512f,avx512bw"))) inline std::uint64_t WordBytes512(const char* at) {
  const __m512i bytes = _mm512_loadu_si512(at);
  const __m512i folded = _mm512_or_si512(bytes, _mm512_set1_epi8(0x20));
  return _mm512_cmplt_epu8_mask(_mm512_sub_epi8(folded, _mm512_set1_epi8('a')),
                                _mm512_set1_epi8(26)) |
         _mm512_cmplt_epu8_mask(_mm512_sub_epi8(bytes, _mm512_set1_epi8('0')),
                                _mm512_set1_epi8(10)) |
         _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('_'));
}

// The places among 64 holding 'c' or 'd' in either case.
__attribute__((target("avx512f,avx512bw"))) inline std::uint64_t KindLetters512(const char* at) {
  const __m512i folded = _mm512_or_si512(_mm512_loadu_si512(at), _mm512_set1_epi8(0x20));
  return _mm512_cmpeq_epi8_mask(folded, _mm512_set1_epi8('c')) |
         _mm512_cmpeq_epi8_mask(folded, _mm512_set1_epi8('d'));
}

// The places among 64 that hold a line terminator (LF, CR or NUL).
__attribute__((target("avx512f,avx512bw"))) inline std::uint64_t Terminators512(const char* at) {
  const __m512i v = _mm512_loadu_si512(at);
  return _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n')) |
         _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\r')) | _mm512_testn_epi8_mask(v, v);
}

// Where the line of a place in the block at i ends, given the terminators of
// the block behind the place: in the block, or in the next one, where most
// lines that go on past the block end; npos when neither holds it.
__attribute__((target("avx512f,avx512bw"))) inline std::size_t LineEndNear(std::string_view text,
                                                                           std::size_t i,
                                                                           std::uint64_t behind) {
  if (behind != 0) return i + static_cast<std::size_t>(__builtin_ctzll(behind));
  if (i + 128 > text.size()) return std::string_view::npos;
  const std::uint64_t next = Terminators512(text.data() + i + 64);
  return next != 0 ? i + 64 + static_cast<std::size_t>(__builtin_ctzll(next))
                   : std::string_view::npos;
}

// With count, the terminators before the place returned (or, without one,
// before the end) are counted too.
__attribute__((target("avx512f,avx512bw,avx512vbmi,popcnt"))) std::size_t FindAvx512(
    std::string_view text, std::size_t i, bool after_cr, TerminatorCount* count, unsigned keywords,
    LineBounds* bounds = nullptr) {
  const ByteTables& tables = Tables512();
  const __m512i table0 = _mm512_loadu_si512(tables.at[0].data());
  const __m512i table1 = _mm512_loadu_si512(tables.at[1].data());
  const __m512i table2 = _mm512_loadu_si512(tables.at[2].data());
  const __m512i table3 = _mm512_loadu_si512(tables.at[3].data());
  const char* data = text.data();
  const __m512i wanted = _mm512_set1_epi8(static_cast<char>(keywords));
  std::size_t lines = 0;
  std::size_t line_start = i;                // behind the last terminator passed
  std::uint64_t carry = after_cr ? 1u : 0u;  // a CR stood right before the block
  // The byte before each place is looked at in the block test: the first
  // place of the text has none.
  if (i == 0) {
    if (KeywordsAt(text, 0, keywords)) {
      if (count) *count = {0, 0, 0};
      return 0;
    }
    const char c = data[0];
    const bool end = (c == '\r') | (c == 0) | (c == '\n');
    lines += end & !((c == '\n') & after_cr);
    line_start = end ? 1 : 0;
    carry = c == '\r';
    i = 1;
  }
  // Behind PROCEDURE: the byte that tells it from ProcedureReturn.
  constexpr std::size_t kAfter = 9;
  // The terminators of the block at i, and the LFs among them that end a
  // CR LF (no line of their own).
  std::uint64_t ends = 0, second_halves = 0, block_carry = 0;
  const auto pass = [&] {
    lines +=
        static_cast<std::size_t>(__builtin_popcountll(ends) - __builtin_popcountll(second_halves));
    if (ends != 0) line_start = i + 64 - static_cast<std::size_t>(__builtin_clzll(ends));
    carry = block_carry;
  };
  for (; i + 64 + kAfter <= text.size(); i += 64) {
    if (count) {
      const __m512i v = _mm512_loadu_si512(data + i);
      const std::uint64_t lf = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n'));
      const std::uint64_t cr = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\r'));
      ends = lf | cr | _mm512_testn_epi8_mask(v, v);
      second_halves = lf & ((cr << 1) | carry);
      block_carry = cr >> 63;
    }
    const __m512i hits = _mm512_and_si512(
        _mm512_and_si512(Matches512(data + i, table0), Matches512(data + i + 1, table1)),
        _mm512_and_si512(Matches512(data + i + 2, table2), Matches512(data + i + 3, table3)));
    std::uint64_t mask = _mm512_test_epi8_mask(hits, wanted);
    if (mask == 0) {
      pass();
      continue;
    }
    // Most places found are EndProcedure, ProcedureReturn and
    // #PB_Compiler_...: the keyword does not begin its word there, or
    // Procedure runs on into another word. (The prefixes differ in their
    // first two letters, so a place holds at most one keyword's bit.)
    const std::uint64_t procedure = _mm512_test_epi8_mask(hits, _mm512_set1_epi8(1));
    const std::uint64_t compiler = _mm512_test_epi8_mask(hits, _mm512_set1_epi8(16));
    const std::uint64_t after_word = WordBytes512(data + i - 1);
    mask &= ~((procedure | compiler) & after_word);
    mask &= ~(procedure & WordBytes512(data + i + kAfter) & ~KindLetters512(data + i + kAfter));
    if (mask != 0) {
      alignas(64) std::uint8_t bits[64];
      _mm512_store_si512(bits, hits);
      for (; mask != 0; mask &= mask - 1) {
        const unsigned at = static_cast<unsigned>(__builtin_ctzll(mask));
        if (KeywordsAt(text, i + at, bits[at] & keywords)) {
          if (count) {
            const std::uint64_t before = (std::uint64_t{1} << at) - 1;
            const std::uint64_t behind = ends & ~before;  // none at the place itself
            ends &= before;
            second_halves &= before;
            pass();
            *count = {i + at, lines, line_start, LineEndNear(text, i, behind)};
          } else if (bounds) {
            // Only where the place's line begins and ends, from its block.
            const std::uint64_t ends = Terminators512(data + i);
            const std::uint64_t before = (std::uint64_t{1} << at) - 1;
            if ((ends & before) != 0)
              bounds->begin = i + 64 - static_cast<std::size_t>(__builtin_clzll(ends & before));
            bounds->end = LineEndNear(text, i, ends & ~before);
          }
          return i + at;
        }
      }
    }
    pass();
  }
  const std::size_t hit = FindAvx2(text, i, keywords);
  if (count) {
    // The last bytes, fewer than a block, one by one.
    const std::size_t end = hit == std::string_view::npos ? text.size() : hit;
    bool cr = carry != 0;
    for (std::size_t j = i; j < end; ++j) {
      const char c = data[j];
      const bool terminator = (c == '\r') | (c == 0) | (c == '\n');
      lines += terminator & !((c == '\n') & cr);
      if (terminator) line_start = j + 1;
      cr = c == '\r';
    }
    *count = {end, lines, line_start};
  }
  return hit;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

bool HasAvx512() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vbmi");
  return has;
}
#endif

}  // namespace

std::size_t FindReadingKeyword(std::string_view text, std::size_t from, unsigned keywords) {
  if (from >= text.size()) return std::string_view::npos;
#if QUORVANE_FILTER_AVX2
  if (text.size() - from >= 128 && HasAvx512())
    return FindAvx512(text, from, false, nullptr, keywords);
  if (text.size() - from >= 64 && HasAvx2()) return FindAvx2(text, from, keywords);
#endif
  return FindPlain(text, from, keywords);
}

std::size_t FindReadingKeywordCounting(std::string_view text, std::size_t from, bool after_cr,
                                       TerminatorCount* count, unsigned keywords) {
  *count = {from, 0, from};
#if QUORVANE_FILTER_AVX2
  if (from < text.size() && text.size() - from >= 128 && HasAvx512())
    return FindAvx512(text, from, after_cr, count, keywords);
#else
  (void)after_cr;
#endif
  return FindReadingKeyword(text, from, keywords);
}

std::size_t FindReadingKeywordLocating(std::string_view text, std::size_t from, LineBounds* bounds,
                                       unsigned keywords) {
  *bounds = {};
#if QUORVANE_FILTER_AVX2
  if (from < text.size() && text.size() - from >= 128 && HasAvx512())
    return FindAvx512(text, from, false, nullptr, keywords, bounds);
#endif
  return FindReadingKeyword(text, from, keywords);
}

std::size_t FindReadingKeywordPlain(std::string_view text, std::size_t from, unsigned keywords) {
  return FindPlain(text, from, keywords);
}

}  // namespace quorvane::compiler_reading
