// Entry of the command-line tool for Linux and macOS:
//   quorvane [--compiler-rules] [--pb-home DIR] [MAIN [DECLAREFILE]]
// Exit code 0 when no error was reported, 1 when one was, 2 for a usage error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app/messages.h"
#include "app/startup.h"
#include "app/terminal_frontend.h"

namespace {

constexpr const char kUsage[] =
    "Aufruf: quorvane [--compiler-rules] [--pb-home VERZ] [HAUPTDATEI [DEKLARATIONSDATEI]]\n"
    "\n"
    "Folgt den IncludeFile-Zeilen der HAUPTDATEI und erzeugt für jede Procedure-Zeile\n"
    "eine Declare-Zeile, nach Dateien gruppiert.\n"
    "\n"
    "Ist eine DEKLARATIONSDATEI angegeben oder hinter einer IncludeFile-Zeile mit\n"
    "%DECLAREFILE markiert, wird die Liste in diese Datei geschrieben; sonst geht sie\n"
    "auf die Standardausgabe (Zeilen durch CR LF getrennt).\n"
    "\n"
    "  --compiler-rules  die Quellen lesen, wie der Compiler sie liest: XIncludeFile,\n"
    "                    IncludePath, Module-Blöcke, CompilerIf-Zweige (siehe README)\n"
    "  --pb-home VERZ    das PureBasic-Verzeichnis (#PB_Compiler_Home); sonst PUREBASIC_HOME\n"
    "  --help            diese Hilfe anzeigen\n"
    "  --version         die Version anzeigen\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace quorvane;
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (arguments.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (arguments.size() == 1 && arguments[0] == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    std::printf("Quorvane %.*s\n", static_cast<int>(kVersion.size()), kVersion.data());
    return 0;
  }

  MemoryTextPanel include_panel;
  MemoryTextPanel declaration_panel;
  ProgramState state(include_panel, declaration_panel);
  TerminalFrontend frontend(state, declaration_panel, stdout, stderr);
  if (!TakeProgramOptions(state, frontend, &arguments, std::getenv("PUREBASIC_HOME"))) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (arguments.empty()) {  // options, but no file
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Memory runs out only on sources far beyond any project's (a line of
  // gigabytes, say): the run ends with the error, and a declare file that
  // was being written keeps its old bytes.
  try {
    RunProgram(state, frontend, arguments);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(kErrorTitle.size()), kErrorTitle.data(),
                 static_cast<int>(kOutOfMemory.size()), kOutOfMemory.data());
    return 1;
  }
  return frontend.reported_error() ? 1 : 0;
}
