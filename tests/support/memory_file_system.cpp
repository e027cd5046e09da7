/*
 * Holds each file as a shared, immutable string under a normalized path and hands out sources that
 * read from it. The fault setters only mark the record of a file already added, and do nothing for
 * an unknown path. Opening a file applies those marks and copies what the source needs, so a mark
 * set later does not reach sources already open. Sources share the count of open ones, while a
 * pending rewrite calls back into the file system, which must therefore outlive that source.
 */
#include "tests/support/memory_file_system.h"

#include <algorithm>
#include <vector>
#include <cstring>

namespace quorvane::testing {
namespace {

// A rewrite of a file by another program while a source reads it.
struct Rewrite {
  std::size_t at;
  std::shared_ptr<const std::string> contents;
  std::function<void(std::shared_ptr<const std::string>)> done;  // the file holds them now
};

class MemorySource : public ByteSource {
 public:
  MemorySource(std::shared_ptr<const std::string> contents, std::size_t fail_at,
               std::shared_ptr<std::size_t> open_now, Rewrite rewrite)
      : contents_(std::move(contents)),
        size_(static_cast<std::int64_t>(contents_->size())),
        fail_at_(fail_at),
        open_now_(std::move(open_now)),
        rewrite_(std::move(rewrite)) {
    ++*open_now_;
  }
  ~MemorySource() override { --*open_now_; }

  ReadStatus Read(char* buffer, std::size_t size, std::size_t* count) override {
    *count = 0;
    // The swap comes with the first read after `at` bytes are out, and moving the pointer empties
    // it, so it happens once. With "abcdef" and at 3, a read of 10 gives "abc"; the next one goes
    // on from position 3 of the new contents.
    if (rewrite_.contents && pos_ >= rewrite_.at) {
      contents_ = std::move(rewrite_.contents);
      changed_ = true;
      rewrite_.done(contents_);
    }
    // With fail_at equal to the file's length, all bytes are delivered and the read after them
    // fails instead of reporting the end.
    if (pos_ >= fail_at_) return ReadStatus::kError;
    std::size_t limit = std::min(contents_->size(), fail_at_);
    if (rewrite_.contents) limit = std::min(limit, rewrite_.at);
    // The new contents may be shorter than pos_; the comparison keeps the unsigned subtraction
    // from wrapping, and the source then reports its end.
    std::size_t take = std::min(size, limit > pos_ ? limit - pos_ : 0);
    if (take == 0) return pos_ >= fail_at_ ? ReadStatus::kError : ReadStatus::kEnd;
    std::memcpy(buffer, contents_->data() + pos_, take);
    pos_ += take;
    *count = take;
    return ReadStatus::kData;
  }

  std::int64_t Size() override { return size_; }
  bool Changed() override { return changed_; }

 private:
  std::shared_ptr<const std::string> contents_;
  std::int64_t size_;  // as opened
  std::size_t pos_ = 0;
  std::size_t fail_at_;
  std::shared_ptr<std::size_t> open_now_;
  Rewrite rewrite_;
  bool changed_ = false;
};

}  // namespace

// As on the POSIX disk layer, a backslash names a separator, trailing and
// repeated separators are dropped and '.' and '..' parts are resolved; names
// are otherwise compared byte for byte.
std::string MemoryFileSystem::Key(const std::string& path) {
  std::string key = path;
  std::replace(key.begin(), key.end(), '\\', '/');
  std::vector<std::string> parts;
  std::size_t begin = 0;
  while (begin <= key.size()) {
    std::size_t end = key.find('/', begin);
    if (end == std::string::npos) end = key.size();
    const std::string part = key.substr(begin, end - begin);
    if (part == "..") {
      // A ".." takes back the part before it, so "a/b/../c" gives "a/c". With nothing to take back
      // it is kept in a relative path ("../x") and dropped at the root ("/../x" gives "/x").
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (key.empty() || key[0] != '/') {
        parts.push_back(part);
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    begin = end + 1;
  }
  std::string result = !key.empty() && key[0] == '/' ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) result += (i > 0 ? "/" : "") + parts[i];
  // A path that resolves to nothing, such as ".", keeps its own text as key.
  return result.empty() ? key : result;
}

void MemoryFileSystem::AddFile(const std::string& path, std::string contents) {
  std::string key = Key(path);
  // Only the contents are replaced: marks and open count stay with the record, and open sources
  // keep the old string alive.
  files_[key].contents = std::make_shared<const std::string>(std::move(contents));
  // For "a/b/c.txt" this records "a/b", then "a". Stopping at slash 0 matters: slash - 1 would
  // wrap around there and find the same slash again.
  for (std::size_t slash = key.rfind('/'); slash != std::string::npos && slash > 0;
       slash = key.rfind('/', slash - 1))
    directories_[key.substr(0, slash)] = true;
}

void MemoryFileSystem::RemoveFile(const std::string& path) { files_.erase(Key(path)); }

void MemoryFileSystem::AddDirectory(const std::string& path) { directories_[Key(path)] = true; }

MemoryFileSystem::File* MemoryFileSystem::Find(const std::string& path) {
  auto found = files_.find(Key(path));
  return found == files_.end() ? nullptr : &found->second;
}

void MemoryFileSystem::FailReadAt(const std::string& path, std::size_t offset) {
  if (File* file = Find(path)) file->fail_at = offset;
}

void MemoryFileSystem::RefuseOpen(const std::string& path, std::size_t times) {
  if (File* file = Find(path)) file->refusals = times;
}

void MemoryFileSystem::ChangeAfterOpens(const std::string& path, std::size_t opens,
                                        std::string contents) {
  if (File* file = Find(path)) {
    file->change_after = opens;
    file->changed = std::make_shared<const std::string>(std::move(contents));
  }
}

void MemoryFileSystem::ChangeWhileRead(const std::string& path, std::size_t offset,
                                       std::string contents, std::size_t times) {
  if (File* file = Find(path)) {
    file->rewrite_at = offset;
    file->rewrites = times;
    file->rewrite_to = std::make_shared<const std::string>(std::move(contents));
  }
}

std::function<bool(const std::string&, std::string*)> MemoryFileSystem::Reader() const {
  return [this](const std::string& path, std::string* bytes) {
    // Looks the file up at each call, so later changes show, and leaves the refusals as they are
    // instead of using one up.
    auto found = files_.find(Key(path));
    if (found == files_.end() || found->second.refusals > 0) return false;
    *bytes = *found->second.contents;
    return true;
  };
}

std::size_t MemoryFileSystem::OpenCount(const std::string& path) const {
  auto found = files_.find(Key(path));
  return found == files_.end() ? 0 : found->second.opens;
}

std::int64_t MemoryFileSystem::SizeOf(const std::string& path) {
  if (path.empty()) return -1;
  if (File* file = Find(path)) return static_cast<std::int64_t>(file->contents->size());
  // -2 tells a directory from a path that does not exist, -1.
  return directories_.count(Key(path)) ? -2 : -1;
}

// The limit is checked before opening, since a successful open raises the count itself: with a
// limit of 2 and one source open, checking afterwards would report the permitted second open as
// refused.
std::unique_ptr<ByteSource> MemoryFileSystem::OpenReportingLimit(const std::string& path,
                                                                 bool* out_of_files) {
  *out_of_files = open_limit > 0 && *open_now_ >= open_limit;
  return OpenForReading(path);
}

std::unique_ptr<ByteSource> MemoryFileSystem::OpenForReading(const std::string& path) {
  File* file = Find(path);
  // An open beyond the limit returns here, before it can use up a refusal or count as an open.
  if (file == nullptr || (open_limit > 0 && *open_now_ >= open_limit)) return nullptr;
  if (file->refusals > 0) {
    --file->refusals;
    return nullptr;
  }
  ++file->opens;
  // The count is already raised, so with change_after 1 the first open sees the old contents and
  // the second the changed ones. Each later open puts the changed contents in place again.
  if (file->opens > file->change_after) file->contents = file->changed;
  Rewrite rewrite{file->rewrite_at, nullptr, {}};
  if (file->rewrites > 0) {
    // Used up by the open itself, even if the source is never read as far as the offset.
    --file->rewrites;
    // Each rewrite puts the other of the two contents in place.
    rewrite.contents = file->rewrite_to;
    // The record is looked up by key when the rewrite happens, as the file may have been removed
    // since the open. With contents A, rewrite_to B and two rewrites, the first source turns A
    // into B and the second, opened after that, B into A.
    rewrite.done = [this, key = Key(path),
                    old = file->contents](std::shared_ptr<const std::string> now) {
      if (File* changed = Find(key)) {
        changed->contents = std::move(now);
        changed->rewrite_to = old;
      }
    };
  }
  auto source =
      std::make_unique<MemorySource>(file->contents, file->fail_at, open_now_, std::move(rewrite));
  // Taken after the source is built, because its constructor raises the count.
  most_open_ = std::max(most_open_, *open_now_);
  return source;
}

}  // namespace quorvane::testing
