/*
 * Turns each front-end call into one call to a free window function, holding only references
 * itself.
 */
#include "ui/win32_frontend.h"

#include "ui/event_loop.h"
#include "ui/gadgets.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/notice_window.h"

namespace quorvane::ui {

void Win32Frontend::ShowError(std::string_view message, std::string_view path) {
  ShowErrorBox(ErrorText(message, path));
}

void Win32Frontend::ShowMainFile(const std::string& path) { SetGadgetText(kGadgetFilePath, path); }

void Win32Frontend::ShowNotice() { ShowNoticeWindow(); }

void Win32Frontend::RunInteractive() {
  // Passes this object too, so the loop can report through it; the referenced state and panels
  // must outlive the call.
  RunEventLoop(state_, *this, include_panel_, declaration_panel_);
}

}  // namespace quorvane::ui
