// The compiler-rules reading done the plain way, for comparison on real
// sources: each file read whole with the standard library, split into lines
// and statements by its own simple code, the include tree walked by
// recursion. It shares no code with the tool's reading.
#pragma once

#include <string>
#include <vector>

namespace quorvane::testing {

struct ReferenceWarning {
  int kind;  // 0 unreadable file, 1 include not evaluated, 2 condition not evaluated
  std::string path;
  std::size_t line;
  std::string statement;
};

struct ReferenceRun {
  std::vector<std::string> listed;
  std::vector<std::string> sections;  // per listed file: lines joined by CR LF
  std::vector<ReferenceWarning> warnings;
  bool bom = false;
  std::string declare_file;
};

ReferenceRun ReferenceCompilerReading(const std::string& main_file, const std::string& pb_home);

}  // namespace quorvane::testing
