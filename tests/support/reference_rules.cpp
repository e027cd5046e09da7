#include "tests/support/reference_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#if defined(_WIN32)
#include <windows.h>
#endif

namespace quorvane::reference {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Case-insensitive for ASCII letters only: the code page's other letters
// never upper-case to an ASCII letter, so they can never be part of a match.
bool SameWord(std::string_view text, std::size_t at, std::string_view upper_word) {
  if (at + upper_word.size() > text.size()) return false;
  for (std::size_t k = 0; k < upper_word.size(); ++k)
    if (Upper(text[at + k]) != upper_word[k]) return false;
  return true;
}

std::string StripSpaces(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  return std::string(text.substr(begin, end - begin));
}

std::string DirectoryOf(std::string_view path) {
  std::size_t cut = path.find_last_of("/\\");
  return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

#if defined(_WIN32)
// Windows-1252's characters for the bytes 0x80 to 0x9F; the five bytes it
// leaves free stand for the control characters of their number, as Windows
// maps them. From 0xA0 on the byte is the character's number.
constexpr std::uint16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::uint32_t Cp1252Character(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : byte;
}

void AppendUtf8(std::uint32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The characters of well-formed UTF-8 (no overlong form, no surrogate,
// nothing beyond U+10FFFF), or nothing.
std::optional<std::vector<std::uint32_t>> Utf8Characters(std::string_view text) {
  std::vector<std::uint32_t> characters;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80                   ? 1
                         : lead >= 0xC2 && lead < 0xE0 ? 2
                         : lead >= 0xE0 && lead < 0xF0 ? 3
                         : lead >= 0xF0 && lead < 0xF5 ? 4
                                                       : 0;
    if (length == 0 || i + length > text.size()) return std::nullopt;
    std::uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (next & 0x3F);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return std::nullopt;
    characters.push_back(c);
    i += length;
  }
  return characters;
}

// A name from a source as a path. Windows takes valid UTF-8 as it is and
// anything else in the code page (Windows-1252 on the test machines), and
// holds paths in UTF-8; elsewhere the bytes are the path.
std::string NameAsPath(const std::string& name) {
  if (Utf8Characters(name)) return name;
  std::string path;
  for (char byte : name) AppendUtf8(Cp1252Character(static_cast<unsigned char>(byte)), &path);
  return path;
}

// A file's name as the list's comment line holds it: on Windows the code
// page's bytes where it has every character of the name, else the UTF-8.
std::string NameInList(const std::string& name) {
  std::optional<std::vector<std::uint32_t>> characters = Utf8Characters(name);
  if (!characters) return name;
  std::string bytes;
  for (std::uint32_t c : *characters) {
    int byte = 0;
    while (byte < 256 && Cp1252Character(static_cast<unsigned char>(byte)) != c) ++byte;
    if (byte == 256) return name;
    bytes.push_back(static_cast<char>(byte));
  }
  return bytes;
}
#else
std::string NameAsPath(const std::string& name) { return name; }
std::string NameInList(const std::string& name) { return name; }
#endif

void Follow(const std::string& path, const std::string& directory, const ReadFile& read_file,
            Walk* walk) {
  std::string bytes;
  if (!read_file(path, &bytes)) return;
  for (const std::string& line : SplitLines(bytes)) {
    if (XIncludeLine(line)) ++walk->xinclude_lines;
    std::string text = line;
    while (std::optional<Quotes> quotes = IncludeLine(text)) {
      std::string name = StripSpaces(text.substr(quotes->open, quotes->close - quotes->open - 1));
      std::string include_path = directory + NameAsPath(name);
      std::string rest = text.substr(quotes->close);
      text = rest;
      if (std::find(walk->paths.begin(), walk->paths.end(), include_path) != walk->paths.end())
        continue;
      if (rest.find("%DECLAREFILE") != std::string::npos) {
        walk->declare_file = include_path;
      } else if (rest.find("%IGNOREFILE") == std::string::npos) {
        walk->paths.push_back(include_path);
        Follow(include_path, directory, read_file, walk);
      }
    }
  }
}

}  // namespace

std::vector<std::string> SplitLines(std::string_view bytes) {
  static constexpr std::string_view kTerminators("\r\n\0", 3);
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < bytes.size()) {
    std::size_t end = bytes.find_first_of(kTerminators, begin);
    if (end == std::string_view::npos) {
      lines.emplace_back(bytes.substr(begin));  // a last line without terminator
      break;
    }
    lines.emplace_back(bytes.substr(begin, end - begin));
    begin = end + 1;
    if (bytes[end] == '\r' && begin < bytes.size() && bytes[begin] == '\n') ++begin;
  }
  return lines;
}

std::optional<std::string> DeclareLine(std::string_view line) {
  constexpr std::string_view kWord = "PROCEDURE";
  std::size_t p = std::string_view::npos;
  for (std::size_t i = 0; i + kWord.size() <= line.size(); ++i) {
    if (SameWord(line, i, kWord)) {
      p = i;
      break;
    }
  }
  if (p == std::string_view::npos) return std::nullopt;
  std::size_t after = p + kWord.size();  // 0-based index of the next byte
  if (p > 0) {
    if (line[p - 1] != ' ' && line[p - 1] != ':') return std::nullopt;
    if (after >= line.size()) return std::nullopt;
    char next = line[after];
    if (next != ' ' && next != '.' && next != ':') return std::nullopt;
  }
  // Without a ";" the comment counts as starting at column 9999.
  std::size_t comment = line.find(';');
  if (comment == std::string_view::npos) comment = 9998;
  if (p >= comment) return std::nullopt;

  std::size_t end = line.find(':', after);
  if (end == std::string_view::npos) end = line.find(';', after);
  std::string_view tail =
      end == std::string_view::npos ? line.substr(after) : line.substr(after, end - after + 1);
  return "Declare" + std::string(tail);
}

bool XIncludeLine(std::string_view line) {
  std::size_t first = 0;
  while (first < line.size() && (line[first] == ' ' || line[first] == '\t')) ++first;
  if (!SameWord(line, first, "XINCLUDEFILE")) return false;
  const std::size_t after = first + 12;
  if (after == line.size()) return true;
  const char next = line[after];
  return !(std::isalnum(static_cast<unsigned char>(next)) || next == '_' || next == '$');
}

std::optional<Quotes> IncludeLine(std::string_view text) {
  std::size_t open = text.find('"');
  std::string head = StripSpaces(text.substr(0, open));
  if (head.size() != 11 || !SameWord(head, 0, "INCLUDEFILE")) return std::nullopt;
  if (open == std::string_view::npos) return std::nullopt;
  std::size_t close = text.find('"', open + 1);
  if (close == std::string_view::npos) return std::nullopt;
  return Quotes{open + 1, close + 1};
}

Walk CollectTree(const std::string& main_file, const ReadFile& read_file) {
  Walk walk;
  walk.paths.push_back(main_file);
  Follow(main_file, DirectoryOf(main_file), read_file, &walk);
  return walk;
}

std::string ListName(const std::string& name) { return NameInList(name); }

std::string PathOfName(const std::string& name) { return NameAsPath(name); }

std::string FileName(std::string_view path) {
  std::size_t cut = path.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string DeclarationList(const std::vector<std::string>& paths, const ReadFile& read_file) {
  // The header is written out here rather than taken from the tool: a change
  // to it changes every declare file users have.
  std::string text = "; --- Procedure declarations, generated by Quorvane 1.04 [30.04.2015] ---";
  for (const std::string& path : paths) {
    // A line break in the name is a '?' there, or the comment would end.
    std::string name = NameInList(FileName(path));
    for (char& c : name)
      if (c == '\r' || c == '\n') c = '?';
    text += "\r\n\r\n; --- " + name;
    std::string bytes;
    if (!read_file(path, &bytes)) continue;
    for (const std::string& line : SplitLines(bytes))
      if (std::optional<std::string> declare = DeclareLine(line)) text += "\r\n" + *declare;
  }
  return text;
}

bool ReadFromDisk(const std::string& path, std::string* bytes) {
  bytes->clear();
  std::string system_path = path;
  std::replace(system_path.begin(), system_path.end(), '\\', '/');
  // A directory opens on some systems; reading it then fails.
#if defined(_WIN32)
  // A path is UTF-8 there, as Windows' wide names; one that is no UTF-8
  // holds the code page's bytes.
  const UINT code_page = Utf8Characters(system_path) ? CP_UTF8 : CP_ACP;
  std::wstring wide(system_path.size(), L'\0');
  wide.resize(static_cast<std::size_t>(
      MultiByteToWideChar(code_page, 0, system_path.data(), static_cast<int>(system_path.size()),
                          wide.data(), static_cast<int>(wide.size()))));
  std::FILE* file = _wfopen(wide.c_str(), L"rb");
#else
  std::FILE* file = std::fopen(system_path.c_str(), "rb");
#endif
  if (file == nullptr) return false;
  bytes->clear();
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes->append(buffer, got);
  const bool read = std::ferror(file) == 0;
  std::fclose(file);
  return read;
}

}  // namespace quorvane::reference
