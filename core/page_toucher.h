// Works the pages of a mapped stretch around a scan, on a thread of its
// own: it touches the pages ahead, so that the system maps them in while the
// scan reads the ones before (mapping a page of the file cache costs about
// as much time as scanning it), and lets go of those behind, so that the
// process holds only the pages near the scan. Asked to, it counts the line
// terminators of every page as well, so that a scan that wants line numbers
// need not count them itself.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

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

  // From now on the pages are counted too, from the first on, as far as they
  // are to be touched.
  void CountLines();
  // The line terminators (LF, CR, CR LF and NUL each end one line) in the
  // stretch's bytes before offset (at most its size). Where the toucher has
  // not counted so far yet, the caller's thread counts the rest.
  std::uint64_t LinesBefore(std::size_t offset);

 private:
  void Run();
  void CountPages(std::size_t to);

  MappedStretch* stretch_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  // Guarded by mutex_.
  std::size_t from_ = 0, to_ = 0;
  bool stop_ = false, count_ = false;

  // The terminators of each page, final for those before pages_counted_
  // (the toucher's thread writes them, the scan's reads them).
  std::vector<std::uint32_t> page_lines_;
  std::atomic<std::size_t> pages_counted_{0};
  bool after_cr_ = false;  // the last page counted ends with a CR
  // The scan's side: the sum over the pages before summed_pages_, and the
  // count before the offset asked for last.
  std::size_t summed_pages_ = 0;
  std::uint64_t summed_lines_ = 0;
  std::size_t asked_ = 0;
  std::uint64_t asked_lines_ = 0;
};

}  // namespace quorvane
