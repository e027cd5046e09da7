/*
 * Hands out statements by index from the spans of the line split last, and asks the reader for
 * another keyword line once next_ has passed them all. Taking a line replaces line_, code_ and
 * next_ together, so what is still needed of the old line is copied or counted first.
 */
#include "core/compiler_reading/statement_stream.h"

namespace quorvane::compiler_reading {
std::string_view StatementStream::Text(std::size_t index) const {
  const StatementSpan& span = code_.statements[index];
  return TrimBlanks(line_.substr(span.begin, span.end - span.begin));
}

std::size_t StatementStream::LineNumber() {
  if (line_number_ == 0) line_number_ = reader_->LineNumberAt(line_offset_);
  return line_number_;
}

void StatementStream::TakeLine(const SourceLine& line) {
  line_ = line.text;
  line_offset_ = line.offset;
  line_number_ = 0;
  SplitLine(line_, &code_);
  next_ = 0;
}

// A line whose first statement belongs to the statement of the line before.
void StatementStream::SkipContinuedPart() {
  next_ = 1;
  SourceLine line;
  // A single span that continues lies wholly inside the skipped statement, so another line is
  // taken; a second span means a ':' ended it.
  while (code_.statements.size() == 1 && code_.continues && reader_->NextLine(&line)) {
    TakeLine(line);
    next_ = 1;
  }
}

bool StatementStream::Next(Statement* out, bool in_macro, unsigned places) {
  for (;;) {
    if (next_ < code_.statements.size()) {
      const std::size_t index = next_++;
      out->line = 0;
      out->text = Text(index);
      if (index + 1 == code_.statements.size() && code_.continues && !in_macro) {
        // A header or expression over several lines: its parts trimmed and
        // joined by one space.
        out->joined.assign(out->text);
        out->line = LineNumber();  // before the reader moves on
        SourceLine line;
        while (reader_->NextLine(&line)) {
          TakeLine(line);
          next_ = 1;
          const std::string_view part = Text(0);
          if (!part.empty()) {
            if (!out->joined.empty()) out->joined += ' ';
            out->joined.append(part);
          }
          // If this line is "b : c +", b ends the statement: continues then speaks of c, which
          // next_ = 1 leaves for the next call.
          if (code_.statements.size() > 1 || !code_.continues) break;
        }
        // Set only after the loop, as appending may move the bytes of joined.
        out->text = out->joined;
      }
      out->comment = code_.comment == std::string_view::npos ? std::string_view()
                                                             : line_.substr(code_.comment);
      return true;
    }
    SourceLine line;
    if (!reader_->NextKeywordLine(&line, places)) return false;
    TakeLine(line);
    if (!in_macro && reader_->SkippedLineContinues()) SkipContinuedPart();
  }
}

}  // namespace quorvane::compiler_reading
