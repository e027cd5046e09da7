/*
 * Runs the tool through fork and execv with both output streams sent to temporary files, and
 * collects exit code and texts once it has ended. StartTool hands the open files and the process
 * id to FinishTool, which waits, reads and closes, so a started tool is finished just once. Two
 * further helpers build the list text a test expects and compare long texts.
 */
#include "tests/run_tool.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "core/declare_file/declare_list_format.h"

namespace quorvane::testing {
namespace {

std::string ReadAll(std::FILE* file) {
  std::string text;
  // The child wrote through a duplicate of this descriptor and so moved the shared file offset,
  // which must go back to the start.
  std::rewind(file);
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  return text;
}

}  // namespace

ToolResult RunTool(const std::vector<std::string>& arguments, const ToolOptions& options) {
  return FinishTool(StartTool(arguments, options));
}

// Output goes to unnamed temporary files rather than pipes, so a tool that
// writes a lot to both streams cannot block on a pipe nobody reads yet.
StartedTool StartTool(const std::vector<std::string>& arguments, const ToolOptions& options) {
  StartedTool tool;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  // The streams in the result stay null here, and FinishTool then returns exit code -1 with empty
  // texts.
  if (out == nullptr || err == nullptr) return tool;
  tool.out = out;
  tool.err = err;
  std::vector<char*> argv;
  // In a cross build the tool runs under the same emulator as the tests.
  std::string emulator = QUORVANE_TOOL_EMULATOR;
  if (!emulator.empty()) argv.push_back(emulator.data());
  std::string program = QUORVANE_BINARY;
  argv.push_back(program.data());
  // execv wants pointers to non-const characters; these copies must stay alive and unresized until
  // it runs.
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t child = fork();
  if (child == 0) {
    int out_fd = fileno(out);
    if (!options.stdout_path.empty()) out_fd = open(options.stdout_path.c_str(), O_WRONLY);
    int pipe_ends[2];
    if (options.stdout_reader_gone && pipe(pipe_ends) == 0) {
      // The pipe is made in the child, so this closes its only read end.
      close(pipe_ends[0]);
      out_fd = pipe_ends[1];
    }
    // As a shell starts a program: a signal the test ignores is not passed on.
    signal(SIGPIPE, SIG_DFL);
    dup2(out_fd, 1);
    dup2(fileno(err), 2);
    if (options.file_size_limit > 0) {
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
      struct rlimit limit = {options.file_size_limit, options.file_size_limit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (options.open_files_limit > 0) {
      struct rlimit limit = {options.open_files_limit, options.open_files_limit};
      setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (options.address_space_limit > 0) {
      struct rlimit limit = {options.address_space_limit, options.address_space_limit};
      setrlimit(RLIMIT_AS, &limit);
    }
    // The user changes last: after setuid has given up root, the groups could no longer be set.
    if (options.user >= 0 &&
        (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(options.user)) != 0 ||
         setuid(static_cast<uid_t>(options.user)) != 0))
      _exit(126);
    execv(argv[0], argv.data());
    // Reached only when execv fails; _exit leaves stdio buffers inherited from the test unflushed,
    // so nothing is printed twice.
    _exit(127);
  }
  tool.pid = child;
  return tool;
}

ToolResult FinishTool(StartedTool tool) {
  ToolResult result;
  if (tool.out == nullptr || tool.err == nullptr) return result;
  int status = 0;
  // After a failed fork pid is -1, with which waitpid would wait for any child.
  if (tool.pid > 0 && waitpid(tool.pid, &status, 0) == tool.pid && WIFEXITED(status))
    result.exit_code = WEXITSTATUS(status);
  result.out = ReadAll(tool.out);
  result.err = ReadAll(tool.err);
  std::fclose(tool.out);
  std::fclose(tool.err);
  return result;
}

std::string DeclarationList(const std::vector<Section>& sections,
                            const std::vector<std::string>& comments) {
  std::string text(kHeaderLine);
  for (const std::string& comment : comments) text += "\r\n" + comment;
  for (const Section& section : sections) {
    text += "\r\n\r\n; --- " + section.name;
    for (const std::string& declare : section.declares) text += "\r\n" + declare;
  }
  return text;
}

::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  // For "ab" against "abc" this stops at 2, never past either end, so substr below cannot throw.
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  return ::testing::AssertionFailure()
         << "sizes " << actual.size() << " and " << expected.size() << ", first difference at byte "
         << at << ": " << ::testing::PrintToString(actual.substr(at, 40)) << " instead of "
         << ::testing::PrintToString(expected.substr(at, 40));
}

}  // namespace quorvane::testing
