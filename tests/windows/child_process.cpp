/*
 * Starts a program and watches it from outside, recording in a ChildRun what its windows show.
 * Both RunChild overloads end in WatchChild, which alternates a pass of LookAt over the top-level
 * windows with a 5 ms wait on the process, until that ends or the time limit passes. LookAt tells
 * the child's windows apart by class and title, reads them, and posts the click or close that lets
 * the child go on. The set of handled windows, kept across the passes, stops a window that is
 * still closing from being recorded twice.
 */
#include "tests/windows/child_process.h"

#include <set>

namespace quorvane::testing {
// The child handles sent messages only between its pauses; a hung child
// must not hang the driver.
std::string RemoteText(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
    return "<no answer>";
  // WM_GETTEXT counts the terminating null in its buffer size but not in its answer: for a text of
  // 5 characters the buffer has 6, got is 5, and the resize below drops the null.
  std::string text(length + 1, '\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, 5000, &got))
    return "<no answer>";
  text.resize(got);
  return text;
}

std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // The first call, without a buffer, only measures: "ü" is one wchar_t but two bytes. As the
  // length is passed explicitly, no terminating null is counted or written. A length of 0 would
  // make the call fail, hence the early return for empty text.
  std::string bytes(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), size,
                                                                 nullptr, 0, nullptr, nullptr)),
                    '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), static_cast<int>(bytes.size()),
                      nullptr, nullptr);
  return bytes;
}

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  std::wstring text(
      static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
      L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), static_cast<int>(text.size()));
  return text;
}

std::string RemoteTextUtf8(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
    return "<no answer>";
  // Counted in UTF-16 units, not bytes, here and in the size passed with WM_GETTEXT.
  std::wstring text(length + 1, L'\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, 5000, &got))
    return "<no answer>";
  text.resize(got);
  return Utf8(text);
}

namespace {

constexpr DWORD kTimeLimitMs = 30000;

bool RunningOnWine() {
  // Wine's own ntdll exports this name; the one in Windows does not.
  return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

// A box comes to the front a moment after it appears, and stays above the
// other windows. Wine 8 makes no box topmost (it passes over MB_TOPMOST);
// Windows does.
bool InFront(HWND box) {
  const bool topmost_expected = !RunningOnWine();
  // At most 100 looks 10 ms apart, so a box that stays behind holds up the whole watch for about a
  // second.
  for (int i = 0; i < 100; ++i) {
    const bool topmost = (GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    if (GetForegroundWindow() == box && (topmost || !topmost_expected)) return true;
    Sleep(10);
  }
  return false;
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Callback of EnumChildWindows; count carries a pointer to the caller's int. The static control's
// type is a number in the low style bits, not a flag, so it is masked out and compared as a whole.
BOOL CALLBACK CountIcons(HWND child, LPARAM count) {
  // Wine keeps a hidden icon control in boxes without an icon.
  if (ClassOf(child) == "Static" && IsWindowVisible(child) &&
      (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
    ++*reinterpret_cast<int*>(count);
  return TRUE;
}

// Handed through EnumWindows as its LPARAM. run points at WatchChild's local result, so a Watch
// must not outlive that call.
struct Watch {
  DWORD process_id;
  ChildRun* run;
  std::set<HWND> handled;
};

BOOL CALLBACK LookAt(HWND window, LPARAM context) {
  Watch& watch = *reinterpret_cast<Watch*>(context);
  DWORD owner_process = 0;
  GetWindowThreadProcessId(window, &owner_process);
  // TRUE goes on to the next window. A window that matches no branch below is not marked as
  // handled, so one that is still hidden or untitled is looked at again in the next pass.
  if (owner_process != watch.process_id || watch.handled.count(window)) return TRUE;
  std::string class_name = ClassOf(window);
  ChildRun& run = *watch.run;
  if (class_name == "#32770" && RemoteText(window) == "Fehler") {
    char text[4096] = {};
    // 0xFFFF is the identifier a message box gives its text control.
    GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
    run.error_boxes.push_back(text);
    wchar_t wide[4096] = {};
    GetDlgItemTextW(window, 0xFFFF, wide, 4096);
    run.error_boxes_utf8.push_back(Utf8(wide));
    if (GetWindow(window, GW_OWNER)) run.boxes_had_owner = true;
    // Has to come before the click is posted, since the box closes after it. The flags start out
    // true and are only ever cleared, so one failing box decides for the whole run.
    if (!InFront(window)) run.boxes_in_front = false;
    for (int other : {IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO})
      if (GetDlgItem(window, other)) run.boxes_ok_only = false;
    if (!GetDlgItem(window, IDOK)) run.boxes_ok_only = false;
    int icons = 0;
    EnumChildWindows(window, CountIcons, reinterpret_cast<LPARAM>(&icons));
    if (icons == 0) run.boxes_had_icon = false;
    // Posted: a sent click would wait for the box's own loop to finish.
    PostMessageA(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
    watch.handled.insert(window);
  } else if (class_name == "#32770" && RemoteText(window) == "Quorvane") {
    char text[4096] = {};
    GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
    run.information_boxes.push_back(text);
    PostMessageA(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
    watch.handled.insert(window);
  } else if (class_name == "QuorvaneNoticeWindow" && IsWindowVisible(window)) {
    // Nothing is posted to the notice: it is read and left to itself.
    ++run.notices;
    run.notice_title = RemoteText(window);
    run.notice_text = RemoteText(GetDlgItem(window, 0));
    if (HWND second = GetDlgItem(window, 1)) run.notice_second_line = RemoteTextUtf8(second);
    watch.handled.insert(window);
  } else if (class_name == "QuorvaneMainWindow" && IsWindowVisible(window)) {
    run.window_shown = true;
    run.path_field = RemoteText(GetDlgItem(window, 2));
    run.include_panel = RemoteText(GetDlgItem(window, 5));
    run.declaration_panel = RemoteText(GetDlgItem(window, 7));
    run.path_field_utf8 = RemoteTextUtf8(GetDlgItem(window, 2));
    run.include_panel_utf8 = RemoteTextUtf8(GetDlgItem(window, 5));
    run.declaration_panel_utf8 = RemoteTextUtf8(GetDlgItem(window, 7));
    PostMessageA(window, WM_CLOSE, 0, 0);
    watch.handled.insert(window);
  }
  return TRUE;
}

}  // namespace

std::string ProgramDirectory() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string directory = path;
  // Keeps the separator: "C:\t\a.exe" gives "C:\t\". Without any separator npos + 1 wraps to 0 and
  // the result is empty.
  return directory.substr(0, directory.find_last_of("\\/") + 1);
}

// Under Wine a start right after the last test's program ended is now and
// then refused; a moment later it succeeds.
bool StartProcess(const std::string& command_line, const char* directory,
                  PROCESS_INFORMATION* process) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (attempt > 0) Sleep(200);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    std::string text = command_line;  // CreateProcessA may write into it
    if (CreateProcessA(nullptr, text.data(), nullptr, nullptr, FALSE, 0, nullptr, directory,
                       &startup, process))
      return true;
  }
  return false;
}

namespace {

ChildRun WatchChild(PROCESS_INFORMATION process);

}  // namespace

ChildRun RunChild(const std::string& command_line, const std::string& directory) {
  PROCESS_INFORMATION process = {};
  // A default ChildRun: started is false and exit_code stays 259.
  if (!StartProcess(command_line, directory.c_str(), &process)) return {};
  return WatchChild(process);
}

ChildRun RunChild(const std::wstring& command_line, const std::wstring& directory) {
  PROCESS_INFORMATION process = {};
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (attempt > 0) Sleep(200);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    std::wstring text = command_line;  // CreateProcessW may write into it
    if (CreateProcessW(nullptr, text.data(), nullptr, nullptr, FALSE, 0, nullptr, directory.c_str(),
                       &startup, &process))
      return WatchChild(process);
  }
  return {};
}

namespace {

// Takes over both handles of process and closes them before it returns.
ChildRun WatchChild(PROCESS_INFORMATION process) {
  ChildRun run;
  run.started = true;
  Watch watch{process.dwProcessId, &run, {}};
  DWORD start = GetTickCount();
  for (;;) {
    EnumWindows(LookAt, reinterpret_cast<LPARAM>(&watch));
    if (WaitForSingleObject(process.hProcess, 5) == WAIT_OBJECT_0) {
      run.ended = true;
      break;
    }
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it is
    // 0x20, or 32 ms.
    if (GetTickCount() - start > kTimeLimitMs) {
      // ended stays false on this road. Termination is only requested here, so the wait lets it
      // finish before the exit code, then 99, is read.
      TerminateProcess(process.hProcess, 99);
      WaitForSingleObject(process.hProcess, 5000);
      break;
    }
  }
  GetExitCodeProcess(process.hProcess, &run.exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return run;
}

}  // namespace

}  // namespace quorvane::testing
