#include "app/command_line.h"

#include "app/main_file.h"
#include "app/project_main.h"
#include "app/run_view.h"

namespace quorvane {

std::vector<std::string> SplitCommandLine(std::string_view text) {
  std::vector<std::string> items;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    if (text[i] == '"') {
      std::size_t close = text.find('"', i + 1);
      if (close == std::string_view::npos) close = text.size();
      items.emplace_back(text.substr(i + 1, close - i - 1));
      i = close + 1;  // the next item starts right behind the closing quote
    } else {
      std::size_t space = text.find(' ', i);
      if (space == std::string_view::npos) space = text.size();
      items.emplace_back(text.substr(i, space - i));
      i = space;
    }
  }
  return items;
}

void ReadCommandLine(ProgramState& state, Frontend& frontend,
                     const std::vector<std::string>& arguments) {
  if (arguments.empty()) return;
  Workspace& workspace = state.workspace;
  workspace.main_file = arguments[0];
  if (TakeProjectMain(state, frontend, true)) ValidateMainFile(state, frontend);
  // Whether the modules' lists go into their files or below the program's
  // list is known only once the road is (see RunProgram).
  state.show_module_lists = false;
  if (workspace.main_file_valid) RunDeclarations(state);
  // The one place that decides which file a batch run writes: argument 2,
  // even an empty one, wins over a marker the run met.
  state.declare_file = arguments.size() >= 2 ? arguments[1] : state.marked_declare_file;
  state.command_line_mode = true;
}

}  // namespace quorvane
