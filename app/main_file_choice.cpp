/*
 * Settles the main file's name from the choice, then leaves the verdict to ValidateMainFile, which
 * also shows a restored path if it is valid.
 */
#include "app/main_file_choice.h"

#include "app/main_file.h"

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
  ValidateMainFile(state, frontend);
}

}  // namespace quorvane
