#include "app/main_file.h"

#include "app/messages.h"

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

std::vector<ListForFile> ListsToWrite(const ProgramState& state) {
  std::vector<ListForFile> lists{{state.declare_file, state.list, state.list_warnings}};
  for (const ModuleList& module : state.module_lists)
    lists.push_back({module.declare_file, module.list, module.warnings});
  return lists;
}

bool SaveDeclareFile(Frontend& frontend, DeclareFileCalls& calls, const ListForFile& out) {
  switch (WriteDeclareFile(out.path, out.list, calls)) {
    case DeclareFileResult::kWritten:
    case DeclareFileResult::kUnchanged:
      return true;
    case DeclareFileResult::kNotOpened:
      frontend.ShowError(kDeclareFileNotOpened, out.path);
      return false;
    case DeclareFileResult::kNotWritten:
      frontend.ShowError(kDeclareFileNotWritten, out.path);
      return false;
    case DeclareFileResult::kNotAList:
      frontend.ShowError(kDeclareFileNotAList, out.path);
      return false;
  }
  return false;
}

}  // namespace quorvane
