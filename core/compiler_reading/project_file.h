// A PureBasic IDE project (.pbp): which file a target compiles and with
// which constants, and which files belong to the project.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/compiler_reading/given_constant.h"

namespace quorvane::compiler_reading {

struct ProjectTarget {
  std::string name;
  bool is_default = false;
  std::string input_file;  // as written, relative to the project's directory
  // Its enabled <constant value="#NAME=value"/> entries, as written.
  std::vector<std::string> constants;
  std::size_t line = 0;
};

struct Project {
  std::vector<std::string> files;  // the files section's names, as written
  std::vector<ProjectTarget> targets;
};

struct ProjectProblem {
  enum Kind {
    kNone,
    kNotXml,         // the text is no well-formed XML (what, line)
    kNotAProject,    // its root is no <project>
    kNoTarget,       // no target, or none marked default and none asked for
    kTargetMissing,  // the target asked for is not there (what: its name)
    kNoInputFile,    // the target names no input file (what: its name)
    kUnreadable,     // the project file cannot be read (what: its path)
    kInputMissing,   // the target's input file does not exist (what: its path)
    kBadConstant,    // a target's constant has no name or no '=' (what: it, as written)
  } kind = kNone;
  std::size_t line = 0;
  std::string what;
};

// Reads a project file's text.
bool ReadProject(std::string_view text, Project* project, ProjectProblem* problem);

// The target named (the default one when name is empty); it must name an
// input file.
const ProjectTarget* PickTarget(const Project& project, std::string_view name,
                                ProjectProblem* problem);

// A target's constant as the IDE hands it to the compiler: the '#' left
// out, double quotes around the value stripped, $NAME replaced by the
// environment variable NAME where it is set.
using Environment = std::function<bool(std::string_view name, std::string* value)>;
bool ProjectConstant(std::string_view written, const Environment& environment,
                     GivenConstant* constant, std::string* error);

}  // namespace quorvane::compiler_reading
