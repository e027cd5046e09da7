// Times the two readings of one main file in-process, on the same bytes:
// the default declaration run and the compiler-rules reading, each alone and
// with its list written into a declare file as a batch run does, and prints
// the medians of several runs and their ratios (the reading's target: <= 1.5).
//   compiler_rules_bench MAIN [RUNS [mode]]   (mode: time the reading alone)
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/compiler_reading/compiler_reading.h"
#include "core/file.h"
#include "core/procedure_scan.h"
#include "core/text.h"
#include "core/text_panel.h"
#include "core/workspace.h"

namespace {

using namespace quorvane;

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

void WriteFile(const std::string& path, const std::string& text) {
  FileWriter writer;
  if (writer.Create(path)) {
    writer.Write(text.data(), text.size());
    writer.Close();
  }
}

// The list's text form from a run's data, as the panels give it.
std::string TextForm(const DeclarationRun& run) {
  std::string text(run.begins_with_bom ? "\xEF\xBB\xBF" : "");
  text += kHeaderLine;
  for (const RunSection& section : run.sections) {
    text += "\r\n\r\n; --- " + FileNamePart(section.path);
    if (!section.text.empty()) text += "\r\n" + section.text;
  }
  return text;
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
  const char* home = std::getenv("PUREBASIC_HOME");
  CompilerReadingOptions options;
  if (home) options.pb_home = home;
  const std::string declare_file = main_file + ".bench-declares.pbi";
  Samples default_samples, mode_samples, default_written, mode_written;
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
    if (!mode_only)
      default_written.Take([&] {
        MemoryTextPanel includes, declarations;
        Workspace workspace(includes, declarations);
        workspace.main_file = main_file;
        workspace.main_file_valid = true;
        GenerateDeclarations(workspace);
        WriteFile(declare_file, declarations.Text());
      });
    mode_written.Take([&] {
      WriteFile(declare_file, TextForm(RunCompilerReading(DiskFileSystem(), main_file, options)));
    });
  }
  std::remove(declare_file.c_str());
  const Times t_default = mode_only ? Times{1, 1} : default_samples.Median();
  const Times t_mode = mode_samples.Median();
  std::printf("default reading    %7.3f s wall  %7.3f s cpu  (list %zu bytes)\n", t_default.wall,
              t_default.cpu, default_lines);
  std::printf("compiler rules     %7.3f s wall  %7.3f s cpu  (sections %zu bytes, %zu warnings)\n",
              t_mode.wall, t_mode.cpu, mode_bytes, warnings);
  std::printf("ratio %.2fx wall, %.2fx cpu (target <= 1.5)\n", t_mode.wall / t_default.wall,
              t_mode.cpu / t_default.cpu);
  if (!mode_only) {
    const Times w_default = default_written.Median(), w_mode = mode_written.Median();
    std::printf(
        "with the declare file written: default %.3f s, compiler rules %.3f s wall, ratio %.2fx\n",
        w_default.wall, w_mode.wall, w_mode.wall / w_default.wall);
  }
  return 0;
}
