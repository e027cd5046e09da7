// The state of one run of the program.
#pragma once

#include <string>
#include <vector>

#include "core/compiler_reading/compiler_reading.h"
#include "core/compiler_reading/project_file.h"
#include "core/declaration_run.h"
#include "core/declare_file/declare_file_calls.h"
#include "core/declare_file/declare_list_format.h"
#include "core/text/text_panel.h"
#include "core/default_reading/default_reading.h"
#include "core/workspace.h"

namespace quorvane {

// A module's own declare file and the list it is to hold.
struct ModuleList {
  std::string name;  // as its Module statement writes it
  std::string declare_file;
  std::string list;
  std::size_t warnings = 0;  // the run's warnings it holds as comment lines
  std::vector<Utf8Span> utf8;  // where it holds UTF-8 text
};

struct ProgramState {
  ProgramState(TextPanel& includes, TextPanel& declarations)
      : include_panel(includes), declaration_panel(declarations) {}

  Workspace workspace;             // MainFile, MainFileValid, the sources
  DefaultReading reading;          // the default reading's include list and what it met
  bool command_line_mode = false;  // started with at least one argument
  // --compiler-rules: every run reads the sources as today's compiler does
  // (core/compiler_reading/), with these settings; otherwise the default
  // reading.
  bool compiler_rules = false;
  CompilerReadingOptions compiler_reading;
  // --constant NAME=VALUE, in order, and --target NAME: what the command
  // line gives a run, a project's constants before them (see
  // TakeProjectMain). The environment the run looks at (PB_TOOL_...).
  std::vector<compiler_reading::GivenConstant> given_constants;
  std::string target;
  compiler_reading::Environment environment;
  // --check: a batch run compares each declare file with its list and
  // writes nothing. --quiet: the command-line tool prints no success line.
  bool check = false;
  bool quiet = false;
  // The file the batch run writes, decided once by the command line
  // (ReadCommandLine); empty when there is none. Written through these calls.
  std::string declare_file;
  DeclareFileCalls* declare_file_calls = &SystemDeclareFileCalls();
  TextPanel& include_panel;
  TextPanel& declaration_panel;

  // What the last declaration run gave besides the panels' lines.
  // Its warnings, in the order met: the include panel shows them below the
  // list, the terminal prints them.
  std::vector<RunWarning> warnings;
  // The list, formatted once: the declaration panel shows it (and the user
  // may then edit the panel), standard output and the declare file get it.
  std::string list;
  // The warnings it holds as comment lines (the compiler-rules reading's).
  std::size_t list_warnings = 0;
  // Where it holds UTF-8 text, for the panel (see ShownList).
  std::vector<Utf8Span> list_utf8;
  // Listed files that exist but could not be read (see UnreadSources).
  std::vector<std::string> unread_sources;
  // The main file is one of them: it may name the declare file with a
  // marker of its own, which the run could not see.
  bool main_file_unread = false;
  // The file a marker named, empty when none did.
  std::string marked_declare_file;
  // The lists of the modules with a declare file of their own, from the last
  // run (the compiler-rules reading), formatted once: a batch run writes
  // them into their files, any other road shows them below the program's
  // list.
  std::vector<ModuleList> module_lists;
  // Whether a run shows them and its list in the declaration panel at once.
  // A run from the command line leaves both to the road it takes: a batch
  // run shows no panel.
  bool show_module_lists = true;
};

}  // namespace quorvane
