// The statements of one source file, one at a time, in the compiler's
// terms: split at ':' outside literals, without comments, a statement
// continued over lines joined into one. Lines without any statement of
// interest to the walk are passed over unread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/compiler_reading/source_reader.h"
#include "core/compiler_reading/statements.h"

namespace quorvane::compiler_reading {

struct Statement {
  std::string_view text;     // blanks trimmed
  std::string joined;        // holds text when it was continued over lines
  std::size_t line = 0;      // where it begins; 0: the line the stream is on
  std::string_view comment;  // of the line where it ends
};

class StatementStream {
 public:
  void Open(std::unique_ptr<ByteSource> source, std::size_t block_size = kReadBlockSize) {
    reader_.emplace(std::move(source), block_size);
  }

  // The next statement; false at the end of the file. Inside a macro's body
  // (text pasted where the macro is used) no line carries on to the next,
  // or the body's end would be lost. The lines without a keyword looked for
  // in places (see KeywordPlace) are passed over. out is valid until the
  // next call.
  bool Next(Statement* out, bool in_macro, unsigned places);

  // The number of the line the stream is on (where a statement with line 0
  // begins).
  std::size_t LineNumber();

  // Holds the rest of the file in memory and closes it, while the walk reads
  // a file included here; the rest of the current line stays to be taken.
  void Detach() {
    LineNumber();  // counted while its line is still in the reader
    // Where the reader moves its bytes to take in the rest, the line's
    // statements still to be taken are read from a copy.
    if (!reader_->DetachKeepsLines() &&
        line_.data() != held_.data()) {  // not already held (a second include on the line)
      held_.assign(line_);
      line_ = held_;
    }
    reader_->Detach();
  }

  const SourceReader& reader() const { return *reader_; }

 private:
  void TakeLine(const SourceLine& line);
  void SkipContinuedPart();
  std::string_view Text(std::size_t index) const;

  // Held in place: a walk deep in an include chain holds one per level.
  std::optional<SourceReader> reader_;
  // The line being split: a view into the reader's buffer, which stays put
  // until the reader is called again (or into held_ after a Detach).
  std::string_view line_;
  std::string held_;
  std::uint64_t line_offset_ = 0;
  std::size_t line_number_ = 0;  // 0 until asked for
  LineCode code_;
  std::size_t next_ = 0;  // the next statement of line_ to take
};

}  // namespace quorvane::compiler_reading
