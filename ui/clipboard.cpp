/*
 * Puts one text on the clipboard in two formats. The UTF-8 input becomes UTF-16, and the ANSI form
 * is made from that; each is copied into its own global block. Both blocks exist before the
 * clipboard is opened and emptied, so running out of memory leaves the old content in place.
 */
#include "ui/clipboard.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "core/text/wide_text_win32.h"

namespace quorvane::ui {
namespace {

std::string AnsiWithDefaults(const std::wstring& wide) {
  // WideCharToMultiByte treats a size of 0 as an error, so empty text is answered here.
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr,
                                         0, "?", nullptr);
  if (length <= 0) return {};
  std::string ansi(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, ansi.data(), length, "?",
                      nullptr);
  return ansi;
}

// A movable block holding bytes and a closing NUL of unit bytes; null when
// no memory is to be had.
HGLOBAL Block(const void* bytes, std::size_t size, std::size_t unit) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size + unit);
  if (!block) return nullptr;
  char* data = static_cast<char*>(GlobalLock(block));
  if (!data) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(data, bytes, size);
  std::memset(data + size, 0, unit);
  GlobalUnlock(block);
  return block;
}

}  // namespace

void PutTextOnClipboard(std::string_view text) {
  const std::wstring wide = WideFromUtf8(text);
  const std::string ansi = AnsiWithDefaults(wide);
  HGLOBAL unicode_block = Block(wide.data(), wide.size() * sizeof(wchar_t), sizeof(wchar_t));
  HGLOBAL ansi_block = Block(ansi.data(), ansi.size(), 1);
  // OpenClipboard comes last: if a block is missing it is never called, and this way out needs no
  // CloseClipboard. The blocks are still ours to free here.
  if (!unicode_block || !ansi_block || !OpenClipboard(nullptr)) {
    if (unicode_block) GlobalFree(unicode_block);
    if (ansi_block) GlobalFree(ansi_block);
    return;
  }
  EmptyClipboard();
  // The clipboard owns a block it took from here on.
  if (!SetClipboardData(CF_UNICODETEXT, unicode_block)) GlobalFree(unicode_block);
  if (!SetClipboardData(CF_TEXT, ansi_block)) GlobalFree(ansi_block);
  CloseClipboard();
}

}  // namespace quorvane::ui
