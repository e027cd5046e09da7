// Drives a running quorvane.exe from another process, the way a user works
// with its window: buttons pressed, the file dialog filled in, boxes read and
// confirmed, keys typed, the panels and the clipboard read.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quorvane::gui_test {

// Polls condition until it holds (true) or the time is up (false).
template <typename Condition>
bool WaitFor(Condition condition, DWORD timeout_ms = 10000) {
  DWORD start = GetTickCount();
  for (;;) {
    if (condition()) return true;
    if (GetTickCount() - start >= timeout_ms) return false;
    Sleep(10);
  }
}

// Gadget numbers of the main window, as the user sees them.
enum Gadget {
  kWebAddress = 0,
  kFilePath = 2,
  kChooseFile = 3,
  kIncludePanel = 5,
  kDeclarationPanel = 7,
  kAbout = 8,
  kFilter = 9,
  kCopyList = 10,
  kCompilerRules = 11,  // the check box "Wie der Compiler lesen (XIncludeFile, Module)"
};

inline constexpr char kMainWindowClass[] = "QuorvaneMainWindow";
inline constexpr char kChooseFileTitle[] = "Wähle Datei...";

// One quorvane.exe started with the given arguments (none by default), whose
// main window is expected; ended by force on destruction if a test left it
// running.
class RunningProgram {
 public:
  explicit RunningProgram(const std::string& arguments = "");
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // The visible main window, or nullptr when it did not appear.
  HWND window() const { return window_; }
  HWND Gadget(int gadget) const { return GetDlgItem(window_, gadget); }

  // Posts a button press (as a mouse click would arrive) and waits until the
  // program has run its command, or has opened a box or dialog within it.
  void Press(int gadget);
  // Waits until the program has handled everything sent to it so far:
  // it has taken a marker message posted behind the rest.
  bool Settle(DWORD timeout_ms = 60000);

  std::string Text(int gadget) const;
  // The same read as wide text, in UTF-8.
  std::string TextUtf8(int gadget) const;
  bool IsChecked(int gadget) const;
  // The gadget that has the keyboard focus, or -1 (the window itself, or
  // none of its gadgets).
  int FocusedGadget() const;
  // Presses a key, as from the keyboard, and waits until the focus has left
  // the gadget that had it; the gadget that has it then, or -1.
  int TabAway(std::initializer_list<WORD> modifiers = {});
  // Tabs (Ctrl+Tab out of a panel, where Tab types) until gadget has the
  // focus; false when it never got it.
  bool TabTo(int gadget);

  // A box or dialog of this program with this title, waited for; nullptr
  // when none appeared.
  HWND WaitForBox(std::string_view title, DWORD timeout_ms = 10000) const;
  // Is such a box open right now?
  bool HasBox(std::string_view title) const { return WaitForBox(title, 0) != nullptr; }

  // Brings the window to the front so that typed keys reach it.
  bool Activate() const;

  // The cursor the program shows while it is in front: moves the pointer
  // onto the window's background and returns the cursor the window set
  // there (the program's arrow).
  HCURSOR ArrowOverBackground() const;

  // For a text panel: the first line in view is the first line, and its
  // first column is in view (nothing scrolled sideways).
  bool ShowsStart(int gadget) const;
  // For a text panel: the caret stands on its last line.
  bool CaretOnLastLine(int gadget) const;

  // Waits for the process to end; its exit code, or STILL_ACTIVE.
  DWORD WaitForExit(DWORD timeout_ms = 10000);

 private:
  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
  DWORD thread_id_ = 0;
  unsigned marker_ = 0;
};

// The cursor on the screen, as the program in front has set it.
HCURSOR CurrentCursor();

// The static text of a message box.
std::string BoxText(HWND box);
// Presses the box's OK button and waits until it has gone.
bool ConfirmBox(HWND box);

// In the open file dialog: types path into its file-name field and presses
// "Open"; or presses "Cancel". Both wait until the dialog has gone.
bool ChooseInDialog(HWND dialog, const std::string& path);
bool ChooseInDialog(HWND dialog, const std::wstring& path);
bool CancelDialog(HWND dialog);

// The clipboard as CF_TEXT; false when it holds no text.
bool ReadClipboard(std::string* text);
// Its CF_UNICODETEXT, in UTF-8.
bool ReadClipboardUnicode(std::string* text);
void WriteClipboard(const std::string& text);

// Real key input, as from the keyboard, to the foreground window.
// modifiers: any of VK_SHIFT, VK_CONTROL, VK_MENU held around the key.
void PressKey(WORD key, std::initializer_list<WORD> modifiers = {});
void TypeText(std::string_view text);
// Presses key while the modifiers are held down: each of them down first,
// the key once the system holds them, then, once taken() says the program
// took the key (or 5 s passed), the modifiers let go again. False when the
// system let go of a modifier before that (see TabAway).
bool PressKeyHeld(WORD key, std::initializer_list<WORD> modifiers,
                  const std::function<bool()>& taken);
// PressKeyHeld until done() says the key had its effect: made again, up to
// three presses in all, while the system let go of a modifier before that.
// Whether done() holds in the end.
bool PressKeyUntil(WORD key, std::initializer_list<WORD> modifiers,
                   const std::function<bool()>& done);

}  // namespace quorvane::gui_test
