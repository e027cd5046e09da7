// The byte tests every scanner of source text shares.
#pragma once

#include <cstdint>
#include <cstring>

namespace quorvane {

// LF, CR and NUL each end a line; a CR right before an LF ends it with that
// LF, as one terminator.
inline bool IsTerminator(char c) { return c == '\n' || c == '\r' || c == '\0'; }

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

// Eight bytes at once, for the plain searches (the CPUs without a vector
// path): the word at `at` with bit 5 set in every byte, so that a letter's
// two cases become its lower one; and whether one of its bytes is `lower`.
inline constexpr std::uint64_t kEveryByte = 0x0101010101010101;
inline std::uint64_t FoldedWord(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word | (kEveryByte * 0x20);
}
inline bool WordHolds(std::uint64_t word, unsigned char lower) {
  const std::uint64_t x = word ^ (kEveryByte * lower);
  return ((x - kEveryByte) & ~x & (kEveryByte << 7)) != 0;  // a zero byte in x
}

}  // namespace quorvane
