// Times the two readings of one main file in-process, on the same bytes:
// the default declaration run and the compiler-rules reading, and prints the
// median of several runs and their ratio (the reading's target: <= 1.5).
//   compiler_rules_bench MAIN [RUNS [mode]]   (mode: time the reading alone)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/compiler_reading/compiler_reading.h"
#include "core/procedure_scan.h"
#include "core/text_panel.h"
#include "core/workspace.h"

namespace {

template <typename F>
double MedianSeconds(int runs, F run) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quorvane;
  if (argc < 2) {
    std::fprintf(stderr, "usage: compiler_rules_bench MAIN [RUNS]\n");
    return 2;
  }
  const std::string main_file = argv[1];
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  std::size_t default_lines = 0, mode_bytes = 0, warnings = 0;
  const bool mode_only = argc > 3 && std::string(argv[3]) == "mode";
  const double t_default = mode_only ? 1 : MedianSeconds(runs, [&] {
    MemoryTextPanel includes, declarations;
    Workspace workspace(includes, declarations);
    workspace.main_file = main_file;
    workspace.main_file_valid = true;
    GenerateDeclarations(workspace);
    default_lines = declarations.Text().size();
  });
  const char* home = std::getenv("PUREBASIC_HOME");
  CompilerReadingOptions options;
  if (home) options.pb_home = home;
  const double t_mode = MedianSeconds(runs, [&] {
    const DeclarationRun run = RunCompilerReading(DiskFileSystem(), main_file, options);
    mode_bytes = 0;
    warnings = run.warnings.size();
    for (const RunSection& section : run.sections) mode_bytes += section.text.size();
  });
  std::printf("default reading    %7.3f s  (list %zu bytes)\n", t_default, default_lines);
  std::printf("compiler rules     %7.3f s  (sections %zu bytes, %zu warnings)\n", t_mode, mode_bytes, warnings);
  std::printf("ratio %.2fx (target <= 1.5)\n", t_mode / t_default);
  return 0;
}
