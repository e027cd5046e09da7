/*
 * Byte-string helpers that accept positions and counts outside the text and answer with 0, an
 * empty text or a clamped range instead of failing. Positions are 1-based and signed, so each
 * function settles values below 1 and past the end before it subtracts 1 and casts to the unsigned
 * offsets of string_view.
 */
#include "core/text/text.h"

#include <algorithm>

namespace quorvane {

Position TextLength(std::string_view text) { return static_cast<Position>(text.size()); }

Position FindText(std::string_view text, std::string_view pattern, Position start) {
  if (text.empty() || pattern.empty()) return 0;
  if (start < 1) start = 1;
  if (start > TextLength(text)) return 0;
  size_t found = text.find(pattern, static_cast<size_t>(start - 1));
  return found == std::string_view::npos ? 0 : static_cast<Position>(found) + 1;
}

// A start below 1 moves to 1 without shortening count: start -1 with count 3 on "abcd" gives
// "abc". A count beyond the end is cut there by substr.
std::string SubText(std::string_view text, Position start, Position count) {
  if (start < 1) start = 1;
  if (count <= 0 || start > TextLength(text)) return {};
  return std::string(text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
}

// The cast keeps bytes from 0x80 up positive where char is signed. 0 means either an empty text or
// a leading null byte.
unsigned FirstCharCode(std::string_view text) {
  return text.empty() ? 0u : static_cast<unsigned char>(text.front());
}

// Fields count from 1. In "a,,b" field 2 is empty and field 3 is "b"; field 4 does not exist and
// is empty too, so the result does not tell a missing field from an empty one.
std::string TextField(std::string_view text, Position index, char separator) {
  if (index < 1) return {};
  size_t field_start = 0;
  for (Position i = 1; i < index; ++i) {
    size_t sep = text.find(separator, field_start);
    if (sep == std::string_view::npos) return {};
    field_start = sep + 1;
  }
  size_t end = text.find(separator, field_start);
  return std::string(text.substr(
      field_start, end == std::string_view::npos ? std::string_view::npos : end - field_start));
}

std::string TrimLeadingSpaces(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimTrailingSpaces(std::string_view text) {
  size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string TrimSpaces(std::string_view text) {
  return TrimTrailingSpaces(TrimLeadingSpaces(text));
}

std::string RightText(std::string_view text, Position count) {
  if (count <= 0) return {};
  if (count >= TextLength(text)) return std::string(text);
  return std::string(text.substr(text.size() - static_cast<size_t>(count)));
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
  if (find.empty()) return std::string(text);
  std::string result;
  result.reserve(text.size());
  size_t from = 0;
  // The search resumes behind each hit in the original text, so replacements are not searched
  // again and hits do not overlap: "aaa" with "aa" replaced by "b" gives "ba".
  for (size_t hit; (hit = text.find(find, from)) != std::string_view::npos;
       from = hit + find.size()) {
    result.append(text, from, hit - from);
    result.append(replacement);
  }
  result.append(text, from);
  return result;
}

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

static size_t LastSeparator(std::string_view path) { return path.find_last_of("\\/"); }

// The separator stays with the directory, so this and FileNamePart join back to the whole path:
// "a/b\c.pb" splits into "a/b\" and "c.pb".
std::string DirectoryPart(std::string_view path) {
  size_t sep = LastSeparator(path);
  return sep == std::string_view::npos ? std::string() : std::string(path.substr(0, sep + 1));
}

std::string FileNamePart(std::string_view path) {
  size_t sep = LastSeparator(path);
  return sep == std::string_view::npos ? std::string(path) : std::string(path.substr(sep + 1));
}

}  // namespace quorvane
