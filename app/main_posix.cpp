// Entry of the command-line tool for Linux and macOS:
//   quorvane [--compiler-rules] [--pb-home DIR] [MAIN [DECLAREFILE]]
// Exit code 0 when no error was reported, 1 when one was, 2 for a usage error.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/terminal_main.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return quorvane::RunTerminalProgram(arguments, std::getenv("PUREBASIC_HOME"), stdout, stderr);
}
