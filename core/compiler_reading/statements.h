// Finding where statements begin and end on a source line as the compiler
// does: string and character literals and comments are recognised, ':'
// separates statements, '::' joins a module name to an item.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/scan/bytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorvane::compiler_reading {

struct StatementSpan {
  std::size_t begin = 0;  // first byte of the statement's code
  std::size_t end = 0;    // one past its last byte (the separator, comment or line end)
};

struct LineCode {
  std::vector<StatementSpan> statements;         // in order; never empty
  std::size_t comment = std::string_view::npos;  // where the ';' comment begins
  bool continues = false;  // the code ends with a token that carries on to the next line
};

// Splits line into its statements. Every statement's span is kept, the empty
// ones too, so that the first span is always the part that a continuation of
// the line before would join.
void SplitLine(std::string_view line, LineCode* code);

// Does the code of line (its part before any comment) end so that the
// statement carries on to the next line: with ',', '+' or '|', or with the
// whole word And, Or or XOr? Cheap for the common line that cannot.
bool LineContinues(std::string_view line);

// Does code (a statement's code, no comment) end with such a token?
bool CodeContinues(std::string_view code);

#if defined(__SSE2__)
// For the first 16 bytes of text (16 readable ones asked): the bits of those
// that are a space or a tab, and of those that are word bytes (see below).
// Indentation and words are short: one look tells where they end, where a
// loop over the bytes would mostly guess wrong at the end.
inline unsigned BlankBits16(const char* text) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
      _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')))));
}
inline unsigned WordBits16(const char* text) {
  // x in [low, low + n) as one signed comparison: (x - low) ^ 0x80 < n ^ 0x80.
  const auto in_range = [](__m128i x, char low, char n) {
    return _mm_cmplt_epi8(_mm_sub_epi8(x, _mm_set1_epi8(static_cast<char>(low + 128))),
                          _mm_set1_epi8(static_cast<char>(n - 128)));
  };
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  const __m128i letter = in_range(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'a', 26);
  const __m128i digit = in_range(bytes, '0', 10);
  const __m128i underscore = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('_'));
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letter, digit), underscore)));
}
#endif

// The number of spaces and tabs that begin text.
inline std::size_t LeadingBlanks(std::string_view text) {
  std::size_t n = 0;
#if defined(__SSE2__)
  if (text.size() >= 16) {
    n = static_cast<std::size_t>(__builtin_ctz(~BlankBits16(text.data())));
    if (n < 16) return n;
  }
#endif
  while (n < text.size() && (text[n] == ' ' || text[n] == '\t')) ++n;
  return n;
}

// Where the spaces and tabs that end text begin, looking no further back
// than first. (A statement before its comment often ends in a run of them.)
inline std::size_t EndBeforeBlanks(std::string_view text, std::size_t first = 0) {
  std::size_t last = text.size();
#if defined(__SSE2__)
  while (last - first >= 16) {
    const unsigned others = ~BlankBits16(text.data() + last - 16) & 0xFFFFu;
    if (others == 0) {
      last -= 16;
      continue;
    }
    return last - (static_cast<std::size_t>(__builtin_clz(others)) - 16);  // behind the last other
  }
#endif
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
  return last;
}

// Spaces and tabs trimmed at both ends.
inline std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = LeadingBlanks(text);
  return text.substr(first, EndBeforeBlanks(text, first) - first);
}

using quorvane::IsWordByte;  // a letter, digit or '_' (core/scan/bytes.h)

// The first word of text (its leading word bytes).
inline std::string_view FirstWord(std::string_view text) {
  std::size_t n = 0;
#if defined(__SSE2__)
  if (text.size() >= 16) {
    n = static_cast<std::size_t>(__builtin_ctz(~WordBits16(text.data())));
    if (n < 16) return text.substr(0, n);
  }
#endif
  while (n < text.size() && IsWordByte(text[n])) ++n;
  return text.substr(0, n);
}

// The eight bytes at bytes, in memory order, with a to z made upper case
// (every other byte as it is).
inline std::uint64_t UpperEight(const char* bytes) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  std::uint64_t x;
  std::memcpy(&x, bytes, 8);
  // Per byte, on its low seven bits (no sum reaches the next byte): the high
  // bit tells "at least a", then "more than z"; a byte with its own high bit
  // set is no letter.
  const std::uint64_t seven = x & (0x7F * kOnes);
  const std::uint64_t from_a = seven + (0x80 - 'a') * kOnes;
  const std::uint64_t past_z = seven + (0x80 - 'z' - 1) * kOnes;
  const std::uint64_t lower = from_a & ~past_z & ~x & (0x80 * kOnes);
  return x - (lower >> 2);  // 0x20 off each lower-case letter
}

inline std::uint64_t LoadEight(const char* bytes) {
  std::uint64_t x;
  std::memcpy(&x, bytes, 8);
  return x;
}

// Compares a text with an upper-case keyword in any letter case, eight
// bytes at a time where there are so many (the words compared are mostly
// the compiler's long constants and directives).
inline bool EqualsAnyCase(std::string_view text, std::string_view upper) {
  const std::size_t n = text.size();
  if (n != upper.size()) return false;
  if (n >= 8) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
      if (UpperEight(text.data() + i) != LoadEight(upper.data() + i)) return false;
    // The last bytes, in eight that overlap those compared.
    return i == n || UpperEight(text.data() + n - 8) == LoadEight(upper.data() + n - 8);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c) != upper[i]) return false;
  }
  return true;
}

// Does text begin with the upper-case keyword (in any letter case) as a whole
// word (no word byte behind it)?
bool StartsWithWord(std::string_view text, std::string_view keyword);

}  // namespace quorvane::compiler_reading
