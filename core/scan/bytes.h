// The byte tests every scanner of source text shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quorvane {

// LF, CR and NUL each end a line; a CR right before an LF ends it with that
// LF, as one terminator.
inline bool IsTerminator(char c) { return c == '\n' || c == '\r' || c == '\0'; }

// Where the next line begins for a line ending at `end` (its terminator, or
// the end of text): behind the terminator, a CR LF taken as one.
inline std::size_t BehindTerminator(std::string_view text, std::size_t end) {
  if (end >= text.size()) return text.size();
  const std::size_t behind = end + 1;
  return text[end] == '\r' && behind < text.size() && text[behind] == '\n' ? behind + 1 : behind;
}

// Letters compare equal after setting bit 5 (0x20): 'P' | 0x20 == 'p'. For a
// letter L, the only bytes b with (b | 0x20) == (L | 0x20) are L's two cases.
inline bool SameLetter(char byte, char upper) {
  return (static_cast<unsigned char>(byte) | 0x20) == (static_cast<unsigned char>(upper) | 0x20);
}

// A letter, digit or '_': the bytes a keyword or a name is made of. Asked
// for every byte of every word the compiler-rules reading looks at: one
// look in a table.
struct WordBytes {
  bool at[256] = {};
  constexpr WordBytes() {
    for (int c = 0; c < 256; ++c)
      at[c] =
          (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }
};
inline constexpr WordBytes kWordBytes;
inline bool IsWordByte(char c) { return kWordBytes.at[static_cast<unsigned char>(c)]; }

// Two bytes as one number, the same way on every machine: for comparing a
// place with a keyword's first two letters at once. Bit 5 set in both
// bytes makes a letter's two cases its lower one.
inline std::uint16_t FoldedPair(const char* at) {
  std::uint16_t pair;
  std::memcpy(&pair, at, sizeof pair);
  return pair | 0x2020;
}

// Four and eight bytes the same way, for comparing spellings.
inline std::uint32_t FoldedQuad(const char* at) {
  std::uint32_t quad;
  std::memcpy(&quad, at, sizeof quad);
  return quad | 0x20202020u;
}
inline std::uint64_t FoldedWord(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word | 0x2020202020202020u;
}

// Eight bytes at once, for the plain paths (the CPUs without a vector
// one): 0x80 in each byte of word that is zero, and no other bit.
inline constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
inline std::uint64_t ZeroBytes(std::uint64_t word) {
  return ~(((word & kLow7) + kLow7) | word | kLow7);
}
inline constexpr std::uint64_t kEveryByte = 0x0101010101010101;

}  // namespace quorvane
