// Works the pages of a mapped stretch around a scan, on a thread of its
// own: it touches the pages ahead, so that the system maps them in while the
// scan reads the ones before (mapping a page of the file cache costs about
// as much time as scanning it), and lets go of those behind, so that the
// process holds only the pages near the scan.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

#include "core/mapped_file.h"

namespace quorvane {

class PageToucher {
 public:
  PageToucher() = default;
  ~PageToucher();
  PageToucher(const PageToucher&) = delete;
  PageToucher& operator=(const PageToucher&) = delete;

  // Begins with the stretch, which must stay mapped until Stop or the end
  // of the toucher.
  void Start(MappedStretch* stretch);
  // The scan reads from offset from on (offsets in the stretch's bytes) and
  // will read up to to: the pages before from go, those up to to come in.
  void Follow(std::size_t from, std::size_t to);
  void Stop();

 private:
  void Run();

  MappedStretch* stretch_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  // Guarded by mutex_.
  std::size_t from_ = 0, to_ = 0;
  bool stop_ = false;
};

}  // namespace quorvane
