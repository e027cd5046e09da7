#include "ui/commands.h"

#include <windows.h>
#include <commdlg.h>

#include <string>

#include "app/main_file_choice.h"
#include "app/run_view.h"
#include "core/text/wide_text_win32.h"
#include "ui/about_text.h"
#include "ui/busy_cursor.h"
#include "ui/clipboard.h"
#include "ui/gadgets.h"
#include "ui/main_window.h"
#include "ui/message_box.h"

namespace quorvane::ui {
namespace {

constexpr char kChooseFileTitle[] = "Wähle Datei...";
constexpr char kAboutTitle[] = "Informationen";
constexpr DWORD kPathBufferSize = 260;

// The chosen full path, or the empty text after a cancel or a failure.
std::string AskForMainFile() {
  wchar_t path[kPathBufferSize] = {};
  const std::wstring title = WideFromAnsi(kChooseFileTitle);
  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = ModalOwner();
  dialog.lpstrFile = path;
  dialog.nMaxFile = kPathBufferSize;
  dialog.lpstrTitle = title.c_str();
  // A name that does not exist yet may be typed (it is reported afterwards,
  // not refused by the dialog), and the process's current directory stays:
  // relative include paths of a later run must not depend on the last
  // folder the user browsed.
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&dialog)) return {};
  return Utf8FromWide(path);
}

}  // namespace

void ChooseMainFile(ProgramState& state, Frontend& frontend) {
  const std::string chosen = AskForMainFile();
  // The chosen file (or the one shown last) is read from here on.
  ShowBusyCursor();
  TakeMainFileChoice(state, frontend, chosen, WindowTextUtf8(GadgetHandle(kGadgetFilePath)));
}

void CopyDeclarations(const TextPanel& declaration_panel) {
  PutTextOnClipboard(declaration_panel.Text());
}

void ShowAbout() { ShowInformationBox(kAboutTitle, AboutText()); }

void RunGadgetCommand(int gadget, ProgramState& state, Frontend& frontend) {
  // What the check box shows is the reading of every command that reads.
  state.compiler_rules = ReadingShown(state.compiler_rules);
  switch (gadget) {
    case kGadgetChooseFile:
      ChooseMainFile(state, frontend);
      ListIncludes(state);
      break;
    case kGadgetAbout:
      ShowAbout();
      break;
    case kGadgetFilter:
      ShowBusyCursor();
      RunDeclarations(state);
      break;
    case kGadgetCopyList:
      CopyDeclarations(state.declaration_panel);
      break;
  }
}

}  // namespace quorvane::ui
