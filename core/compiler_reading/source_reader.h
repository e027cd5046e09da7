// Reads one source file for the compiler-rules reading: lines over a
// ByteSource, with the lines that hold none of the reading's keywords passed
// over in blocks. (A reader of its own: the shared LineReader reads from the
// disk only.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/compiler_reading/keyword_filter.h"
#include "core/file_system.h"

namespace quorvane::compiler_reading {

struct SourceLine {
  std::string_view text;     // without its terminator; valid until the next call
  std::uint64_t offset = 0;  // where it begins in the file (the mark counted)
};

// How a SourceReader's bytes arrive: a file of in_place_from bytes or more
// is shown in place where its source can (see ByteSource::Show), in windows
// of window bytes; others, and all when in_place is false, are read into a
// buffer. As for LineReader, a file smaller than a window is read.
struct SourceBytes {
  bool in_place = true;
  std::size_t in_place_from = std::size_t{4} << 20;
  std::size_t window = std::size_t{4} << 20;
};

class SourceReader {
 public:
  explicit SourceReader(std::unique_ptr<ByteSource> source, SourceBytes bytes = {});

  // The next line that holds, in any letter case, one of PROCEDURE, INCLUDE,
  // MODULE, MACRO or COMPILER (those of keywords, see ReadingKeyword) where
  // FindReadingKeyword finds it, before any comment of the line: every
  // statement the reading looks at begins on such a line. False at the end.
  bool NextKeywordLine(SourceLine* line, unsigned keywords = kAllKeywords);
  // The very next line, for a statement continued onto it.
  bool NextLine(SourceLine* line);

  // Whether the line before the one taken last was passed over and its code
  // continues onto that one, whose first statement then ends a statement of
  // no interest. Asked only for the lines that need it, before reading on.
  bool SkippedLineContinues();

  // Reads the rest into memory and closes the file, so that a file waiting
  // for a nested one holds no open file.
  void Detach();

  // The 1-based number of the line that begins at offset: that of the line
  // taken last, or of a later one. Lines are counted only when asked and in
  // the stretches the reader lets go of, not line by line.
  std::size_t LineNumberAt(std::uint64_t offset);

  bool begins_with_bom() const { return begins_with_bom_; }
  // A read failed: the file counts as one that cannot be read.
  bool failed() const { return failed_; }
  // The file was shown in place and was cut short or changed meanwhile, so
  // its lines may not be those a read gives (zero bytes may have stood in
  // for lost ones): a caller that must give exactly what reading gives
  // reads it again without in_place. Asked once the lines are used.
  bool changed();

 private:
  bool Fill();  // false at the end of the file
  bool ReadMore(bool* last);
  bool ShowMore(bool* last);
  void DetachShown();
  std::size_t NextHit(unsigned keywords);
  // end: where the line ends, when known (npos: it is looked for).
  void TakeLine(std::size_t begin, SourceLine* line, std::size_t end = std::string_view::npos);
  bool InComment(std::size_t begin, std::size_t at) const;
  std::size_t LineEndBehind(std::size_t begin, std::size_t at);
  void NoteCountedTo(std::size_t begin, std::size_t end, std::size_t behind);
  void PassOver(std::size_t until);
  void CountUpTo(std::size_t until);

  std::unique_ptr<ByteSource> source_;
  SourceBytes bytes_;
  // The bytes from data_[0] to data_[end_]: the buffer's, or the window shown.
  const char* data_ = nullptr;
  bool shown_ = false, changed_ = false;
  // The source counts the lines of what it shows (see CountLinesShown): the
  // reader's own count below is not kept until the source is let go.
  bool source_counts_ = false;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t pos_ = 0, end_ = 0, lines_end_ = 0;
  // Lines are counted as the reader goes, in whole stretches: up to counted_
  // in the buffer, line_number_ is the number of the line there.
  std::uint64_t base_ = 0;  // file offset of data_[0]
  std::size_t counted_ = 0;
  std::size_t line_number_ = 1;
  bool after_cr_ = false;
  // The terminators counted on the way, by the keyword search and for the
  // lines taken, in stretches data_[from, to) in buffer order (contiguous
  // ones merged): counting goes over the bytes between them and takes each
  // stretch it reaches, or counts back from the end of the one it stops in.
  struct Counted {
    std::size_t from = 0, to = 0, lines = 0;
  };
  std::vector<Counted> searched_counts_;
  std::size_t next_searched_count_ = 0;
  bool at_end_ = false, failed_ = false, started_ = false, begins_with_bom_ = false;
  // The last line passed over while no line has been taken after it (kept
  // in the buffer); begin is a lower bound until begin_known.
  struct Skipped {
    bool valid = false, begin_known = false;
    std::size_t begin = 0, end = 0;
  };
  Skipped skipped_;
  Skipped taken_skipped_;  // the one right before the line taken last
  std::size_t SkippedBegin(Skipped* skipped);
  // The next place one of hit_keywords_ stands at or after pos_; npos when
  // none does before searched_to_.
  std::size_t hit_ = std::string_view::npos;
  std::size_t searched_to_ = 0;
  unsigned hit_keywords_ = 0;
  // Where the line of hit_ begins and ends, when the search told it; npos
  // otherwise.
  std::size_t hit_line_ = std::string_view::npos;
  std::size_t hit_line_end_ = std::string_view::npos;
};

}  // namespace quorvane::compiler_reading
