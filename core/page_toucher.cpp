#include "core/page_toucher.h"

#include <algorithm>
#include <atomic>

#include "core/line_count.h"

namespace quorvane {
namespace {

// One byte a page of 4 KiB, the smallest page the systems here map; on
// larger pages some touches find their page mapped already.
constexpr std::size_t kPage = 4096;

// Pages counted between two looks at whether the toucher is to stop.
constexpr std::size_t kCountStep = 64;

// Keeps the touches from being left out as loads without a use.
std::atomic<unsigned> touched_sum{0};

}  // namespace

PageToucher::~PageToucher() { Stop(); }

void PageToucher::Start(MappedStretch* stretch) {
  Stop();
  stretch_ = stretch;
  from_ = to_ = 0;
  stop_ = count_ = false;
  page_lines_.clear();
  pages_counted_.store(0);
  after_cr_ = false;
  summed_pages_ = 0;
  summed_lines_ = 0;
  asked_ = 0;
  asked_lines_ = 0;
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

void PageToucher::CountLines() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (count_) return;
    page_lines_.assign((stretch_->size + kPage - 1) / kPage, 0);
    count_ = true;
  }
  wake_.notify_one();
}

std::uint64_t PageToucher::LinesBefore(std::size_t offset) {
  // From the whole pages counted before offset's page, or from the point
  // asked for last where that is further on: the rest the scan counts
  // itself, so that it never waits for the toucher.
  const std::size_t page =
      std::min(offset / kPage, pages_counted_.load(std::memory_order_acquire));
  if (page < summed_pages_) summed_pages_ = 0, summed_lines_ = 0;
  for (; summed_pages_ < page; ++summed_pages_) summed_lines_ += page_lines_[summed_pages_];
  std::size_t from = page * kPage;
  std::uint64_t lines = summed_lines_;
  if (asked_ > from && asked_ <= offset) from = asked_, lines = asked_lines_;
  bool after_cr = from > 0 && stretch_->data[from - 1] == '\r';
  lines += CountTerminators(stretch_->data + from, offset - from, &after_cr);
  asked_ = offset;
  asked_lines_ = lines;
  return lines;
}

// Counts the pages that begin before to, a few at a time, each published
// as soon as its step is done.
void PageToucher::CountPages(std::size_t to) {
  std::size_t page = pages_counted_.load(std::memory_order_relaxed);
  const std::size_t pages = std::min(page_lines_.size(), (to + kPage - 1) / kPage);
  while (page < pages) {
    const std::size_t step_end = std::min(pages, page + kCountStep);
    for (; page < step_end; ++page) {
      const std::size_t begin = page * kPage;
      page_lines_[page] = static_cast<std::uint32_t>(CountTerminators(
          stretch_->data + begin, std::min(kPage, stretch_->size - begin), &after_cr_));
    }
    pages_counted_.store(page, std::memory_order_release);
    std::lock_guard<std::mutex> lock(mutex_);
    if (stop_) return;
  }
}

void PageToucher::Run() {
  std::size_t touched = 0, let_go = 0;
  for (;;) {
    std::size_t from, to;
    bool count;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] {
        return stop_ || to_ > touched || from_ > let_go ||
               (count_ && pages_counted_.load() * kPage < std::min(to_, stretch_->size));
      });
      if (stop_) return;
      from = from_;
      to = to_;
      count = count_;
    }
    // Pages not counted yet stay until they are.
    const std::size_t release_to =
        count ? std::min(from, pages_counted_.load(std::memory_order_relaxed) * kPage) : from;
    if (release_to > let_go) {
      ReleaseStretchBefore(stretch_, release_to);
      let_go = release_to;
    }
    if (count) {
      // The count reads every byte of a page: it brings the pages in as
      // well, and a touch beforehand would cost a second look at each.
      CountPages(to);
      touched = std::max(touched, to);
      continue;
    }
    unsigned sum = 0;
    for (touched = std::max(touched, from); touched < to; touched += kPage)
      sum += static_cast<unsigned char>(stretch_->data[touched]);
    touched_sum.fetch_add(sum, std::memory_order_relaxed);
  }
}

}  // namespace quorvane
