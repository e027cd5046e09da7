// Entry of the command-line tool for Linux and macOS:
//   quorvane [--compiler-rules] [--pb-home DIR] [MAIN [DECLAREFILE]]
// Exit code 0 when no error was reported, 1 when one was, 2 for a usage error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/messages.h"
#include "app/startup.h"
#include "app/terminal_frontend.h"

int main(int argc, char** argv) {
  using namespace quorvane;
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (arguments.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  MemoryTextPanel include_panel;
  MemoryTextPanel declaration_panel;
  ProgramState state(include_panel, declaration_panel);
  TerminalFrontend frontend(state, declaration_panel, stdout, stderr);
  switch (TakeProgramOptions(state, frontend, &arguments, std::getenv("PUREBASIC_HOME"))) {
    case OptionsOutcome::kAnswered:
      return 0;
    case OptionsOutcome::kUsageError:
      std::fputs(kUsage, stderr);
      return 2;
    case OptionsOutcome::kRun:
      break;
  }
  if (arguments.empty()) {  // options, but no file
    std::fputs(kUsage, stderr);
    return 2;
  }
  RunProgram(state, frontend, arguments);
  return frontend.reported_error() ? 1 : 0;
}
