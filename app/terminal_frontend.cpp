#include "app/terminal_frontend.h"

#include <algorithm>

#include "app/messages.h"

namespace quorvane {
namespace {

void PutLine(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
}

}  // namespace

TerminalFrontend::TerminalFrontend(const ProgramState& state,
                                   const MemoryTextPanel& include_panel,
                                   const MemoryTextPanel& declaration_panel, std::FILE* out,
                                   std::FILE* err)
    : state_(state),
      include_panel_(include_panel),
      declaration_panel_(declaration_panel),
      out_(out),
      err_(err) {}

void TerminalFrontend::ShowError(std::string_view message, std::string_view path) {
  ReportUnreadableFiles();  // they came up during the run, before this error
  std::string line(kErrorTitle);
  line += ": ";
  line += ErrorText(message, path);
  PutLine(err_, line);
  reported_error_ = true;
}

void TerminalFrontend::ShowMainFile(const std::string&) {}

// After a run the include panel holds the listed paths, then one warning for
// each file that could not be read. Each is printed once.
void TerminalFrontend::ReportUnreadableFiles() {
  std::size_t first = std::max(state_.workspace.include_list.size(), warnings_reported_);
  for (std::size_t i = first; i < include_panel_.LineCount(); ++i) PutLine(err_, include_panel_.Line(i));
  warnings_reported_ = std::max(first, include_panel_.LineCount());
}

void TerminalFrontend::ShowNotice() {
  ReportUnreadableFiles();
  PutLine(out_, kDeclarationsWritten);
  output_ok_ = std::fflush(out_) == 0 && !std::ferror(out_);
}

void TerminalFrontend::RunInteractive() {
  ReportUnreadableFiles();
  const std::string& text = declaration_panel_.TextRef();
  std::fwrite(text.data(), 1, text.size(), out_);
  output_ok_ = std::fflush(out_) == 0 && !std::ferror(out_);
}

}  // namespace quorvane
