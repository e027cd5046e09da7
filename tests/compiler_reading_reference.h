// The compiler-rules reading done the plain way, for comparison on real
// sources: each file read whole with the standard library, split into lines
// and statements by its own simple code, the include tree walked by
// recursion. It shares no code with the tool's reading.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/support/platform_eval.h"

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

// The same project compiled for one platform, as the compiler goes through
// it: one branch of each platform construct, a file where XIncludeFile
// meets it first, the IncludePath as set on the way. The Declare lines of
// the procedures outside Module, Macro and unknown branches, per file (by
// its name with '.' and '..' resolved). False when the platform could not
// evaluate a condition.
bool ReferencePlatformDeclares(const std::string& main_file, const std::string& pb_home,
                               const Platform& platform,
                               std::map<std::string, std::vector<std::string>>* declares);
// The name a path is known by there.
std::string ReferenceFileKey(const std::string& path);

}  // namespace quorvane::testing
