// Touches the pages of a mapped stretch ahead of a scan, on a thread of its
// own, so that the system maps them in while the scan reads the ones before:
// mapping a page of the file cache into the process costs about as much time
// as scanning it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

namespace quorvane {

class PageToucher {
 public:
  PageToucher() = default;
  ~PageToucher();
  PageToucher(const PageToucher&) = delete;
  PageToucher& operator=(const PageToucher&) = delete;

  // Begins with the stretch of size bytes at data; it must stay mapped until
  // Stop or the end of the toucher.
  void Start(const char* data, std::size_t size);
  // Touches on up to end (an offset in the stretch) and waits there.
  void TouchUpTo(std::size_t end);
  void Stop();

 private:
  void Run();

  const char* data_ = nullptr;
  std::size_t size_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::size_t wanted_ = 0;  // guarded by mutex_, as is stop_
  bool stop_ = false;
};

}  // namespace quorvane
