// The main window and its eleven gadgets.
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
};

inline constexpr char kMainWindowClass[] = "QuorvaneMainWindow";
extern const char kMainWindowTitle[];
extern const char kWebAddress[];

// Creates the main window invisible, centred on the primary screen, and its
// gadgets in number order; the two panels become gadgets 5 and 7. When the
// window cannot be created, no gadget is; false then.
bool BuildMainWindow(HICON choose_file_icon, RichEditPanel& include_panel,
                     RichEditPanel& declaration_panel);

}  // namespace quorvane::ui
