// Operations on texts: byte strings in the system's single-byte code page.
// Positions are 1-based and 0 means "no match"; every operation defines its
// result at and beyond the ends of a text, and callers rely on exactly that.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane {

using Position = std::int64_t;

Position TextLength(std::string_view text);

// Upper-cases every byte under the system code page; never changes the length.
// Implemented per platform (upper_case_*.cpp).
std::string UpperCase(std::string_view text);

// First occurrence of pattern at or after start; 0 when there is none, when
// start lies past the end, or when text or pattern is empty.
Position FindText(std::string_view text, std::string_view pattern, Position start);

std::string SubText(std::string_view text, Position start, Position count);
unsigned FirstCharCode(std::string_view text);
std::string TextField(std::string_view text, Position index, char separator);
std::string TrimLeadingSpaces(std::string_view text);
std::string TrimTrailingSpaces(std::string_view text);
std::string TrimSpaces(std::string_view text);
std::string RightText(std::string_view text, Position count);
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);

// Both '\' and '/' separate path parts.
bool IsPathSeparator(char c);
std::string DirectoryPart(std::string_view path);
std::string FileNamePart(std::string_view path);

}  // namespace quorvane
