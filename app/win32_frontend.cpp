/*
 * Answers the program's Frontend calls with the window's own means: a message box for errors, the
 * path gadget, the notice window and the event loop.
 */
#include "app/win32_frontend.h"

#include "ui/event_loop.h"
#include "ui/gadgets.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/notice_window.h"

namespace quorvane {

void Win32Frontend::ShowError(std::string_view message, std::string_view path) {
  ui::ShowErrorBox(ErrorText(message, path));
}

void Win32Frontend::ShowMainFile(const std::string& path) {
  ui::SetGadgetText(ui::kGadgetFilePath, path);
}

void Win32Frontend::ShowNotice() { ui::ShowNoticeWindow(); }

void Win32Frontend::RunInteractive() {
  // The loop gets this object as well, so it can call back here.
  ui::RunEventLoop(state_, *this, include_panel_, declaration_panel_);
}

}  // namespace quorvane
