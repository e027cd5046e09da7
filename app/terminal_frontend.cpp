#include "app/terminal_frontend.h"

#include <algorithm>
#include <string>

#include "app/messages.h"
#include "app/options.h"
#include "app/run_view.h"
#include "app/version_line.h"

namespace quorvane {

namespace {

void PutLine(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
}

constexpr std::size_t kUsageWidth = 80;
constexpr std::size_t kHelpColumn = 22;

// Appends words to text, a line at most kUsageWidth wide, each further line
// indented to kHelpColumn.
void AppendWrapped(std::string_view words, std::size_t column, std::string* text) {
  while (!words.empty()) {
    std::size_t take = words.size();
    if (column + take > kUsageWidth) {
      const std::size_t space = words.rfind(' ', kUsageWidth - column);
      take = space == std::string_view::npos || space == 0 ? words.find(' ') : space;
      if (take == std::string_view::npos) take = words.size();
    }
    text->append(words.substr(0, take));
    words.remove_prefix(take);
    while (!words.empty() && words.front() == ' ') words.remove_prefix(1);
    if (!words.empty()) {
      *text += '\n';
      text->append(kHelpColumn, ' ');
      column = kHelpColumn;
    }
  }
}

}  // namespace

std::string UsageText() {
  const OptionReader reader;
  std::string text =
      "Aufruf: quorvane [OPTIONEN] [--] HAUPTDATEI [DEKLARATIONSDATEI]\n"
      "\n"
      "Folgt den IncludeFile-Zeilen der HAUPTDATEI und erzeugt für jede Procedure-Zeile\n"
      "eine Declare-Zeile, nach Dateien gruppiert.\n"
      "\n"
      "Ist eine DEKLARATIONSDATEI angegeben oder hinter einer IncludeFile-Zeile mit\n"
      "%DECLAREFILE markiert, wird die Liste in diese Datei geschrieben; sonst geht sie\n"
      "auf die Standardausgabe (Zeilen durch CR LF getrennt). Optionen dürfen vor,\n"
      "zwischen und hinter den Dateien stehen; nach -- ist jedes Argument eine Datei.\n"
      "\n";
  for (const OptionRow& row : OptionTable()) {
    if (!Offers(reader, row)) continue;
    std::string spelling = "  " + UsageSpelling(reader, row);
    spelling.resize(std::max(spelling.size() + 2, kHelpColumn), ' ');
    text += spelling;
    AppendWrapped(row.help, spelling.size(), &text);
    text += '\n';
  }
  text += "\nExit-Code: 0 ohne Fehler, 1 nach einem Fehler, 2 bei falschem Aufruf.\n";
  return text;
}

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

void TerminalFrontend::ShowUsage() { std::fputs(UsageText().c_str(), out_); }

void TerminalFrontend::ShowVersion() {
  PutLine(out_, VersionLine());
}

void TerminalFrontend::ShowNotice(Notice notice) {
  ReportWarnings();
  if (state_.quiet) return;
  switch (notice) {
    case Notice::kWritten:
      PutLine(out_, kDeclarationsWritten);
      break;
    case Notice::kUnchanged:
      PutLine(out_, kDeclarationsUnchanged);
      break;
    case Notice::kCurrent:
      PutLine(out_, kDeclarationsCurrent);
      break;
  }
  std::fflush(out_);
}

// The error names the file; the diff below it shows what a run would write.
void TerminalFrontend::ShowStaleFile(std::string_view path, std::string_view diff) {
  ShowError(kDeclareFileStale, path);
  std::fwrite(diff.data(), 1, diff.size(), err_);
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
