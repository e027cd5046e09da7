// A run of the compiler-rules reading on a project: the main file and the
// constants its target gives, as the IDE compiles it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/compiler_reading/given_constant.h"
#include "core/compiler_reading/project_file.h"
#include "core/files/file_system.h"

namespace quorvane::compiler_reading {

struct ProjectRun {
  std::string project;    // the project file, as given
  std::string main_file;  // the target's input file, taken from the project's directory
  std::vector<GivenConstant> constants;  // the target's enabled constants, in order
  std::vector<std::string> files;        // the files section's, from the project's directory
};

// A name a project file has: it ends with ".pbp" in any letter case.
bool IsProjectFile(std::string_view path);

// Reads the project at path and its target (the default one when target is
// empty). A project that cannot be read or does not parse, has no such
// target, or whose target's input file does not exist, is a problem.
bool ReadProjectRun(FileSystem& files, const std::string& path, std::string_view target,
                    const Environment& environment, ProjectRun* run, ProjectProblem* problem);

// Whether file (a full path) is the project's main file or one of its
// files, the names compared as the walk compares them.
bool BelongsToProject(const ProjectRun& run, std::string_view file, bool case_blind);

// The PureBasic directory of a compiler's full path (PB_TOOL_Compiler): the
// compiler lies in <home>/Compilers/, so the home is the parent of its
// directory, with a final separator; empty when there is none.
std::string HomeOfCompiler(std::string_view compiler);

}  // namespace quorvane::compiler_reading
