#include "core/page_toucher.h"

#include <algorithm>
#include <atomic>

namespace quorvane {
namespace {

// One byte a page of 4 KiB, the smallest page the systems here map; on
// larger pages some touches find their page mapped already.
constexpr std::size_t kPage = 4096;

// Keeps the touches from being left out as loads without a use.
std::atomic<unsigned> touched_sum{0};

}  // namespace

PageToucher::~PageToucher() { Stop(); }

void PageToucher::Start(MappedStretch* stretch) {
  Stop();
  stretch_ = stretch;
  from_ = to_ = 0;
  stop_ = false;
  thread_ = std::thread([this] { Run(); });
}

void PageToucher::Follow(std::size_t from, std::size_t to) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    from_ = std::max(from_, from);
    to_ = std::max(to_, std::min(to, stretch_->size));
  }
  wake_.notify_one();
}

void PageToucher::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void PageToucher::Run() {
  std::size_t touched = 0, let_go = 0;
  for (;;) {
    std::size_t from, to;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || to_ > touched || from_ > let_go; });
      if (stop_) return;
      from = from_;
      to = to_;
    }
    if (from > let_go) {
      ReleaseStretchBefore(stretch_, from);
      let_go = from;
    }
    unsigned sum = 0;
    for (touched = std::max(touched, from); touched < to; touched += kPage)
      sum += static_cast<unsigned char>(stretch_->data[touched]);
    touched_sum.fetch_add(sum, std::memory_order_relaxed);
  }
}

}  // namespace quorvane
