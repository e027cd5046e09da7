// The compiler-rules reading done the plain way, for comparison on real
// sources: each file read whole with the standard library, split into lines
// and statements by its own simple code, the include tree walked by
// recursion. It shares no code with the tool's reading.
#pragma once

#include <string>
#include <vector>

namespace quorvane::testing {

struct ReferenceWarning {
  // 0 unreadable file, 1 include not evaluated, 2 condition not evaluated,
  // 3 a marker where none may stand
  int kind;
  std::string path;
  std::size_t line;
  std::string statement;
};

// A module's own declare file: its sections (file, lines joined by CR LF),
// only those that give a line.
struct ReferenceModule {
  std::string name;
  std::string declare_file;
  std::vector<std::pair<std::string, std::string>> sections;
  bool bom = false;
};

struct ReferenceRun {
  std::vector<std::string> listed;
  std::vector<std::string> sections;  // per listed file: lines joined by CR LF
  std::vector<ReferenceWarning> warnings;
  bool bom = false;
  std::string declare_file;
  std::vector<ReferenceModule> modules;  // those with a declare file, in the order first met
};

ReferenceRun ReferenceCompilerReading(const std::string& main_file, const std::string& pb_home);

}  // namespace quorvane::testing
