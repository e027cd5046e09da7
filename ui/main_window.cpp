#include "ui/main_window.h"

#include <commctrl.h>

#include <algorithm>

namespace quorvane::ui {

const char kMainWindowTitle[] = "Quorvane - Declare-Generator (c) 2007 - 2015 Quorvane-Projekt";
const char kWebAddress[] = "quorvane.test";  // fits the 80-pixel field

namespace {

constexpr int kClientWidth = 348;
constexpr int kClientHeight = 362;
constexpr DWORD kFrameStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOPREFIX;
constexpr DWORD kField = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kImageButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

// The close box only asks: the window stays until shutdown, and the event
// loop decides what a close means.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CLOSE:
      QueueEvent({Event::kClose, kMainWindow, -1});
      return 0;
    case WM_COMMAND:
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
  window_class.hIconSm = static_cast<HICON>(
      LoadImageA(instance, MAKEINTRESOURCEA(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                 GetSystemMetrics(SM_CYSMICON), 0));
  window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kMainWindowClass;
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
  SetWindowNumber(kMainWindow, window);

  CreateGadget(kGadgetWebAddress, window, {"Edit", kField, 0, 265, 0, 80, 15, kWebAddress});
  CreateGadget(kGadgetFileLabel, window, {"Static", kLabel, 0, 5, 5, 40, 15, "Datei:"});
  CreateGadget(kGadgetFilePath, window,
               {"Edit", kField, WS_EX_CLIENTEDGE, 5, 20, 315, 20, ""});
  if (HWND button = CreateGadget(kGadgetChooseFile, window,
                                 {"BUTTON", kImageButton, 0, 325, 20, 20, 20, ""}))
    SendMessageA(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(choose_file_icon));
  CreateGadget(kGadgetIncludeLabel, window,
               {"Static", kLabel, 0, 5, 45, 315, 15, "Darin includierte Dateien:"});
  include_panel.Create(kGadgetIncludePanel, window, 5, 60, 340, 105);
  CreateGadget(kGadgetDeclarationLabel, window,
               {"Static", kLabel, 0, 5, 170, 340, 15, "Generierte Declare-Procedure Liste:"});
  declaration_panel.Create(kGadgetDeclarationPanel, window, 5, 185, 340, 145);
  CreateGadget(kGadgetAbout, window, {"Button", kButton, 0, 5, 335, 45, 25, "About"});
  CreateGadget(kGadgetFilter, window, {"Button", kButton, 0, 140, 335, 100, 25, "Filtern"});
  CreateGadget(kGadgetCopyList, window,
               {"Button", kButton, 0, 245, 335, 100, 25, "Liste kopieren"});
  return true;
}

}  // namespace quorvane::ui
