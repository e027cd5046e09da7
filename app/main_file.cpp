/*
 * Checks the main file, gathers the lists with the files they belong to, and brings one declare
 * file at a time up to date or merely probes it. Failures go to the frontend as messages, and the
 * caller gets a short result to act on.
 */
#include "app/main_file.h"

#include "app/messages.h"
#include "core/declare_file/list_diff.h"

namespace quorvane {

void ValidateMainFile(ProgramState& state, Frontend& frontend) {
  Workspace& workspace = state.workspace;
  // A size of 0 is valid, so an empty source file passes.
  if (workspace.files->SizeOf(workspace.main_file) >= 0) {
    frontend.ShowMainFile(workspace.main_file);
    workspace.main_file_valid = true;
  } else if (!workspace.main_file.empty()) {
    frontend.ShowError(kInvalidMainFile, workspace.main_file);
    workspace.main_file_valid = false;
  }
}

std::vector<ListForFile> ListsToWrite(const ProgramState& state) {
  // The program's list must come first, as WarningsNoticeLine takes its total from there. The
  // entries only view their lists, so the state must outlive them unchanged.
  std::vector<ListForFile> lists{{state.declare_file, state.list, state.list_warnings}};
  for (const ModuleList& module : state.module_lists)
    lists.push_back({module.declare_file, module.list, module.warnings});
  return lists;
}

Settled SettleDeclareFile(Frontend& frontend, DeclareFileCalls& calls, const ListForFile& out,
                          bool check) {
  std::string now;
  const DeclareFileResult result = check ? ProbeDeclareFile(out.path, out.list, &now, calls)
                                         : WriteDeclareFile(out.path, out.list, calls);
  switch (result) {
    case DeclareFileResult::kWritten:
      // From a probe, this result means that a write would change the file, so a check counts it
      // as failed.
      if (!check) return Settled::kWritten;
      frontend.ShowStaleFile(out.path, UnifiedDiff(now, out.list, out.path, out.path));
      return Settled::kFailed;
    case DeclareFileResult::kUnchanged:
      return Settled::kUnchanged;
    case DeclareFileResult::kNotOpened:
      frontend.ShowError(kDeclareFileNotOpened, out.path);
      return Settled::kFailed;
    case DeclareFileResult::kNotWritten:
      frontend.ShowError(kDeclareFileNotWritten, out.path);
      return Settled::kFailed;
    case DeclareFileResult::kNotAList:
      frontend.ShowError(kDeclareFileNotAList, out.path);
      return Settled::kFailed;
  }
  // A result that no case names counts as a failure.
  return Settled::kFailed;
}

}  // namespace quorvane
