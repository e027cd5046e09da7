// The command-line tool's stand-in for the window and its message boxes.
#pragma once

#include <cstdio>

#include "app/program_state.h"
#include "core/text_panel.h"

namespace quorvane {

// Message boxes become lines on standard error ("Fehler: " and the text);
// the interactive road prints the declaration list's text form; warnings of
// unreadable files go to standard error, one line each.
class TerminalFrontend : public Frontend {
 public:
  TerminalFrontend(const ProgramState& state, const MemoryTextPanel& include_panel,
                   const MemoryTextPanel& declaration_panel, std::FILE* out, std::FILE* err);

  void ShowError(std::string_view message, std::string_view path) override;
  void ShowMainFile(const std::string& path) override;
  void ShowNotice() override;
  void RunInteractive() override;

  bool reported_error() const { return reported_error_; }
  // False when standard output could not take the list.
  bool output_ok() const { return output_ok_; }

 private:
  void ReportUnreadableFiles();

  const ProgramState& state_;
  const MemoryTextPanel& include_panel_;
  const MemoryTextPanel& declaration_panel_;
  std::FILE* out_;
  std::FILE* err_;
  bool reported_error_ = false;
  bool output_ok_ = true;
  std::size_t warnings_reported_ = 0;  // include panel lines already printed
};

}  // namespace quorvane
