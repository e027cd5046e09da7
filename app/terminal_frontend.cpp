#include "app/terminal_frontend.h"

#include <string>

#include "app/messages.h"
#include "app/run_view.h"

namespace quorvane {

const char kUsage[] =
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

namespace {

void PutLine(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
}

}  // namespace

TerminalFrontend::TerminalFrontend(const ProgramState& state, std::FILE* out, std::FILE* err)
    : state_(state), out_(out), err_(err) {}

void TerminalFrontend::ShowError(std::string_view message, std::string_view path) {
  ReportWarnings();  // they came up during the run, before this error
  std::string line(kErrorTitle);
  line += ": ";
  line += ErrorText(message, path);
  PutLine(err_, line);
  reported_error_ = true;
}

void TerminalFrontend::ShowMainFile(const std::string&) {}

// Each warning of the run is printed once, before whatever comes after it.
// Standard error is unbuffered: the lines go out in one write, not two
// writes a line (a large project has thousands of them).
void TerminalFrontend::ReportWarnings() {
  std::string lines;
  for (; warnings_reported_ < state_.warnings.size(); ++warnings_reported_) {
    lines += WarningText(state_.warnings[warnings_reported_]);
    lines += '\n';
  }
  if (!lines.empty()) std::fwrite(lines.data(), 1, lines.size(), err_);
}

void TerminalFrontend::ShowUsage() { std::fputs(kUsage, out_); }

void TerminalFrontend::ShowVersion() {
  std::fprintf(out_, "Quorvane %.*s\n", static_cast<int>(kVersion.size()), kVersion.data());
}

void TerminalFrontend::ShowNotice() {
  ReportWarnings();
  PutLine(out_, kDeclarationsWritten);
  std::fflush(out_);
}

// Standard output stands in for the declare file here, so a list that does
// not get there completely is reported like a declare file that could not
// be written. A main file that exists but could not be read may name its
// declare file by a marker of its own: its empty list on standard output
// would pass for a run that did what the user set it up to do, so that is
// the error it is on the batch run's road.
void TerminalFrontend::RunInteractive() {
  if (state_.main_file_unread) {
    ShowError(kSourceNotRead, SeveralPaths(state_.unread_sources));
    return;
  }
  ReportWarnings();
  const std::string& text = state_.list;
  std::fwrite(text.data(), 1, text.size(), out_);
  if (std::fflush(out_) != 0 || std::ferror(out_))
    ShowError(kDeclareFileNotWritten, "Standardausgabe");
}

}  // namespace quorvane
