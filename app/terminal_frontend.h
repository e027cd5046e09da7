// The command-line tool's stand-in for the window and its message boxes.
#pragma once

#include <cstdio>

#include "app/frontend.h"
#include "app/program_state.h"
#include "core/text_panel.h"

namespace quorvane {

// The usage text, for --help and after a usage error.
extern const char kUsage[];

// Message boxes become lines on standard error ("Fehler: " and the text);
// the interactive road prints the declaration list's text form; the run's
// warnings go to standard error, one line each.
class TerminalFrontend : public Frontend {
 public:
  TerminalFrontend(const ProgramState& state, const MemoryTextPanel& declaration_panel,
                   std::FILE* out, std::FILE* err);

  void ShowError(std::string_view message, std::string_view path) override;
  void ShowMainFile(const std::string& path) override;
  void ShowNotice() override;
  void RunInteractive() override;
  void ShowUsage() override;
  void ShowVersion() override;

  bool reported_error() const { return reported_error_; }

 private:
  void ReportWarnings();

  const ProgramState& state_;
  const MemoryTextPanel& declaration_panel_;
  std::FILE* out_;
  std::FILE* err_;
  bool reported_error_ = false;
  std::size_t warnings_reported_ = 0;  // of the state's warnings
};

}  // namespace quorvane
