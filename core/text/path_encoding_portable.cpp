// Systems whose paths are bytes: a name in a source is the path itself.
#include "core/text/path_encoding.h"

namespace quorvane {

std::string FromSourceBytes(std::string_view text) { return std::string(text); }

std::string ListNameOf(std::string_view name, bool* utf8) {
  if (utf8) *utf8 = false;  // bytes, in no encoding of their own
  return std::string(name);
}

std::string TextFromCodePage(std::string_view bytes) { return std::string(bytes); }

// The messages' letters beyond ASCII (ä, ö, ü, ß) lie below U+0100, where
// Windows-1252 and Unicode agree: two UTF-8 bytes become one.
std::string ProgramTextInList(std::string_view text, bool utf8_list) {
  if (utf8_list) return std::string(text);
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const bool pair = (lead == 0xC2 || lead == 0xC3) && i + 1 < text.size() &&
                      (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80;
    if (!pair) {
      bytes.push_back(text[i]);
      continue;
    }
    bytes.push_back(static_cast<char>(((lead & 0x03) << 6) | (text[++i] & 0x3F)));
  }
  return bytes;
}

std::string WithSystemSeparators(std::string_view path) { return std::string(path); }

}  // namespace quorvane
