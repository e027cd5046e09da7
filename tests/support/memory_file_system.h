// A tree of files held in memory, for walk and run tests: no disk, any depth
// or width in a fraction of the time, and faults the disk cannot be made to
// show on demand (a read failing in the middle of a file, a file changing
// between two reads).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/files/file_system.h"

namespace quorvane::testing {

class MemoryFileSystem : public FileSystem {
 public:
  // Adds or replaces a file; its directories exist from then on.
  void AddFile(const std::string& path, std::string contents);
  void RemoveFile(const std::string& path);
  void AddDirectory(const std::string& path);

  // Reads of path fail once `offset` bytes have been handed out.
  void FailReadAt(const std::string& path, std::size_t offset);
  // path exists (SizeOf gives its size) but its next `times` opens fail
  // (all of them by default): a file held by another program for a while.
  void RefuseOpen(const std::string& path, std::size_t times = static_cast<std::size_t>(-1));
  // Another program writes path while it is read: once a source of it has
  // handed out `offset` bytes, the file holds `contents` (the source reads
  // on at the same place in them, and tells it changed). So for the next
  // `times` opens, each writing back the contents before it.
  void ChangeWhileRead(const std::string& path, std::size_t offset, std::string contents,
                       std::size_t times = 1);
  // Each open of path after the first `opens` ones sees `contents` instead.
  void ChangeAfterOpens(const std::string& path, std::size_t opens, std::string contents);

  // The files' bytes as they are now, for a plain reading of the same tree
  // to compare with; reads through it are not counted as opens. A file that
  // refuses to be opened cannot be read through it either.
  std::function<bool(const std::string& path, std::string* bytes)> Reader() const;

  // How often path has been opened for reading.
  std::size_t OpenCount(const std::string& path) const;
  // Sources open now (opened and not yet destroyed), and the most at once.
  std::size_t OpenNow() const { return *open_now_; }
  std::size_t MostOpenAtOnce() const { return most_open_; }

  // What WorkingDirectory gives: empty by default, as if every path were
  // absolute.
  std::string working_directory;
  std::string WorkingDirectory() override { return working_directory; }

  // The most sources open at once, as the system's limit on open files
  // (0: none): an open beyond it fails for want of a file.
  std::size_t open_limit = 0;

  std::int64_t SizeOf(const std::string& path) override;
  std::unique_ptr<ByteSource> OpenForReading(const std::string& path) override;
  std::unique_ptr<ByteSource> OpenReportingLimit(const std::string& path,
                                                 bool* out_of_files) override;

 private:
  struct File {
    std::shared_ptr<const std::string> contents;
    std::size_t fail_at = static_cast<std::size_t>(-1);
    std::size_t refusals = 0;  // opens still to fail
    std::size_t change_after = static_cast<std::size_t>(-1);
    std::shared_ptr<const std::string> changed;
    std::size_t opens = 0;
    std::size_t rewrite_at = 0, rewrites = 0;
    std::shared_ptr<const std::string> rewrite_to;
  };
  static std::string Key(const std::string& path);
  File* Find(const std::string& path);

  std::map<std::string, File> files_;
  std::map<std::string, bool> directories_;
  std::shared_ptr<std::size_t> open_now_ = std::make_shared<std::size_t>(0);
  std::size_t most_open_ = 0;
};

}  // namespace quorvane::testing
