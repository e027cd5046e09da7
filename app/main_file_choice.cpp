#include "app/main_file_choice.h"

#include "app/main_file.h"
#include "app/project_main.h"

namespace quorvane {

void TakeMainFileChoice(ProgramState& state, Frontend& frontend, const std::string& chosen,
                        std::string_view shown_last) {
  std::string& main_file = state.workspace.main_file;
  if (chosen.empty()) {
    main_file = shown_last;
  } else {
    main_file = chosen;
    frontend.ShowMainFile(main_file);
  }
  // A project file chosen is read as its project's main file, which the
  // window then shows.
  if (TakeProjectMain(state, frontend, false)) ValidateMainFile(state, frontend);
}

}  // namespace quorvane
