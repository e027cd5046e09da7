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

DeclareFileResult WritePanelToFile(const TextPanel& panel, const std::string& path) {
  std::string scratch;
  return WriteDeclareFile(path, panel.TextView(&scratch));
}

bool SaveDeclareFile(ProgramState& state, Frontend& frontend, const std::string& path) {
  std::string scratch;
  return SaveListToFile(frontend, state.declaration_panel.TextView(&scratch), path);
}

bool SaveListToFile(Frontend& frontend, std::string_view text, const std::string& path) {
  switch (WriteDeclareFile(path, text)) {
    case DeclareFileResult::kWritten:
    case DeclareFileResult::kUnchanged:
      return true;
    case DeclareFileResult::kNotOpened:
      frontend.ShowError(kDeclareFileNotOpened, path);
      return false;
    case DeclareFileResult::kNotWritten:
      frontend.ShowError(kDeclareFileNotWritten, path);
      return false;
    case DeclareFileResult::kNotAList:
      frontend.ShowError(kDeclareFileNotAList, path);
      return false;
  }
  return false;
}

}  // namespace quorvane
