// What every fuzz target needs: a failing property stops the run loudly (so
// libFuzzer keeps the input), and a private directory for the files that the
// reader and the walk must see on disk.
#pragma once

#include <string>
#include <string_view>

namespace quorvane::fuzz {

// Prints what failed and aborts, which libFuzzer reports as a crash.
[[noreturn]] void Fail(const char* what, const char* file, int line);

#define FUZZ_CHECK(condition) \
  ((condition) ? (void)0 : ::quorvane::fuzz::Fail(#condition, __FILE__, __LINE__))

// A directory of this process's own (with a trailing '/'), removed at exit.
const std::string& ScratchDir();

// Writes bytes to path, replacing what was there.
void WriteBytes(const std::string& path, std::string_view bytes);

}  // namespace quorvane::fuzz
