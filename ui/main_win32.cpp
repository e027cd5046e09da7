// Entry of the Windows program, as the PureBasic IDE starts it:
//   quorvane.exe [OPTIONS] [--] ["MAIN" ["DECLAREFILE"]]   (options anywhere)
// The exit code is always 0: every failure has been shown in a box, and the
// IDE does not look at exit codes.
#include <windows.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/messages.h"
#include "app/project_main.h"
#include "app/startup.h"
#include "core/text/wide_text_win32.h"
#include "ui/choose_file_icon.h"
#include "ui/gadgets.h"
#include "ui/main_window.h"
#include "ui/win32_frontend.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  using namespace quorvane;
  // The state with its empty include list; the panels become gadgets below.
  ui::RichEditPanel include_panel(ui::PanelText::kUtf8);  // paths
  ui::RichEditPanel declaration_panel(ui::PanelText::kUtf8);  // the list as text
  ProgramState state(include_panel, declaration_panel);
  state.environment = SystemEnvironment;
  HICON choose_file_icon = ui::CreateChooseFileIcon();
  ui::BuildMainWindow(choose_file_icon, include_panel, declaration_panel);

  // Split by the program's own rules, not the C runtime's: the IDE passes
  // paths in double quotes and knows no escapes. Read wide, so that a path
  // outside the ANSI code page arrives whole; inside, paths are UTF-8.
  std::vector<std::string> items = SplitCommandLine(Utf8FromWide(GetCommandLineW()));
  std::vector<std::string> arguments;
  if (items.size() > 1) arguments.assign(items.begin() + 1, items.end());

  ui::Win32Frontend frontend(state, include_panel, declaration_panel);
  const wchar_t* wide_home = _wgetenv(L"PUREBASIC_HOME");
  const std::string home = wide_home ? Utf8FromWide(wide_home) : std::string();
  // Memory runs out only on sources far beyond any project's: the run ends
  // with the error, and a declare file being written keeps its old bytes.
  try {
    // The window's road has no exit code to tell a check by: the command-line
    // tool's own options are unknown here.
    if (TakeProgramOptions(state, frontend, &arguments, wide_home ? home.c_str() : nullptr,
                           OptionReader{.terminal = false}) == OptionsOutcome::kRun)
      RunProgram(state, frontend, arguments);
  } catch (const std::bad_alloc&) {
    MessageBoxA(nullptr, kOutOfMemory.data(), kErrorTitle.data(), MB_OK | MB_ICONERROR);
  }

  // Gadgets and windows, images, then what is still queued; no file is
  // open any more by now.
  ui::CloseAllWindows();
  if (choose_file_icon) DestroyIcon(choose_file_icon);
  ui::DropQueuedEvents();
  return 0;
}
