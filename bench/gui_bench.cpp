// Times "Filtern" in the window on a large tree, as a user would meet it:
// the main file chosen in the file dialog, then "Filtern" twice. The second
// run first empties both full panels. Prints one line per run, in seconds,
// and then the same declaration run without the window (the core's run and
// its list's text, in this process): the rest is the controls' share.
//
//   quorvane_gui_bench.exe MAIN-FILE
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

#include "core/declare_file/declare_list_format.h"
#include "core/default_reading/procedure_scan.h"
#include "core/workspace.h"
#include "tests/windows/gui_driver.h"

namespace {

using namespace quorvane::gui_test;

int CountLines(const std::string& text, const std::string& start) {
  int count = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text.compare(at, start.size(), start) == 0) ++count;
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return count;
}

double Seconds(const LARGE_INTEGER& start, const LARGE_INTEGER& end) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart;
}

// Seconds from the press to the moment the program takes its next message.
double TimedFilter(RunningProgram& program) {
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  PostMessageA(program.Gadget(kFilter), BM_CLICK, 0, 0);
  bool settled = program.Settle(600000);
  QueryPerformanceCounter(&end);
  return settled ? Seconds(start, end) : -1;
}

// The declaration run alone, up to the list's text.
double TimedCoreRun(const std::string& main_file) {
  quorvane::Workspace workspace;
  quorvane::DefaultReading reading;
  workspace.main_file = main_file;
  workspace.main_file_valid = true;
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  std::optional<quorvane::DeclarationRun> run = quorvane::GenerateDeclarations(workspace, reading);
  if (run) quorvane::DeclarationListText(*run);
  QueryPerformanceCounter(&end);
  return Seconds(start, end);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quorvane_gui_bench MAIN-FILE\n");
    return 2;
  }
  RunningProgram program;
  if (!program.window()) {
    std::fprintf(stderr, "no main window\n");
    return 1;
  }
  program.Press(kChooseFile);
  HWND dialog = program.WaitForBox(kChooseFileTitle);
  if (!dialog || !ChooseInDialog(dialog, argv[1]) || !program.Settle(600000)) {
    std::fprintf(stderr, "the file dialog did not take the main file\n");
    return 1;
  }
  int files = CountLines(program.Text(kIncludePanel), "");
  std::printf("files listed after the choice: %d\n", files);
  double slowest = 0;
  for (const char* run : {"first", "second"}) {
    double seconds = TimedFilter(program);
    if (seconds > slowest) slowest = seconds;
    std::string list = program.Text(kDeclarationPanel);
    std::printf("%s Filtern: %.2f s, %d Declare lines\n", run, seconds,
                CountLines(list, "Declare"));
    std::fflush(stdout);
  }
  double core = TimedCoreRun(argv[1]);
  std::printf(
      "the same run without the window: %.2f s; the controls' share of the slower "
      "Filtern: %.2f s (%.0f%%)\n",
      core, slowest - core, slowest > 0 ? 100 * (slowest - core) / slowest : 0.0);
  PostMessageA(program.window(), WM_SYSCOMMAND, SC_CLOSE, 0);
  return program.WaitForExit(30000) == 0 ? 0 : 1;
}
