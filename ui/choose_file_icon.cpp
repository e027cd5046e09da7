#include "ui/choose_file_icon.h"

namespace quorvane::ui {

HICON CreateChooseFileIcon() {
  // CreateIconFromResourceEx wants the image itself: behind the 6-byte file
  // header and the one 16-byte directory entry.
  constexpr std::size_t kImageOffset = 6 + 16;
  if (kChooseFileIconSize <= kImageOffset) return nullptr;
  return CreateIconFromResourceEx(const_cast<PBYTE>(kChooseFileIconData + kImageOffset),
                                  static_cast<DWORD>(kChooseFileIconSize - kImageOffset), TRUE,
                                  0x00030000, 16, 16, LR_DEFAULTCOLOR);
}

}  // namespace quorvane::ui
