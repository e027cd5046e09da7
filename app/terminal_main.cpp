#include "app/terminal_main.h"

#include "app/messages.h"
#include "app/startup.h"
#include "app/terminal_frontend.h"

namespace quorvane {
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

int RunTerminalProgram(const std::vector<std::string>& given, const char* environment_home,
                       std::FILE* out, std::FILE* err, const TerminalFiles& files) {
  std::vector<std::string> arguments = given;
  if (arguments.empty()) {
    std::fputs(kUsage, err);
    return 2;
  }
  if (arguments.size() == 1 && arguments[0] == "--help") {
    std::fputs(kUsage, out);
    return 0;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    std::fprintf(out, "Quorvane %.*s\n", static_cast<int>(kVersion.size()), kVersion.data());
    return 0;
  }

  NoPanel include_panel;
  NoPanel declaration_panel;
  ProgramState state(include_panel, declaration_panel);
  state.workspace.files = files.sources;
  state.declare_file_calls = files.declare_file;
  TerminalFrontend frontend(state, out, err);
  if (!TakeProgramOptions(state, frontend, &arguments, environment_home)) {
    std::fputs(kUsage, err);
    return 2;
  }
  if (arguments.empty()) {  // options, but no file
    std::fputs(kUsage, err);
    return 2;
  }
  RunProgram(state, frontend, arguments);
  return frontend.reported_error() ? 1 : 0;
}

}  // namespace quorvane
