// The command-line tool's stand-in for the window and its message boxes.
#pragma once

#include <cstdio>
#include <string>

#include "app/frontend.h"
#include "app/program_state.h"
#include "core/text/text_panel.h"

namespace quorvane {

// The usage text, for --help and after a usage error: the options as
// OptionTable states them.
std::string UsageText();

// Message boxes become lines on standard error ("Fehler: " and the text);
// the interactive road prints the run's list; the run's warnings go to
// standard error, one line each.
class TerminalFrontend : public Frontend {
 public:
  TerminalFrontend(const ProgramState& state, std::FILE* out, std::FILE* err);

  void ShowError(std::string_view message, std::string_view path) override;
  void ShowMainFile(const std::string& path) override;
  void ShowNotice(Notice notice) override;
  void ShowStaleFile(std::string_view path, std::string_view diff) override;
  void RunInteractive() override;
  void ShowUsage() override;
  void ShowVersion() override;

  bool reported_error() const { return reported_error_; }

 private:
  void ReportWarnings();

  const ProgramState& state_;
  std::FILE* out_;
  std::FILE* err_;
  bool reported_error_ = false;
  std::size_t warnings_reported_ = 0;  // of the state's warnings
};

// The terminal has no panels: what the window shows in them comes out of
// the state instead (the list, the warnings), so a panel here keeps nothing,
// and the list is held once.
class NoPanel : public TextPanel {
 public:
  void Clear() override {}
  void AppendLine(std::string_view) override {}
  std::string Text() const override { return {}; }
  void AppendLines(std::string) override {}
  void ShowText(std::string_view) override {}
};

}  // namespace quorvane
