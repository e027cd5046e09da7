/*
 * Starts a program and plays its user by polling: RunChild passes over the top-level windows,
 * waiting up to 5 ms between passes, and LookAt picks out those of the child process and records
 * what they show in the ChildRun. The Watch handed through the callback's LPARAM carries the
 * process id, the result and the windows already dealt with from one pass to the next. Boxes are
 * confirmed and the main window is closed by posted messages, so the loop keeps watching until the
 * child ends or the time limit kills it.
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
  // The extra character is for the terminating null, which WM_GETTEXT counts in its buffer size: a
  // title of 6 characters gets room for 7, and got = 6 then trims the null off.
  std::string text(length + 1, '\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, 5000, &got))
    return "<no answer>";
  text.resize(got);
  return text;
}

namespace {

constexpr DWORD kTimeLimitMs = 30000;

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

BOOL CALLBACK CountIcons(HWND child, LPARAM count) {
  // Wine keeps a hidden icon control in boxes without an icon.
  if (ClassOf(child) == "Static" && IsWindowVisible(child) &&
      (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
    ++*reinterpret_cast<int*>(count);
  return TRUE;
}

struct Watch {
  DWORD process_id;
  ChildRun* run;
  std::set<HWND> handled;
};

BOOL CALLBACK LookAt(HWND window, LPARAM context) {
  Watch& watch = *reinterpret_cast<Watch*>(context);
  DWORD owner_process = 0;
  GetWindowThreadProcessId(window, &owner_process);
  // A window that is still hidden is not put in handled, so later passes look at it again and
  // catch it once it is shown.
  if (owner_process != watch.process_id || watch.handled.count(window)) return TRUE;
  std::string class_name = ClassOf(window);
  ChildRun& run = *watch.run;
  if (class_name == "#32770" && RemoteText(window) == "Fehler") {
    char text[4096] = {};
    GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
    run.error_boxes.push_back(text);
    if (GetWindow(window, GW_OWNER)) run.boxes_had_owner = true;
    for (int other : {IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO})
      if (GetDlgItem(window, other)) run.boxes_ok_only = false;
    if (!GetDlgItem(window, IDOK)) run.boxes_ok_only = false;
    int icons = 0;
    EnumChildWindows(window, CountIcons, reinterpret_cast<LPARAM>(&icons));
    if (icons == 0) run.boxes_had_icon = false;
    // Posted: a sent click would wait for the box's own loop to finish.
    PostMessageA(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
    // The box may still stand on the next pass, before the posted click takes effect; without this
    // entry it would be recorded twice.
    watch.handled.insert(window);
  } else if (class_name == "QuorvaneNoticeWindow" && IsWindowVisible(window)) {
    ++run.notices;
    run.notice_title = RemoteText(window);
    run.notice_text = RemoteText(GetDlgItem(window, 0));
    watch.handled.insert(window);
  } else if (class_name == "QuorvaneMainWindow" && IsWindowVisible(window)) {
    run.window_shown = true;
    run.path_field = RemoteText(GetDlgItem(window, 2));
    run.include_panel = RemoteText(GetDlgItem(window, 5));
    run.declaration_panel = RemoteText(GetDlgItem(window, 7));
    // Closing comes last, since the controls must still exist while their texts are read.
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

ChildRun RunChild(const std::string& command_line, const std::string& directory) {
  ChildRun run;
  PROCESS_INFORMATION process = {};
  if (!StartProcess(command_line, directory.c_str(), &process)) return run;
  run.started = true;
  Watch watch{process.dwProcessId, &run, {}};
  DWORD start = GetTickCount();
  for (;;) {
    EnumWindows(LookAt, reinterpret_cast<LPARAM>(&watch));
    if (WaitForSingleObject(process.hProcess, 5) == WAIT_OBJECT_0) {
      run.ended = true;
      break;
    }
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 it
    // gives 0x200, 512 ms.
    if (GetTickCount() - start > kTimeLimitMs) {
      TerminateProcess(process.hProcess, 99);
      // TerminateProcess can return before the process is gone, so this wait comes before the exit
      // code is read; ended stays false.
      WaitForSingleObject(process.hProcess, 5000);
      break;
    }
  }
  GetExitCodeProcess(process.hProcess, &run.exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return run;
}

}  // namespace quorvane::testing
