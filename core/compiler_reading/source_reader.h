// Reads one source file for the compiler-rules reading: lines over the
// LineReader both readings share, with the lines that hold none of the
// reading's keywords passed over in blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/compiler_reading/keyword_filter.h"
#include "core/scan/line_reader.h"
#include "core/files/file_system.h"

namespace quorvane::compiler_reading {

struct SourceLine {
  std::string_view text;     // without its terminator; valid until the next call
  std::uint64_t offset = 0;  // where it begins in the file (the mark counted)
};

class SourceReader {
 public:
  // block_size: see LineReader.
  explicit SourceReader(std::unique_ptr<ByteSource> source,
                        std::size_t block_size = kReadBlockSize);

  // The next line that holds a keyword looked for in places (see
  // KeywordPlace) where FindReadingKeyword finds it, before any comment of
  // the line: every statement the reading looks at there begins on such a
  // line. False at the end.
  bool NextKeywordLine(SourceLine* line, unsigned places = kEveryPlace);
  // The very next line, for a statement continued onto it.
  bool NextLine(SourceLine* line);

  // Whether the line before the one taken last was passed over and its code
  // continues onto that one, whose first statement then ends a statement of
  // no interest. Asked only for the lines that need it, before reading on.
  bool SkippedLineContinues();

  // Reads the rest into memory and closes the file, so that a file waiting
  // for a nested one holds no open file (see LineReader::Detach).
  void Detach();
  // Whether Detach leaves the lines where they are (see LineReader).
  bool DetachKeepsLines() const { return reader_.DetachKeepsBytes(); }

  // The 1-based number of the line that begins at offset: that of the line
  // taken last, or of a later one. Lines are counted only when asked and in
  // the stretches the reader lets go of, not line by line.
  std::size_t LineNumberAt(std::uint64_t offset);

  bool begins_with_bom() const { return begins_with_bom_; }
  // A read failed: the file counts as one that cannot be read.
  bool failed() const { return reader_.failed(); }
  // The file changed while it was read (see LineReader::changed).
  bool changed() const { return reader_.changed(); }

 private:
  bool Fill();  // false at the end of the file
  void TakeView();
  std::size_t NextHit(unsigned places);
  std::size_t NextKeywordHit(unsigned places);
  void TakeLine(std::size_t begin, SourceLine* line);
  bool InComment(std::size_t begin, std::size_t at) const;
  std::size_t LineEndBehind(std::size_t at);
  void PassOver(std::size_t until);
  void CountUpTo(std::size_t until);

  LineReader reader_;
  // The reader's complete lines from the first byte still kept: data_[0] is
  // at the reader's read position, and bytes are consumed there only when
  // more are read.
  const char* data_ = nullptr;
  std::size_t pos_ = 0, lines_end_ = 0;
  // Lines are counted as the reader goes, in whole stretches: up to counted_
  // in the buffer, line_number_ is the number of the line there.
  std::uint64_t base_ = 0;  // file offset of data_[0]
  std::size_t counted_ = 0;
  std::size_t line_number_ = 1;
  bool after_cr_ = false;
  bool at_end_ = false, started_ = false, begins_with_bom_ = false;
  unsigned hit_places_ = 0;  // see hit_
  // The last line passed over while no line has been taken after it (kept
  // in the buffer); begin is a lower bound until begin_known.
  struct Skipped {
    bool valid = false, begin_known = false;
    std::size_t begin = 0, end = 0;
  };
  Skipped skipped_;
  Skipped taken_skipped_;  // the one right before the line taken last
  std::size_t SkippedBegin(Skipped* skipped);
  // The next place a keyword of hit_places_ stands at or after pos_; npos when
  // none does before searched_to_.
  std::size_t hit_ = std::string_view::npos;
  std::size_t searched_to_ = 0;
};

}  // namespace quorvane::compiler_reading
