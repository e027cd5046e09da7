// The worked example laid out twice in a fresh directory: once under a
// folder name holding a space, once with a "%DECLAREFILE" marker.
#pragma once

#include <algorithm>
#include <string>

#include "tests/temp_dir.h"
#include "tests/windows/child_process.h"

namespace quorvane::testing {

inline std::string Backslashed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

struct WorkedTree {
  WorkedTree() {
    std::string fixtures = std::string(QUORVANE_SOURCE_DIR) + "/tests/fixtures/worked/";
    std::string main = ReadFileBytes(fixtures + "main.pb");
    std::string common = ReadFileBytes(fixtures + "common.pbi");
    expected = ReadFileBytes(fixtures + "expected.pbi");
    dir.Write("My Sources/main.pb", main);
    dir.Write("My Sources/common.pbi", common);
    // The marked file is left out of the scan, so the list is the same.
    dir.Write("marked/main.pb", "IncludeFile \"decl.pbi\" ; %DECLAREFILE\r\n" + main);
    dir.Write("marked/common.pbi", common);
    root = Backslashed(dir.path());
    sources = root + "My Sources\\";
    marked = root + "marked\\";
  }

  // The command line the IDE would build: the program's path in quotes.
  static std::string Program() { return "\"" + ProgramDirectory() + "quorvane.exe\""; }
  ChildRun Run(const std::string& arguments) const { return RunChild(Program() + arguments, root); }
  bool Exists(const std::string& path) const {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  TempDir dir;
  std::string root, sources, marked;
  std::string expected;  // the declare file the worked example gives
};

}  // namespace quorvane::testing
