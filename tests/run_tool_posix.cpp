/*
 * Spawns the tool with both output streams going to files in a temporary directory, waits for it,
 * and returns its exit code and the bytes of those files. Standard input is /dev/null, so a tool
 * that reads it meets the end at once.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/run_tool.h"
#include "tests/temp_dir.h"

extern char** environ;

namespace quorvane::testing {

ToolRun RunTool(const std::vector<std::string>& arguments) {
  TempDir capture;
  const std::string out_path = capture.Path("stdout"), err_path = capture.Path("stderr");
  std::vector<std::string> items = {QUORVANE_BINARY};
  items.insert(items.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // Pointers are taken only after the insert, which may move the strings.
  for (std::string& item : items) argv.push_back(item.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ToolRun run;
  pid_t pid;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  // Both files must be read before `capture` goes out of scope at the return.
  run.out = ReadFileBytes(out_path);
  run.err = ReadFileBytes(err_path);
  return run;
}

}  // namespace quorvane::testing
