/*
 * Keeps the entries in order with one current position, and an index from each path to its first
 * entry. Changes at the tail update the index in place; those that may shift or uncover other
 * entries only mark it stale, and Find rebuilds it when next asked.
 */
#include "core/default_reading/include_list.h"

namespace quorvane {

void IncludeList::ClearEntries() {
  entries_.clear();
  first_index_.clear();
  index_stale_ = false;
  current_ = kBeforeFirst;
}

void IncludeList::Remember(std::size_t index) {
  if (index_stale_) return;
  auto [it, inserted] = first_index_.try_emplace(entries_[index], index);
  // With a, a, b, renaming the second entry to b moves b's index from 2 to 1.
  if (!inserted && it->second > index) it->second = index;
}

// Called before entries_[index] changes or goes away.
void IncludeList::Forget(std::size_t index) {
  if (index_stale_) return;
  auto it = first_index_.find(entries_[index]);
  // A later duplicate is not what the index points to, so it can go without a trace.
  if (it == first_index_.end() || it->second != index) return;
  if (index + 1 == entries_.size()) {
    first_index_.erase(it);  // nothing later can hold the same path first
  } else {
    index_stale_ = true;
  }
}

void IncludeList::AddEntry() {
  std::size_t at = current_ == kBeforeFirst ? 0 : current_ + 1;
  if (at != entries_.size()) index_stale_ = true;
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), std::string());
  current_ = at;
  Remember(at);
}

void IncludeList::RemoveCurrentEntry() {
  if (current_ == kBeforeFirst) return;
  // Forget reads the entry's path, so it has to run before the erase.
  if (AtTail()) {
    Forget(current_);
  } else {
    index_stale_ = true;
  }
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(current_));
  current_ = current_ == 0 ? kBeforeFirst : current_ - 1;
}

void IncludeList::ResetPosition() { current_ = kBeforeFirst; }

bool IncludeList::NextEntry() {
  std::size_t next = current_ == kBeforeFirst ? 0 : current_ + 1;
  if (next >= entries_.size()) return false;
  current_ = next;
  return true;
}

void IncludeList::LastEntry() {
  if (!entries_.empty()) current_ = entries_.size() - 1;
}

void IncludeList::SetCurrentPath(std::string path) {
  if (current_ == kBeforeFirst) return;
  Forget(current_);
  entries_[current_] = std::move(path);
  Remember(current_);
}

bool IncludeList::Find(const std::string& path) {
  if (index_stale_) {
    first_index_.clear();
    // Cleared before the loop, since Remember does nothing while the index is stale.
    index_stale_ = false;
    for (std::size_t i = 0; i < entries_.size(); ++i) Remember(i);
  }
  auto it = first_index_.find(path);
  if (it == first_index_.end()) {
    // Leaving the last entry current means an AddEntry after a failed lookup appends, which keeps
    // the index exact.
    ResetPosition();
    LastEntry();
    return false;
  }
  current_ = it->second;
  return true;
}

}  // namespace quorvane
