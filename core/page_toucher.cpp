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

void PageToucher::Start(const char* data, std::size_t size) {
  Stop();
  data_ = data;
  size_ = size;
  wanted_ = 0;
  stop_ = false;
  thread_ = std::thread([this] { Run(); });
}

void PageToucher::TouchUpTo(std::size_t end) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (end <= wanted_) return;
    wanted_ = std::min(end, size_);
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
  std::size_t touched = 0;
  for (;;) {
    std::size_t until;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || wanted_ > touched; });
      if (stop_) return;
      until = wanted_;
    }
    unsigned sum = 0;
    for (; touched < until; touched += kPage) sum += static_cast<unsigned char>(data_[touched]);
    touched_sum.fetch_add(sum, std::memory_order_relaxed);
  }
}

}  // namespace quorvane
