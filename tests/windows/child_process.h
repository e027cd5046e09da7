// Starting quorvane.exe the way the PureBasic IDE does, and playing the
// user while it runs: confirming its boxes, closing its window.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace quorvane::testing {

// What one run of quorvane.exe showed.
struct ChildRun {
  bool started = false;
  bool ended = false;                    // within the time allowed
  DWORD exit_code = 259;                 // STILL_ACTIVE
  std::vector<std::string> error_boxes;  // texts of the "Fehler" boxes, in order
  bool boxes_had_owner = false;
  bool boxes_ok_only = true;   // an OK button and no other
  bool boxes_had_icon = true;  // a picture beside the text
  int notices = 0;
  std::string notice_title, notice_text;
  std::string notice_second_line;  // empty when the notice has none
  bool window_shown = false;                                 // the main window became visible
  std::string path_field, include_panel, declaration_panel;  // as shown then
  // The same read as wide text, in UTF-8: what the code page cannot hold.
  std::vector<std::string> error_boxes_utf8;
  std::string path_field_utf8, include_panel_utf8, declaration_panel_utf8;
  // Every "Fehler" box was the foreground window, above all others (on
  // Windows; Wine makes no box topmost).
  bool boxes_in_front = true;
  // The texts of the boxes that answer --help and --version ("Quorvane").
  std::vector<std::string> information_boxes;
};

// UTF-16 and UTF-8, for names outside the ANSI code page.
std::string Utf8(std::wstring_view text);
std::wstring Wide(std::string_view utf8);

// The text of another process's window or control (WM_GETTEXT, which
// crosses processes where GetWindowTextA does not); "<no answer>" when it
// does not answer within 5 s.
std::string RemoteText(HWND window);
// The same read as wide text, in UTF-8.
std::string RemoteTextUtf8(HWND window);

// The directory of the running test program, with a trailing backslash;
// quorvane.exe is built beside it.
std::string ProgramDirectory();

// Starts a command line (the program's path first) in directory, or in the
// current one when directory is null; false when the system refuses.
bool StartProcess(const std::string& command_line, const char* directory,
                  PROCESS_INFORMATION* process);

// Runs command_line (the whole text, program path included) with
// CreateProcessA in directory, answers every "Fehler" box with OK, reads
// the notice window, reads and then closes the main window once it shows.
ChildRun RunChild(const std::string& command_line, const std::string& directory);
// The same started with CreateProcessW, for names outside the code page.
ChildRun RunChild(const std::wstring& command_line, const std::wstring& directory);

}  // namespace quorvane::testing
