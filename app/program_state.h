// The state of one run of the program.
#pragma once

#include <vector>

#include "core/compiler_reading/compiler_reading.h"
#include "core/declaration_run.h"
#include "core/text_panel.h"
#include "core/workspace.h"

namespace quorvane {

struct ProgramState {
  ProgramState(TextPanel& includes, TextPanel& declarations)
      : include_panel(includes), declaration_panel(declarations) {}

  Workspace workspace;             // MainFile, DeclareFile, MainFileValid and the list
  bool command_line_mode = false;  // started with at least one argument
  // --compiler-rules: every run reads the sources as today's compiler does
  // (core/compiler_reading/), with these settings; otherwise the default
  // reading.
  bool compiler_rules = false;
  CompilerReadingOptions compiler_reading;
  TextPanel& include_panel;
  TextPanel& declaration_panel;
  // The last declaration run's warnings, in the order met: the include
  // panel shows them below the list, the terminal prints them.
  std::vector<RunWarning> warnings;
  // The lists of the modules with a declare file of their own, from the last
  // run (the compiler-rules reading): a batch run writes them into their
  // files, any other road shows them below the program's list.
  std::vector<ModuleDeclarations> module_lists;
  // Whether a run shows them in the declaration panel at once. A run from
  // the command line leaves them to the road it takes.
  bool show_module_lists = true;
};

}  // namespace quorvane
