/*
 * Copies a text into a movable global memory block and hands that block over to the clipboard.
 */
#include "ui/clipboard.h"

#include <windows.h>

#include <cstring>

namespace quorvane::ui {

void PutTextOnClipboard(std::string_view text) {
  if (!OpenClipboard(nullptr)) return;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1);
  if (!block) {
    CloseClipboard();
    return;
  }
  // The old content goes only once the block is there, so a failed allocation loses nothing.
  EmptyClipboard();
  if (char* bytes = static_cast<char*>(GlobalLock(block))) {
    std::memcpy(bytes, text.data(), text.size());
    bytes[text.size()] = '\0';
    GlobalUnlock(block);
  }
  // The clipboard owns the block from here on.
  if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
  CloseClipboard();
}

}  // namespace quorvane::ui
