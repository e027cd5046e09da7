/*
 * Drives a running program from the test's process: it starts it, finds its windows, presses its
 * gadgets, and reads its state back. Commands are mostly posted, so that a box or dialog they open
 * does not block the test, and Settle or a wait for a window to vanish then tells when they have
 * been taken. Keyboard, mouse and clipboard helpers act on the whole desktop, so keys reach
 * whichever window has the focus and the program has to be activated first.
 */
#include "tests/windows/gui_driver.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "tests/windows/child_process.h"
#include "tests/windows/worked_tree.h"

namespace quorvane::gui_test {
namespace {

// Input and result of one EnumWindows search. title is null when MatchMainWindow does the search,
// as it goes by class alone; found stays null until a window matches.
struct BoxSearch {
  DWORD process_id;
  const std::string* title;
  HWND found;
};

// Returning FALSE ends the enumeration at the first match. EnumWindows then returns FALSE as well,
// so callers test found and not its result.
BOOL CALLBACK MatchBox(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<BoxSearch*>(data);
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  if (process_id != search->process_id || !IsWindowVisible(window)) return TRUE;
  char class_name[16] = {};
  GetClassNameA(window, class_name, sizeof class_name);
  char title[256] = {};
  GetWindowTextA(window, title, sizeof title);
  if (std::string_view(class_name) != "#32770" || *search->title != title) return TRUE;
  search->found = window;
  return FALSE;
}

BOOL CALLBACK MatchMainWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<BoxSearch*>(data);
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  char class_name[64] = {};
  GetClassNameA(window, class_name, sizeof class_name);
  if (process_id != search->process_id || !IsWindowVisible(window) ||
      std::string_view(class_name) != kMainWindowClass)
    return TRUE;
  search->found = window;
  return FALSE;
}

INPUT KeyInput(WORD key, bool up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

}  // namespace

RunningProgram::RunningProgram(const std::string& arguments) {
  std::string command = testing::WorkedTree::Program() + arguments;
  if (!testing::StartProcess(command, nullptr, &process_)) return;
  BoxSearch search = {process_.dwProcessId, nullptr, nullptr};
  // Each pass enumerates afresh, because the window appears some time after the process starts. If
  // none is visible within 10 s, window_ is null.
  WaitFor(
      [&] {
        EnumWindows(MatchMainWindow, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
      },
      10000);
  window_ = search.found;
  if (window_) thread_id_ = GetWindowThreadProcessId(window_, nullptr);
  Settle();
}

// A wait of 0 ms only asks whether the process still runs. If it does, it is ended by force, so
// that a failed test leaves no program behind for the next one.
RunningProgram::~RunningProgram() {
  if (!process_.hProcess) return;
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, 5000);
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

// Posted, because a sent click would return only after the command, and a command that opens a box
// would block the test. Settle also returns once the box's own message loop has taken the marker.
void RunningProgram::Press(int gadget) {
  PostMessageA(Gadget(gadget), BM_CLICK, 0, 0);
  Settle();
}

bool RunningProgram::Settle(DWORD timeout_ms) {
  // Posted messages are taken in the order they were posted, and the
  // program takes the next one only after the command of the last has run
  // (or from inside the box or dialog that command opened). The marker is a
  // text limit on the read-only web-address field, which nothing else uses.
  HWND field = Gadget(kWebAddress);
  if (!field) return false;
  // A new value on each call, from 0x100000 to 0x10FFFF, so the limit left by the previous call
  // cannot pass for this one. With marker_ going from 4 to 5 the limit is 0x100005.
  WPARAM marker = 0x100000 + (++marker_ & 0xFFFF);
  PostMessageA(field, EM_SETLIMITTEXT, marker, 0);
  return WaitFor(
      [&] {
        DWORD_PTR limit = 0;
        // A sent message may overtake posted ones, so an answer alone proves nothing; only the
        // limit equal to marker shows that the queue has been worked through up to it.
        return SendMessageTimeoutA(field, EM_GETLIMITTEXT, 0, 0, SMTO_NORMAL, 1000, &limit) &&
               limit == marker;
      },
      timeout_ms);
}

// An empty result can mean an empty control or no such control; a control that does not answer
// gives "<no answer>".
std::string RunningProgram::Text(int gadget) const {
  HWND control = Gadget(gadget);
  return control ? testing::RemoteText(control) : std::string();
}

std::string RunningProgram::TextUtf8(int gadget) const {
  HWND control = Gadget(gadget);
  return control ? testing::RemoteTextUtf8(control) : std::string();
}

// Also false when the control is missing, does not answer within 5 s, or is in the indeterminate
// state.
bool RunningProgram::IsChecked(int gadget) const {
  DWORD_PTR state = 0;
  HWND control = Gadget(gadget);
  return control &&
         SendMessageTimeoutA(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000, &state) &&
         state == BST_CHECKED;
}

int RunningProgram::FocusedGadget() const {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  // -1 stands for no focus at all and, below, for a focus that is not on a direct child of the
  // main window, such as a button in a box.
  if (!GetGUIThreadInfo(thread_id_, &info) || !info.hwndFocus) return -1;
  if (GetParent(info.hwndFocus) != window_) return -1;
  return GetDlgCtrlID(info.hwndFocus);
}

// Wine sets its keys' state to the X server's when one of its windows gets
// the X focus: a Shift pressed by SendInput is then let go of on its own,
// and on a busy machine the focus event may come in between the Shift and
// the Tab. Such a press was not the one asked for: it is made again from
// where it began, and said so. What the program does with a press whose
// keys stayed down is what counts.
int RunningProgram::TabAway(std::initializer_list<WORD> modifiers) {
  constexpr int kPresses = 3;
  for (int press = 1;; ++press) {
    const int from = FocusedGadget();
    // Without modifiers there is nothing to lose: AllDown is true for an empty list, so a plain
    // Tab counts as held and is not repeated.
    const bool held =
        PressKeyHeld(VK_TAB, modifiers, [&] { return FocusedGadget() != from; });
    if (held || press == kPresses) return FocusedGadget();
    std::fprintf(stderr, "the system let go of a modifier key before Tab was taken: pressed again\n");
    // The interrupted press may have moved the focus all the same, for instance forward as a plain
    // Tab when Shift was lost. The focus goes back to where it was before the next try; if that
    // fails, the caller gets the place it ended on.
    if (FocusedGadget() != from && !TabTo(from)) return FocusedGadget();
  }
}

bool RunningProgram::TabTo(int gadget) {
  // Twelve presses bound the walk if the gadget is never reached. The focus is tested before each
  // press, so the last press needs the test after the loop.
  for (int presses = 0; presses < 12; ++presses) {
    int focus = FocusedGadget();
    if (focus == gadget) return true;
    bool in_panel = focus == kIncludePanel || focus == kDeclarationPanel;
    TabAway(in_panel ? std::initializer_list<WORD>{VK_CONTROL} : std::initializer_list<WORD>{});
  }
  return FocusedGadget() == gadget;
}

HWND RunningProgram::WaitForBox(std::string_view title, DWORD timeout_ms) const {
  // BoxSearch holds a pointer to a std::string, so this copy has to live as long as the search.
  std::string wanted(title);
  BoxSearch search = {process_.dwProcessId, &wanted, nullptr};
  WaitFor(
      [&] {
        EnumWindows(MatchBox, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
      },
      timeout_ms);
  return search.found;
}

bool RunningProgram::Activate() const {
  SetForegroundWindow(window_);
  return WaitFor([&] { return GetForegroundWindow() == window_; }, 5000);
}

HCURSOR RunningProgram::ArrowOverBackground() const {
  // Below the declaration panel, between "About" and "Filtern": no gadget.
  POINT point = {95, 347};
  // The point is in client coordinates, while SetCursorPos takes screen coordinates.
  ClientToScreen(window_, &point);
  SetCursorPos(point.x, point.y);
  HCURSOR cursor = nullptr;
  WaitFor([&] { return (cursor = CurrentCursor()) != nullptr; }, 5000);
  return cursor;
}

bool RunningProgram::ShowsStart(int gadget) const {
  HWND panel = Gadget(gadget);
  DWORD_PTR first_line = 1, position = 0;
  if (!SendMessageTimeoutA(panel, EM_GETFIRSTVISIBLELINE, 0, 0, SMTO_NORMAL, 5000, &first_line) ||
      // Below 0x40000 the index itself, not a pointer: the answer is the
      // character's point in the client area, packed.
      !SendMessageTimeoutA(panel, EM_POSFROMCHAR, 0, 0, SMTO_NORMAL, 5000, &position))
    return false;
  // Read as signed, because a character scrolled out of view lies at a negative place: 0xFFF0 is
  // -16 here, and would be 65520 unsigned.
  int x = static_cast<short>(LOWORD(position));
  int y = static_cast<short>(HIWORD(position));
  RECT client = {};
  GetClientRect(panel, &client);
  // The first character must lie in the upper left quarter of each direction: in a panel 400 wide,
  // x from 0 to 99.
  return first_line == 0 && x >= 0 && x < client.right / 4 && y >= 0 && y < client.bottom / 4;
}

bool RunningProgram::CaretOnLastLine(int gadget) const {
  HWND panel = Gadget(gadget);
  DWORD_PTR caret_line = 0, lines = 0;
  // -1 asks for the line of the caret, or of the start of a selection. Lines count from 0, so with
  // 5 lines the last is 4.
  return SendMessageTimeoutA(panel, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0, SMTO_NORMAL, 5000,
                             &caret_line) &&
         SendMessageTimeoutA(panel, EM_GETLINECOUNT, 0, 0, SMTO_NORMAL, 5000, &lines) &&
         lines > 0 && caret_line == lines - 1;
}

// STILL_ACTIVE means that the program did not end in time.
DWORD RunningProgram::WaitForExit(DWORD timeout_ms) {
  DWORD code = STILL_ACTIVE;
  if (WaitForSingleObject(process_.hProcess, timeout_ms) == WAIT_OBJECT_0)
    GetExitCodeProcess(process_.hProcess, &code);
  return code;
}

// GetCursorInfo gives the cursor shown on the screen, whichever process set it; GetCursor would
// know only this thread's own.
HCURSOR CurrentCursor() {
  CURSORINFO info = {};
  info.cbSize = sizeof info;
  return GetCursorInfo(&info) ? info.hCursor : nullptr;
}

std::string BoxText(HWND box) {
  char text[4096] = {};
  GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
  return text;
}

bool ConfirmBox(HWND box) {
  PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  return WaitFor([&] { return !IsWindow(box); }, 10000);
}

// The name has to be in the field before the posted IDOK is taken. A dialog that stays open, for
// example to complain about the name, gives false after 10 s.
bool ChooseInDialog(HWND dialog, const std::string& path) {
  // The file-name field; its inner edit control has the same identifier.
  constexpr int kFileNameField = 0x47C;
  SetDlgItemTextA(dialog, kFileNameField, path.c_str());
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  return WaitFor([&] { return !IsWindow(dialog); }, 10000);
}

bool ChooseInDialog(HWND dialog, const std::wstring& path) {
  constexpr int kFileNameField = 0x47C;
  SetDlgItemTextW(dialog, kFileNameField, path.c_str());
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  return WaitFor([&] { return !IsWindow(dialog); }, 10000);
}

bool CancelDialog(HWND dialog) {
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  return WaitFor([&] { return !IsWindow(dialog); }, 10000);
}

bool ReadClipboard(std::string* text) {
  // Only one process can have the clipboard open at a time, so opening is tried again for up to 5
  // s.
  if (!WaitFor([] { return OpenClipboard(nullptr) != 0; }, 5000)) return false;
  bool found = false;
  // The block still belongs to the clipboard: it is copied while locked, then unlocked but not
  // freed. Without text in it, *text keeps its old value.
  if (HANDLE block = GetClipboardData(CF_TEXT)) {
    if (const char* bytes = static_cast<const char*>(GlobalLock(block))) {
      *text = bytes;
      found = true;
      GlobalUnlock(block);
    }
  }
  CloseClipboard();
  return found;
}

bool ReadClipboardUnicode(std::string* text) {
  if (!WaitFor([] { return OpenClipboard(nullptr) != 0; }, 5000)) return false;
  bool found = false;
  if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
    if (const wchar_t* wide = static_cast<const wchar_t*>(GlobalLock(block))) {
      *text = testing::Utf8(wide);
      found = true;
      GlobalUnlock(block);
    }
  }
  CloseClipboard();
  return found;
}

void WriteClipboard(const std::string& text) {
  if (!WaitFor([] { return OpenClipboard(nullptr) != 0; }, 5000)) return;
  EmptyClipboard();
  // One byte more for the terminating null by which readers of CF_TEXT find the end; an empty text
  // still makes a block of 1 byte.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (char* bytes = static_cast<char*>(GlobalLock(block))) {
    std::copy(text.begin(), text.end(), bytes);
    bytes[text.size()] = '\0';
    GlobalUnlock(block);
  }
  // Once this succeeds the block belongs to the system, so it is not freed here.
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

// Sent in one call, so no other input can come in between. Modifiers are let go in reverse order:
// for Ctrl and End it is Ctrl down, End down, End up, Ctrl up.
void PressKey(WORD key, std::initializer_list<WORD> modifiers) {
  std::vector<INPUT> inputs;
  for (WORD modifier : modifiers) inputs.push_back(KeyInput(modifier, false));
  inputs.push_back(KeyInput(key, false));
  inputs.push_back(KeyInput(key, true));
  for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
    inputs.push_back(KeyInput(*it, true));
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

namespace {

bool AllDown(std::initializer_list<WORD> keys, bool down) {
  // The top bit of the state says whether the key is down now.
  for (WORD key : keys)
    if (((GetAsyncKeyState(key) & 0x8000) != 0) != down) return false;
  return true;
}

void Send(std::vector<INPUT> inputs) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace

bool PressKeyHeld(WORD key, std::initializer_list<WORD> modifiers,
                  const std::function<bool()>& taken) {
  std::vector<INPUT> down, up;
  for (WORD modifier : modifiers) down.push_back(KeyInput(modifier, false));
  for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
    up.push_back(KeyInput(*it, true));
  Send(down);
  // The key goes out only once the modifiers are seen down. They are checked again after taken
  // holds or its time runs out, so held is false if one was let go meanwhile. The modifiers are
  // released in either case, or they would stay down for the following input.
  bool held = WaitFor([&] { return AllDown(modifiers, true); }, 5000);
  if (held) {
    Send({KeyInput(key, false), KeyInput(key, true)});
    WaitFor(taken, 5000);
    held = AllDown(modifiers, true);
  }
  Send(up);
  WaitFor([&] { return AllDown(modifiers, false); }, 5000);
  return held;
}

bool PressKeyUntil(WORD key, std::initializer_list<WORD> modifiers,
                   const std::function<bool()>& done) {
  for (int press = 1; press <= 3; ++press) {
    // A press whose modifiers stayed down is not repeated even if done is still false, since then
    // the program had its chance; the caller learns of it from the result.
    if (PressKeyHeld(key, modifiers, done) || done()) break;
    std::fprintf(stderr, "the system let go of a modifier key before the key was taken: pressed again\n");
  }
  return done();
}

void TypeText(std::string_view text) {
  for (char c : text) {
    // The low byte is the key and bit 0 of the high byte asks for Shift: where "A" gives 0x0141,
    // 0x41 is pressed with Shift. A character that the keyboard layout does not have gives -1 and
    // is left out.
    SHORT key = VkKeyScanA(c);
    if (key == -1) continue;
    if (HIBYTE(key) & 1)
      PressKey(LOBYTE(key), {VK_SHIFT});
    else
      PressKey(LOBYTE(key));
  }
}

}  // namespace quorvane::gui_test
