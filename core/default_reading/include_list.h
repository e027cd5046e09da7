// The ordered list of the files taking part in a declaration run, with one
// current position, and an index from path to entry so that looking a path up
// does not walk the list (a tree of thousands of files would make every run
// quadratic otherwise).
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorvane {

class IncludeList {
 public:
  void ClearEntries();
  // Inserts an entry with an empty path after the current one (at the front
  // when the position is before the first entry) and makes it current.
  void AddEntry();
  // The entry before the removed one becomes current, or the position moves
  // before the first entry.
  void RemoveCurrentEntry();
  void ResetPosition();
  // Moves on one entry; at the end reports false and stays where it is.
  bool NextEntry();
  void LastEntry();

  bool HasCurrent() const { return current_ != kBeforeFirst; }
  const std::string& CurrentPath() const { return entries_[current_]; }
  void SetCurrentPath(std::string path);

  // Makes the first entry whose path equals path byte for byte current and
  // reports true; without one the last entry is left current.
  bool Find(const std::string& path);

  std::size_t size() const { return entries_.size(); }
  const std::vector<std::string>& paths() const { return entries_; }

 private:
  static constexpr std::size_t kBeforeFirst = static_cast<std::size_t>(-1);
  bool AtTail() const { return current_ + 1 == entries_.size(); }
  void Forget(std::size_t index);
  void Remember(std::size_t index);

  std::vector<std::string> entries_;
  std::size_t current_ = kBeforeFirst;
  // Path -> index of its first entry. The walk only ever changes the list at
  // its end, which keeps this exact in O(1); any other change marks it stale
  // and the next lookup rebuilds it.
  std::unordered_map<std::string, std::size_t> first_index_;
  bool index_stale_ = false;
};

}  // namespace quorvane
