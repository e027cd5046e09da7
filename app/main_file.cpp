#include "app/main_file.h"

#include "app/messages.h"
#include "core/file.h"

namespace quorvane {

void ValidateMainFile(ProgramState& state, Frontend& frontend) {
  Workspace& workspace = state.workspace;
  if (workspace.files->SizeOf(workspace.main_file) >= 0) {
    frontend.ShowMainFile(workspace.main_file);
    workspace.main_file_valid = true;
  } else if (!workspace.main_file.empty()) {
    frontend.ShowError(kInvalidMainFile, workspace.main_file);
    workspace.main_file_valid = false;
  }
}

WriteOutcome WritePanelToFile(const TextPanel& panel, const std::string& path) {
  FileWriter writer;
  if (!writer.Create(path)) return WriteOutcome::kNotCreated;
  const std::string text = panel.Text();
  writer.Write(text.data(), text.size());
  return writer.Close() ? WriteOutcome::kWritten : WriteOutcome::kNotWritten;
}

bool SaveDeclareFile(ProgramState& state, Frontend& frontend, const std::string& path) {
  switch (WritePanelToFile(state.declaration_panel, path)) {
    case WriteOutcome::kWritten:
      return true;
    case WriteOutcome::kNotCreated:
      frontend.ShowError(kDeclareFileNotOpened, path);
      return false;
    case WriteOutcome::kNotWritten:
      frontend.ShowError(kDeclareFileNotWritten, path);
      return false;
  }
  return false;
}

}  // namespace quorvane
