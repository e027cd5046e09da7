// Entry of the command-line tool for Linux and macOS:
//   quorvane [OPTIONS] [--] MAIN [DECLAREFILE]   (options anywhere, see OptionTable)
// Exit code 0 when no error was reported, 1 when one was, 2 for a usage error.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/messages.h"
#include "app/project_main.h"
#include "app/terminal_main.h"

int main(int argc, char** argv) {
  using namespace quorvane;
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  // A pipe whose reader has gone (standard output into `| head`, a declare
  // file that is a pipe) would end the process with SIGPIPE, without a
  // word; ignored, the write fails with EPIPE and the run reports it.
  ::signal(SIGPIPE, SIG_IGN);
  // Memory runs out only on sources far beyond any project's (a line of
  // gigabytes, say): the run ends with the error, and a declare file that
  // was being written keeps its old bytes.
  try {
    TerminalFiles files;
    files.environment = SystemEnvironment;
    return RunTerminalProgram(arguments, std::getenv("PUREBASIC_HOME"), stdout, stderr, files);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(kErrorTitle.size()), kErrorTitle.data(),
                 static_cast<int>(kOutOfMemory.size()), kOutOfMemory.data());
    return 1;
  }
}
