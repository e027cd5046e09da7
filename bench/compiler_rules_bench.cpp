// Times the two readings of one main file in-process, on the same bytes:
// the default declaration run and the compiler-rules reading, and prints the
// median of several runs and their ratio (the reading's target: <= 1.5).
//   compiler_rules_bench MAIN [RUNS [mode]]   (mode: time the reading alone)
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/compiler_reading/compiler_reading.h"
#include "core/procedure_scan.h"
#include "core/text_panel.h"
#include "core/workspace.h"

namespace {

// Medians of several runs, in wall time and in processor time. The two
// readings take turns, so that a machine busy with other work slows both
// alike.
struct Times {
  double wall, cpu;
};

struct Samples {
  std::vector<double> wall, cpu;
  template <typename F>
  void Take(F run) {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpu_start = std::clock();
    run();
    cpu.push_back(static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC);
    wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  Times Median() {
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
  }
};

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
  const char* home = std::getenv("PUREBASIC_HOME");
  CompilerReadingOptions options;
  if (home) options.pb_home = home;
  Samples default_samples, mode_samples;
  for (int i = 0; i < runs; ++i) {
    if (!mode_only)
      default_samples.Take([&] {
        MemoryTextPanel includes, declarations;
        Workspace workspace(includes, declarations);
        workspace.main_file = main_file;
        workspace.main_file_valid = true;
        GenerateDeclarations(workspace);
        default_lines = declarations.Text().size();
      });
    mode_samples.Take([&] {
      const DeclarationRun run = RunCompilerReading(DiskFileSystem(), main_file, options);
      mode_bytes = 0;
      warnings = run.warnings.size();
      for (const RunSection& section : run.sections) mode_bytes += section.text.size();
    });
  }
  const Times t_default = mode_only ? Times{1, 1} : default_samples.Median();
  const Times t_mode = mode_samples.Median();
  std::printf("default reading    %7.3f s wall  %7.3f s cpu  (list %zu bytes)\n", t_default.wall,
              t_default.cpu, default_lines);
  std::printf("compiler rules     %7.3f s wall  %7.3f s cpu  (sections %zu bytes, %zu warnings)\n",
              t_mode.wall, t_mode.cpu, mode_bytes, warnings);
  std::printf("ratio %.2fx wall, %.2fx cpu (target <= 1.5)\n", t_mode.wall / t_default.wall,
              t_mode.cpu / t_default.cpu);
  return 0;
}
