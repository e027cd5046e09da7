// A Frontend that records what the program showed, for tests of app/.
#pragma once

#include <string>
#include <vector>

#include "app/frontend.h"
#include "app/program_state.h"

namespace quorvane::testing {

// Each call leaves its trace in a public field that a test reads afterwards: errors are kept in
// order, notices, interactive runs, usages and versions are counted, and nothing is displayed.
class RecordingFrontend : public Frontend {
 public:
  void ShowError(std::string_view message, std::string_view path) override {
    errors.push_back(ErrorText(message, path));
  }
  // A later call replaces the path, so only the last one remains.
  void ShowMainFile(const std::string& path) override { path_field = path; }
  void ShowNotice(Notice) override { ++notices; }
  void RunInteractive() override { ++interactive_runs; }
  void ShowUsage() override { ++usages; }
  void ShowVersion() override { ++versions; }

  std::vector<std::string> errors;
  std::string path_field;
  int notices = 0;
  int interactive_runs = 0;
  int usages = 0;
  int versions = 0;
};

}  // namespace quorvane::testing
