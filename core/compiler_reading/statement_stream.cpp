#include "core/compiler_reading/statement_stream.h"

#include "core/compiler_reading/keyword_filter.h"

namespace quorvane::compiler_reading {
namespace {

// The words that begin the statements the walk looks at.
bool BeginsStatementOfInterest(std::string_view word) {
  if (word.size() < 5) return false;
  switch (word[0] | 0x20) {
    case 'c':
      return EqualsAnyCase(word.substr(0, 8), "COMPILER");
    case 'e':
      return EqualsAnyCase(word, "ENDMODULE") || EqualsAnyCase(word, "ENDMACRO");
    case 'i':
      return EqualsAnyCase(word, "INCLUDEFILE") || EqualsAnyCase(word, "INCLUDEPATH");
    case 'm':
      return EqualsAnyCase(word, "MODULE") || EqualsAnyCase(word, "MACRO");
    case 'p':
      return EqualsAnyCase(word.substr(0, 9), "PROCEDURE");
    case 'r':
      return EqualsAnyCase(word, "RUNTIME");
    case 'x':
      return EqualsAnyCase(word, "XINCLUDEFILE");
    default:
      return false;
  }
}

// The same where a procedure header changes nothing (it gives no Declare
// line there): most procedures of a project stand in modules.
bool BeginsStatementOfInterestButProcedure(std::string_view word) {
  const char first = static_cast<char>(word.empty() ? 0 : word[0] | 0x20);
  return first != 'p' && first != 'r' && BeginsStatementOfInterest(word);
}

bool BeginsDirective(std::string_view word) {
  return word.size() >= 8 && EqualsAnyCase(word.substr(0, 8), "COMPILER");
}

struct Looked {
  unsigned keywords;  // those the search looks for
  bool (*of_interest)(std::string_view first_word);
};

Looked LookedAt(Interest interest) {
  switch (interest) {
    case Interest::kEverything:
      return {kAllKeywords, BeginsStatementOfInterest};
    case Interest::kAllButProcedures:
      return {kAllKeywords & ~kProcedureKeyword, BeginsStatementOfInterestButProcedure};
    case Interest::kDirectivesOnly:
      break;
  }
  return {kCompilerKeyword, BeginsDirective};
}

}  // namespace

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
  while (code_.statements.size() == 1 && code_.continues && reader_->NextLine(&line)) {
    TakeLine(line);
    next_ = 1;
  }
}

bool StatementStream::Next(Statement* out, bool in_macro, Interest interest) {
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
          if (code_.statements.size() > 1 || !code_.continues) break;
        }
        out->text = out->joined;
      }
      out->comment = code_.comment == std::string_view::npos ? std::string_view()
                                                             : line_.substr(code_.comment);
      return true;
    }
    SourceLine line;
    const Looked looked = LookedAt(interest);
    if (!reader_->NextKeywordLine(&line, looked.keywords)) return false;
    // Many lines the keyword search stops at hold one statement the walk has
    // nothing to do with: those are told without splitting the line (and
    // whether they continue a line before does not matter then).
    if (OneStatementOfNoInterest(line.text, looked.of_interest)) continue;
    TakeLine(line);
    if (!in_macro && reader_->SkippedLineContinues()) SkipContinuedPart();
  }
}

}  // namespace quorvane::compiler_reading
