// The program's UTF-8 and the system's UTF-16 and ANSI code page, for the
// Windows calls.
#pragma once

#include <string>
#include <string_view>

namespace quorvane {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
// Program texts (compiled in the ANSI code page) for the wide calls.
std::wstring WideFromAnsi(std::string_view text);
// The ANSI code page's bytes for text; false (and *ansi untouched) when a
// character of it has none there, so that no name is ever changed into
// another one by a best-fit or default character.
bool AnsiFromUtf8(std::string_view text, std::string* ansi);
bool IsValidUtf8(std::string_view text);
// A path for the wide file calls. One that is no valid UTF-8 cannot have
// come from a wide name; it holds the ANSI code page's bytes, and is read so.
std::wstring WidePath(std::string_view path);

}  // namespace quorvane
