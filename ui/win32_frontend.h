// The Windows program's face: the main window's path field, the "Fehler"
// boxes, the notice window and the window's event loop.
#pragma once

#include "app/frontend.h"
#include "app/program_state.h"
#include "ui/rich_edit_panel.h"

namespace quorvane::ui {

class Win32Frontend : public Frontend {
 public:
  Win32Frontend(ProgramState& state, const RichEditPanel& include_panel,
                const RichEditPanel& declaration_panel)
      : state_(state), include_panel_(include_panel), declaration_panel_(declaration_panel) {}

  void ShowError(std::string_view message, std::string_view path) override;
  void ShowMainFile(const std::string& path) override;
  void ShowNotice(Notice notice) override;
  void RunInteractive() override;
  void ShowUsage() override;
  void ShowVersion() override;

 private:
  ProgramState& state_;
  const RichEditPanel& include_panel_;
  const RichEditPanel& declaration_panel_;
};

}  // namespace quorvane::ui
