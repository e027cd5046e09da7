// A named pipe served on a thread of the test, for runs that take it as
// their declare file: it gathers what its one client writes.
#pragma once

#include <windows.h>

#include <string>
#include <thread>

namespace quorvane::testing {

class PipeServer {
 public:
  explicit PipeServer(const std::wstring& name) : name_(name) {
    pipe_ = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                             65536, 65536, 0, nullptr);
    if (pipe_ == INVALID_HANDLE_VALUE) return;
    server_ = std::thread([this] {
      if (!ConnectNamedPipe(pipe_, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) return;
      char buffer[4096];
      DWORD count = 0;
      while (ReadFile(pipe_, buffer, sizeof buffer, &count, nullptr) && count > 0)
        got_.append(buffer, count);
    });
  }
  ~PipeServer() { Finish(); }
  PipeServer(const PipeServer&) = delete;
  PipeServer& operator=(const PipeServer&) = delete;

  bool serving() const { return pipe_ != INVALID_HANDLE_VALUE; }

  // What the client wrote. A server still waiting for its client (the run
  // never opened the pipe) is let go first.
  const std::string& Finish() {
    if (server_.joinable()) {
      HANDLE client =
          CreateFileW(name_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      if (client != INVALID_HANDLE_VALUE) CloseHandle(client);
      server_.join();
    }
    if (serving()) {
      CloseHandle(pipe_);
      pipe_ = INVALID_HANDLE_VALUE;
    }
    return got_;
  }

 private:
  std::wstring name_;
  HANDLE pipe_ = INVALID_HANDLE_VALUE;
  std::thread server_;
  std::string got_;
};

}  // namespace quorvane::testing
