// The main window and its gadgets.
#pragma once

#include <windows.h>

#include "ui/rich_edit_panel.h"

namespace quorvane::ui {

inline constexpr int kMainWindow = 0;

enum GadgetNumber {
  kGadgetWebAddress = 0,
  kGadgetFileLabel = 1,
  kGadgetFilePath = 2,
  kGadgetChooseFile = 3,
  kGadgetIncludeLabel = 4,
  kGadgetIncludePanel = 5,
  kGadgetDeclarationLabel = 6,
  kGadgetDeclarationPanel = 7,
  kGadgetAbout = 8,
  kGadgetFilter = 9,
  kGadgetCopyList = 10,
  kGadgetCompilerRules = 11,  // the check box: which reading "Filtern" and a file choice use
};

inline constexpr char kMainWindowClass[] = "QuorvaneMainWindow";
extern const char kMainWindowTitle[];
extern const char kWebAddress[];

// Creates the main window invisible, centred on the primary screen, and its
// gadgets in number order; the two panels become gadgets 5 and 7. When the
// window cannot be created, no gadget is; false then.
bool BuildMainWindow(HICON choose_file_icon, RichEditPanel& include_panel,
                     RichEditPanel& declaration_panel);

// The check box shows the reading: the compiler's (true) or the default one.
void ShowReading(bool compiler_rules);
// The reading the check box shows; fallback when there is no box.
bool ReadingShown(bool fallback);

}  // namespace quorvane::ui
