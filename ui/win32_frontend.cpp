#include "ui/win32_frontend.h"

#include "app/list_warnings.h"
#include "app/main_file.h"
#include "core/text/wide_text_win32.h"
#include "ui/about_text.h"
#include "ui/event_loop.h"
#include "ui/gadgets.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/notice_window.h"

namespace quorvane::ui {

// The message is the program's, in the ANSI code page; the path is UTF-8.
void Win32Frontend::ShowError(std::string_view message, std::string_view path) {
  ShowErrorBox(ErrorText(Utf8FromWide(WideFromAnsi(message)), path));
}

void Win32Frontend::ShowMainFile(const std::string& path) { SetGadgetText(kGadgetFilePath, path); }

// The window says "Deklarationen erstellt!" for every batch run that ends
// well. In the IDE's batch run the notice is all the user sees: it points
// to the warnings the declare files hold.
void Win32Frontend::ShowNotice(Notice) {
  ShowNoticeWindow(WarningsNoticeLine(ListsToWrite(state_)));
}

void Win32Frontend::RunInteractive() {
  ShowReading(state_.compiler_rules);
  RunEventLoop(state_, *this, include_panel_, declaration_panel_);
}

void Win32Frontend::ShowUsage() { ShowInformationBox(kUsageTitle, UsageText()); }

void Win32Frontend::ShowVersion() { ShowInformationBox(kUsageTitle, VersionText()); }

}  // namespace quorvane::ui
