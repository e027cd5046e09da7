/*
 * Converts between UTF-8, the ANSI code page and UTF-16 for Windows, with UTF-16 as the step
 * between the two byte forms. Bytes from a source are tested as UTF-8 first and taken as ANSI only
 * when that test fails. The way back to ANSI is strict: a name that would lose a character stays
 * UTF-8.
 */
#include <windows.h>

#include <algorithm>

#include "core/text/path_encoding.h"
#include "core/text/wide_text_win32.h"

namespace quorvane {
namespace {

// The first call only measures, the second fills a buffer of that length. The size is passed
// explicitly, so no terminating null is counted. A failed conversion gives the empty text, just as
// empty input does, and callers that care must tell the two apart.
std::wstring Widen(UINT code_page, DWORD flags, std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(code_page, flags, text.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(code_page, flags, text.data(), size, wide.data(), length);
  return wide;
}

}  // namespace

std::wstring WideFromUtf8(std::string_view text) { return Widen(CP_UTF8, 0, text); }

std::wstring WideFromAnsi(std::string_view text) { return Widen(CP_ACP, 0, text); }

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

// The flag makes the call fail on malformed bytes instead of replacing them. Empty text needs its
// own test because the call returns 0 for it, which would read as invalid.
bool IsValidUtf8(std::string_view text) {
  return text.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                             static_cast<int>(text.size()), nullptr, 0) > 0;
}

std::wstring WidePath(std::string_view path) {
  return IsValidUtf8(path) ? WideFromUtf8(path) : WideFromAnsi(path);
}

bool AnsiFromUtf8(std::string_view text, std::string* ansi) {
  const std::wstring wide = WideFromUtf8(text);
  // Nothing wide from a text that has bytes means the conversion failed; only a truly empty text
  // succeeds with an empty result.
  if (wide.empty()) {
    if (!text.empty()) return false;
    ansi->clear();
    return true;
  }
  const int size = static_cast<int>(wide.size());
  BOOL defaulted = FALSE;
  // Without the no-best-fit flag, a character outside the code page could turn into a similar one
  // with defaulted still FALSE, and the name would change unnoticed. *ansi is written only on
  // success.
  const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr,
                                         0, nullptr, &defaulted);
  if (length <= 0 || defaulted) return false;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(), length,
                      nullptr, &defaulted);
  if (defaulted) return false;
  *ansi = std::move(bytes);
  return true;
}

std::string FromSourceBytes(std::string_view text) {
  if (IsValidUtf8(text)) return std::string(text);
  return Utf8FromWide(WideFromAnsi(text));
}

std::string ListNameOf(std::string_view name, bool* utf8) {
  std::string ansi;
  const bool in_code_page = AnsiFromUtf8(name, &ansi);
  if (utf8) *utf8 = !in_code_page;
  return in_code_page ? ansi : std::string(name);
}

std::string TextFromCodePage(std::string_view bytes) { return Utf8FromWide(WideFromAnsi(bytes)); }

std::string ProgramTextInList(std::string_view text, bool utf8_list) {
  if (!utf8_list) return std::string(text);
  return Utf8FromWide(WideFromAnsi(text));
}

std::string WithSystemSeparators(std::string_view path) {
  std::string native(path);
  std::replace(native.begin(), native.end(), '/', '\\');
  return native;
}

}  // namespace quorvane
