/*
 * Builds the main window from a table of rows and turns what the user does there into queued
 * events. BuildMainWindow registers the class, creates the hidden frame, gives it its number and
 * then walks the table. From then on MainWindowProc queues closes and control notifications, which
 * wait until TakeEvent fetches them. The reading is not stored here: ShowReading and ReadingShown
 * go to the check box itself through its gadget number.
 */
#include "ui/main_window.h"

#include <commctrl.h>

#include <algorithm>

#include "core/version.h"

namespace quorvane::ui {

const char kMainWindowTitle[] =
    "Quorvane - Declare-Generator (c) " QUORVANE_COPYRIGHT_YEARS " Quorvane-Projekt";
const char kWebAddress[] = "quorvane.test";  // fits the 80-pixel field

namespace {

constexpr int kClientWidth = 348;
// The lowest row starts at 365 and is 15 high, so it ends at 380 and leaves 2 pixels; the widest
// rows end at 345 of 348.
constexpr int kClientHeight = 382;  // a row below the buttons holds the check box
constexpr DWORD kFrameStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOPREFIX;
// Read-only rather than disabled: the field still takes the focus, and its text can be selected
// and copied.
constexpr DWORD kField =
    WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kImageButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kCheckBox = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX;

// The gadgets in number order. The panels' rows give only their place: the
// panel makes its own Rich Edit control there.
struct GadgetRow {
  int number;
  GadgetSpec form;
};
// Row order is creation order and therefore Tab order. The numbers after the style are extended
// style, x, y, width and height: 0, 265, 0, 80, 15 puts the address at x 265, ending at 345 like
// the panels.
constexpr GadgetRow kGadgetTable[] = {
    {kGadgetWebAddress, {"Edit", kField, 0, 265, 0, 80, 15, kWebAddress}},
    {kGadgetFileLabel, {"Static", kLabel, 0, 5, 5, 40, 15, "Datei:"}},
    {kGadgetFilePath, {"Edit", kField, WS_EX_CLIENTEDGE, 5, 20, 315, 20, ""}},
    {kGadgetChooseFile, {"BUTTON", kImageButton, 0, 325, 20, 20, 20, ""}},
    {kGadgetIncludeLabel, {"Static", kLabel, 0, 5, 45, 315, 15, "Darin includierte Dateien:"}},
    {kGadgetIncludePanel, {nullptr, 0, 0, 5, 60, 340, 105, nullptr}},
    {kGadgetDeclarationLabel,
     {"Static", kLabel, 0, 5, 170, 340, 15, "Generierte Declare-Procedure Liste:"}},
    {kGadgetDeclarationPanel, {nullptr, 0, 0, 5, 185, 340, 145, nullptr}},
    {kGadgetAbout, {"Button", kButton, 0, 5, 335, 45, 25, "About"}},
    {kGadgetFilter, {"Button", kButton, 0, 140, 335, 100, 25, "Filtern"}},
    {kGadgetCopyList, {"Button", kButton, 0, 245, 335, 100, 25, "Liste kopieren"}},
    {kGadgetCompilerRules,
     {"Button", kCheckBox, 0, 5, 365, 340, 15, "Wie der Compiler lesen (XIncludeFile, Module)"}},
};

// The close box only asks: the window stays until shutdown, and the event
// loop decides what a close means.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CLOSE:
      QueueEvent({Event::kClose, kMainWindow, -1});
      return 0;
    case WM_COMMAND:
      // A control's notification carries its handle in lparam; menu and accelerator commands have
      // 0 there and are dropped. The notification code in the high word is not looked at, so an
      // edit field's EN_SETFOCUS is queued just like a button's click.
      if (lparam != 0) QueueEvent({Event::kGadget, kMainWindow, LOWORD(wparam)});
      return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

bool RegisterMainWindowClass(HINSTANCE instance) {
  WNDCLASSEXA window_class = {};
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_DBLCLKS;
  window_class.lpfnWndProc = MainWindowProc;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
  window_class.hIconSm = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(1), IMAGE_ICON,
                                                       GetSystemMetrics(SM_CXSMICON),
                                                       GetSystemMetrics(SM_CYSMICON), 0));
  window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // A class brush may be a system colour index plus one, which keeps colour 0 distinct from "no
  // brush".
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kMainWindowClass;
  // A class left from an earlier build in the same process counts as success.
  return RegisterClassExA(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

bool BuildMainWindow(HICON choose_file_icon, RichEditPanel& include_panel,
                     RichEditPanel& declaration_panel) {
  // The visual-style button (the manifest asks for it) draws an image
  // without BS_ICON, centred on a face without text.
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (!RegisterMainWindowClass(instance)) return false;
  HWND window = CreateCentredWindow(kMainWindowClass, kMainWindowTitle, kFrameStyle, kClientWidth,
                                    kClientHeight);
  if (!window) return false;
  // Numbering comes before the gadgets: a former window 0 is closed here, with its gadgets, before
  // their numbers are given out again.
  SetWindowNumber(kMainWindow, window);

  for (const GadgetRow& row : kGadgetTable) {
    // The panel rows have no class name, so they must not reach CreateGadget.
    if (row.number == kGadgetIncludePanel || row.number == kGadgetDeclarationPanel) {
      RichEditPanel& panel = row.number == kGadgetIncludePanel ? include_panel : declaration_panel;
      panel.Create(row.number, window, row.form.x, row.form.y, row.form.width, row.form.height);
      continue;
    }
    HWND gadget = CreateGadget(row.number, window, row.form);
    // The button only borrows the icon; WinMain destroys it after the windows are closed. A gadget
    // the system refuses is skipped and does not fail the build.
    if (gadget && row.number == kGadgetChooseFile)
      SendMessageA(gadget, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(choose_file_icon));
  }
  return true;
}

// BM_SETCHECK sends no click notification, so setting the box from the program queues no event.
void ShowReading(bool compiler_rules) {
  if (HWND box = GadgetHandle(kGadgetCompilerRules))
    SendMessageA(box, BM_SETCHECK, compiler_rules ? BST_CHECKED : BST_UNCHECKED, 0);
}

// The box toggles itself before it reports a click, so whoever handles that event already reads
// the new state.
bool ReadingShown(bool fallback) {
  HWND box = GadgetHandle(kGadgetCompilerRules);
  if (!box) return fallback;
  return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

}  // namespace quorvane::ui
