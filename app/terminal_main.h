// The command-line tool's whole course, from its arguments to its exit code:
// for main(), and for tests that run it in-process over file layers of
// their own.
#pragma once

#include "core/compiler_reading/project_file.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/declare_file/declare_file_calls.h"
#include "core/files/file_system.h"

namespace quorvane {

struct TerminalFiles {
  FileSystem* sources = &DiskFileSystem();
  DeclareFileCalls* declare_file = &SystemDeclareFileCalls();
  // The environment's variables the IDE sets (PB_TOOL_Project, ...); none
  // when empty.
  compiler_reading::Environment environment = {};
};

// Runs the tool on arguments (without the program's path) with
// PUREBASIC_HOME's value (null when unset), and returns its exit code: 0
// when no error was reported (for --check: every declare file holds its
// list), 1 when one was, 2 for a usage error (an unknown option, one
// without its value, no file, a third plain argument, a check with no
// declare file).
int RunTerminalProgram(const std::vector<std::string>& arguments, const char* environment_home,
                       std::FILE* out, std::FILE* err, const TerminalFiles& files = {});

}  // namespace quorvane
