// What a declaration run reads and changes: the main file, the declare file
// that a marker may name, the include list and the two panels.
#pragma once

#include <string>

#include "core/include_list.h"
#include "core/text_panel.h"

namespace quorvane {

struct Workspace {
  Workspace(TextPanel& includes, TextPanel& declarations)
      : include_panel(includes), declaration_panel(declarations) {}

  std::string main_file;
  bool main_file_valid = false;
  std::string declare_file;
  IncludeList include_list;
  TextPanel& include_panel;
  TextPanel& declaration_panel;
};

}  // namespace quorvane
