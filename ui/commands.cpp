#include "ui/commands.h"

#include <windows.h>
#include <commdlg.h>

#include <string>

#include "app/main_file.h"
#include "core/include_walk.h"
#include "core/procedure_scan.h"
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
  char path[kPathBufferSize] = {};
  OPENFILENAMEA dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = ModalOwner();
  dialog.lpstrFile = path;
  dialog.nMaxFile = kPathBufferSize;
  dialog.lpstrTitle = kChooseFileTitle;
  // A name that does not exist yet may be typed (it is reported afterwards,
  // not refused by the dialog), and the process's current directory stays:
  // relative include paths of a later run must not depend on the last
  // folder the user browsed.
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameA(&dialog)) return {};
  return path;
}

}  // namespace

void ChooseMainFile(ProgramState& state, Frontend& frontend) {
  std::string& main_file = state.workspace.main_file;
  main_file = AskForMainFile();
  // The chosen file (or the one shown last) is read from here on.
  ShowBusyCursor();
  if (main_file.empty()) {
    // No new choice: the path shown last counts again, so that a cancel
    // re-reads a file that changed on disk, or repeats an error.
    main_file = WindowText(GadgetHandle(kGadgetFilePath));
  } else {
    // Shown before it is checked: a name that does not exist stays visible
    // next to its error message.
    SetGadgetText(kGadgetFilePath, main_file);
  }
  ValidateMainFile(state, frontend);
}

void CopyDeclarations(const TextPanel& declaration_panel) {
  PutTextOnClipboard(declaration_panel.Text());
}

void ShowAbout() { ShowInformationBox(kAboutTitle, AboutText()); }

void RunGadgetCommand(int gadget, ProgramState& state, Frontend& frontend) {
  switch (gadget) {
    case kGadgetChooseFile:
      ChooseMainFile(state, frontend);
      RebuildIncludeList(state.workspace);
      break;
    case kGadgetAbout:
      ShowAbout();
      break;
    case kGadgetFilter:
      ShowBusyCursor();
      GenerateDeclarations(state.workspace);
      break;
    case kGadgetCopyList:
      CopyDeclarations(state.workspace.declaration_panel);
      break;
  }
}

}  // namespace quorvane::ui
