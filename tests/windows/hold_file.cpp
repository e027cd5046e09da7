// A test's stand-in for a program that holds a file open without sharing it
// (a virus scanner, a backup, an editor saving it):
//   hold_file.exe PATH EVENT
// opens PATH with share mode 0, sets the named event EVENT once it holds the
// file, and then waits until it is ended. Exit code 2 when the file could
// not be opened.
#include <windows.h>
#include <shellapi.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments || count != 3) return 1;
  HANDLE file = CreateFileW(arguments[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, arguments[2]);
  if (!ready) return 3;
  SetEvent(ready);
  Sleep(INFINITE);
  return 0;
}
