// Mapped stretches of files and the guard that keeps a file cut short from
// stopping the process.
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include "core/mapped_file.h"

namespace quorvane {
namespace {

// A run maps at most a stretch or two at a time (a file waiting for a nested
// one holds its rest in memory); a full table just means reading instead.
constexpr int kGuards = 16;

struct Guard {
  std::atomic<std::uintptr_t> begin{0};  // 0: the slot is free
  std::atomic<std::uintptr_t> end{0};
  std::atomic<bool> cut{false};
};

Guard guards[kGuards];
std::uintptr_t page_size = 4096;
struct sigaction earlier_action;

// Runs for every SIGBUS of the process. Only async-signal-safe work is done
// here: loads of the guard table and one mmap, which on the systems this
// builds for is a plain system call.
void OnBusError(int signal_number, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (Guard& guard : guards) {
    const std::uintptr_t begin = guard.begin.load(std::memory_order_acquire);
    const std::uintptr_t end = guard.end.load(std::memory_order_acquire);
    if (begin == 0 || address < begin || address >= end) continue;
    // Zero pages from the page touched to the end of the stretch: the look
    // is made again on return and finds them.
    const std::uintptr_t page = address & ~(page_size - 1);
    void* zeros = mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros == MAP_FAILED) break;
    guard.cut.store(true, std::memory_order_release);
    return;
  }
  // Not a stretch of ours: what would have happened without this handler.
  if (earlier_action.sa_flags & SA_SIGINFO) {
    if (earlier_action.sa_sigaction) {
      earlier_action.sa_sigaction(signal_number, info, context);
      return;
    }
  } else if (earlier_action.sa_handler != SIG_DFL && earlier_action.sa_handler != SIG_IGN) {
    earlier_action.sa_handler(signal_number);
    return;
  }
  // Back to the default action; the fault comes again on return and ends
  // the process as it would have.
  struct sigaction default_action = {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(SIGBUS, &default_action, nullptr);
}

bool InstallGuard() {
  static const bool installed = [] {
    const long size = sysconf(_SC_PAGESIZE);
    if (size <= 0) return false;
    page_size = static_cast<std::uintptr_t>(size);
    struct sigaction action = {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGBUS, &action, &earlier_action) == 0;
  }();
  return installed;
}

int TakeGuard(std::uintptr_t begin, std::uintptr_t end) {
  for (int slot = 0; slot < kGuards; ++slot) {
    std::uintptr_t free = 0;
    if (!guards[slot].begin.compare_exchange_strong(free, begin)) continue;
    guards[slot].cut.store(false, std::memory_order_relaxed);
    guards[slot].end.store(end, std::memory_order_release);
    return slot;
  }
  return -1;
}

}  // namespace

bool MapRawStretch(RawFile file, std::uint64_t offset, std::size_t size, MappedStretch* stretch) {
  *stretch = {};
  if (size == 0 || !InstallGuard()) return false;
  const std::uint64_t start = offset & ~static_cast<std::uint64_t>(page_size - 1);
  const std::size_t lead = static_cast<std::size_t>(offset - start);
  const std::size_t length = lead + size;
  void* base = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, static_cast<int>(file.value),
                    static_cast<off_t>(start));
  if (base == MAP_FAILED) return false;
  const auto begin = reinterpret_cast<std::uintptr_t>(base);
  const std::uintptr_t end = begin + ((length + page_size - 1) & ~(page_size - 1));
  const int guard = TakeGuard(begin, end);
  if (guard < 0) {
    munmap(base, length);
    return false;
  }
  *stretch = {static_cast<const char*>(base) + lead, size, base, length, guard};
  return true;
}

bool StretchWasCut(const MappedStretch& stretch) {
  return stretch.guard >= 0 && guards[stretch.guard].cut.load(std::memory_order_acquire);
}

void UnmapRawStretch(MappedStretch* stretch) {
  if (stretch->guard < 0) return;
  // The guard goes first: once the range is unmapped the system may hand it
  // to another mapping, whose faults are not ours.
  guards[stretch->guard].begin.store(0, std::memory_order_release);
  munmap(stretch->base, stretch->length);
  *stretch = {};
}

void ReleaseStretchBefore(MappedStretch* stretch, std::size_t offset) {
  const auto begin = reinterpret_cast<std::uintptr_t>(stretch->base);
  const std::uintptr_t until =
      (reinterpret_cast<std::uintptr_t>(stretch->data) + offset) & ~(page_size - 1);
  if (until > begin) madvise(stretch->base, until - begin, MADV_DONTNEED);
}

FileStamp StampOfRaw(RawFile file) {
  struct stat info;
  if (fstat(static_cast<int>(file.value), &info) != 0) return {};
#if defined(__APPLE__)
  const struct timespec changed = info.st_ctimespec;
#else
  const struct timespec changed = info.st_ctim;
#endif
  return {static_cast<std::int64_t>(info.st_size),
          static_cast<std::int64_t>(changed.tv_sec) * 1000000000 + changed.tv_nsec};
}

}  // namespace quorvane
