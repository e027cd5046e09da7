// Runs the command-line tool as a child process and captures what it says.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane::testing {

struct ToolResult {
  int exit_code = -1;  // -1 when the tool did not exit normally
  std::string out;
  std::string err;
};

struct ToolOptions {
  // Where standard output goes instead of being captured ("/dev/full").
  std::string stdout_path;
  // The largest file the tool may write (RLIMIT_FSIZE), 0 for no limit: a
  // disk that fills up in the middle of the declare file.
  std::uint64_t file_size_limit = 0;
  // Runs the tool as this user and group (with no further groups) instead
  // of the test's own: root may write where a user may not.
  int user = -1;
  // The most address space the tool may take (RLIMIT_AS), 0 for no limit.
  std::uint64_t address_space_limit = 0;
  // The most files the tool may have open (RLIMIT_NOFILE), 0 for no limit.
  std::uint64_t open_files_limit = 0;
  // Standard output is a pipe whose reader has gone before the tool starts.
  bool stdout_reader_gone = false;
};

ToolResult RunTool(const std::vector<std::string>& arguments, const ToolOptions& options = {});

// The same in two steps, for runs side by side or a run cut short.
struct StartedTool {
  int pid = -1;
  std::FILE* out = nullptr;
  std::FILE* err = nullptr;
};
StartedTool StartTool(const std::vector<std::string>& arguments, const ToolOptions& options = {});
// Waits for the tool to end; a tool killed by a signal gives exit code -1.
ToolResult FinishTool(StartedTool tool);

// The user "nobody", for runs without root's rights.
inline constexpr int kNobody = 65534;

// The text of a declaration list: the header, the comment lines given, then
// per file the empty line, the file comment line and its Declare lines,
// joined by CR LF.
struct Section {
  std::string name;
  std::vector<std::string> declares;
};
std::string DeclarationList(const std::vector<Section>& sections,
                            const std::vector<std::string>& comments = {});

// Compares texts too large to print: on a difference, says where.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected);

}  // namespace quorvane::testing
