// Upper-casing for systems without an ANSI code page of their own: the bytes
// are taken as Windows-1252, the Western code page that PureBasic sources on
// Windows are mostly written in, so both front ends give the same results.
#include "core/text/text.h"

#include <array>

namespace quorvane {
namespace {

std::array<unsigned char, 256> MakeTable() {
  std::array<unsigned char, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = static_cast<unsigned char>(b);
  for (int b = 'a'; b <= 'z'; ++b) table[b] = static_cast<unsigned char>(b - 32);
  table[0x9A] = 0x8A;  // s caron
  table[0x9C] = 0x8C;  // oe ligature
  table[0x9E] = 0x8E;  // z caron
  table[0xFF] = 0x9F;  // y diaeresis
  for (int b = 0xE0; b <= 0xFE; ++b)
    if (b != 0xF7) table[b] = static_cast<unsigned char>(b - 32);  // 0xF7 is the division sign
  return table;
}

}  // namespace

std::string UpperCase(std::string_view text) {
  static const std::array<unsigned char, 256> table = MakeTable();
  std::string result(text);
  for (char& c : result) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
  return result;
}

}  // namespace quorvane
