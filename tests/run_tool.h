// Runs the command-line tool as a user would and captures what it printed.
#pragma once

#include <string>
#include <vector>

namespace quorvane::testing {

struct ToolRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

ToolRun RunTool(const std::vector<std::string>& arguments);

}  // namespace quorvane::testing
