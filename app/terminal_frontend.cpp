#include "app/terminal_frontend.h"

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
  std::string line(kErrorTitle);
  line += ": ";
  line += ErrorText(message, path);
  PutLine(err_, line);
  reported_error_ = true;
}

void TerminalFrontend::ShowMainFile(const std::string&) {}

// After a run the include panel holds the listed paths, then one warning for
// each file that could not be read.
void TerminalFrontend::ReportUnreadableFiles() {
  for (std::size_t i = state_.workspace.include_list.size(); i < include_panel_.LineCount(); ++i)
    PutLine(err_, include_panel_.Line(i));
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
