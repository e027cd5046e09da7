// The floor for the batch run's time: opens and reads every file a list
// names (one Windows path a line), as the program opens its sources, and
// does nothing with the bytes. Exits 1 when a file could not be read.
//
//   bare_read.exe LIST
#include <windows.h>

#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ifstream list(argv[1], std::ios::binary);
  static char buffer[64 * 1024];
  int failures = 0;
  for (std::string path; std::getline(list, path);) {
    if (!path.empty() && path.back() == '\r') path.pop_back();
    if (path.empty()) continue;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      ++failures;
      continue;
    }
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    }
    CloseHandle(file);
  }
  return failures == 0 ? 0 : 1;
}
