#include "core/compiler_reading/source_reader.h"

#include <algorithm>
#include <cstring>

#include "core/scan/bytes.h"
#include "core/compiler_reading/keyword_filter.h"
#include "core/compiler_reading/statements.h"
#include "core/scan/keyword_search.h"
#include "core/scan/line_count.h"

namespace quorvane::compiler_reading {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

constexpr char kMark[] = "\xEF\xBB\xBF";

}  // namespace

SourceReader::SourceReader(std::unique_ptr<ByteSource> source, std::size_t block_size)
    : reader_(block_size) {
  reader_.Open(std::move(source));
}

// The reader's lines as they stand now; where the file begins with the
// mark, it is not part of the first line. The first complete line, or the
// end, tells: bytes that end a line within the first three are no mark.
void SourceReader::TakeView() {
  const std::string_view view = reader_.PeekLines();
  data_ = view.data();
  lines_end_ = view.size();
  if (!started_ && !view.empty()) {
    started_ = true;
    if (view.size() >= 3 && std::memcmp(data_, kMark, 3) == 0) begins_with_bom_ = true, pos_ = 3;
  }
}

bool SourceReader::Fill() {
  if (at_end_) return false;
  // Keep the unread bytes, and the line passed over last while its text may
  // still be asked for. Where the reader holds the whole file already (a
  // small one, or the last block), nothing is let go, so that its lines are
  // counted only where a number is asked for.
  const std::size_t keep = skipped_.valid ? std::min(SkippedBegin(&skipped_), pos_) : pos_;
  if (keep > 0 && !reader_.HoldsAllBytes()) {
    CountUpTo(keep);
    counted_ -= keep;
    base_ += keep;
    reader_.Consume(keep);
    pos_ -= keep;
    lines_end_ -= keep;
    skipped_.begin -= std::min(skipped_.begin, keep);
    skipped_.end -= std::min(skipped_.end, keep);
    hit_ = kNone;
    searched_to_ = 0;
  }
  const bool more = reader_.ReadMore();
  if (!more) at_end_ = true;  // every byte left belongs to a line
  TakeView();
  return more || lines_end_ > pos_;
}

std::size_t SourceReader::NextHit(unsigned places) {
  // The keywords' hit is kept for the calls that follow; a definition
  // before it is looked for anew each time, from where the reader stands to
  // that hit, so that each stretch is looked at once.
  const std::size_t hit = NextKeywordHit(places & ~kDefinitionLines);
  if ((places & kDefinitionLines) == 0) return hit;
  const std::size_t definition = FindConstantDefinition(
      std::string_view(data_, lines_end_), pos_, hit == kNone ? lines_end_ : hit);
  return definition != std::string_view::npos ? definition : hit;
}

std::size_t SourceReader::NextKeywordHit(unsigned places) {
  std::size_t from = pos_;
  if (hit_ == kNone ? searched_to_ >= lines_end_ : hit_ >= pos_) {
    // A search from pos_ on stands.
    if (places == hit_places_) return hit_;
    if ((places & ~hit_places_) == 0) {
      // Fewer places, fewer keywords: none of them stands before that
      // search's hit.
      if (hit_ == kNone) return kNone;
      from = hit_;
    }
  }
  hit_places_ = places;
  searched_to_ = lines_end_;
  hit_ = FindReadingKeyword(std::string_view(data_, lines_end_), from, places);
  return hit_;
}

// Passes over the whole lines in [pos_, until), remembering where the last of
// them ends. Where it begins is looked for only when asked, but at once when
// the rest of the buffer is passed over, so that a refill keeps that line only.
void SourceReader::PassOver(std::size_t until) {
  if (until == pos_) return;
  std::size_t end = until - 1;  // its terminator
  if (data_[end] == '\n' && end > pos_ && data_[end - 1] == '\r') --end;
  if (!IsTerminator(data_[end])) end = until;  // the file's last line, without one
  skipped_ = {true, false, pos_, end};
  if (until == lines_end_) SkippedBegin(&skipped_);
  pos_ = until;
}

std::size_t SourceReader::SkippedBegin(Skipped* skipped) {
  if (!skipped->begin_known) {
    skipped->begin = std::max(FindLineStart(std::string_view(data_, skipped->end), skipped->end),
                              skipped->begin);
    skipped->begin_known = true;
  }
  return skipped->begin;
}

bool SourceReader::SkippedLineContinues() {
  if (!taken_skipped_.valid) return false;
  // A blank line, the common one before a header, is told without looking
  // for where it begins (begin is at most where it does).
  std::size_t last = taken_skipped_.end;
  while (last > taken_skipped_.begin && (data_[last - 1] == ' ' || data_[last - 1] == '\t')) --last;
  if (last == taken_skipped_.begin || IsTerminator(data_[last - 1])) return false;
  const std::size_t begin = SkippedBegin(&taken_skipped_);
  return LineContinues(std::string_view(data_ + begin, taken_skipped_.end - begin));
}

// Whether a comment begins on the line before at (the line begins at
// begin): a ';' with no quote before it, so that it stands in no literal.
bool SourceReader::InComment(std::size_t begin, std::size_t at) const {
  for (std::size_t i = begin; i < at; ++i) {
    const char c = data_[i];
    if (c == ';') return true;
    if (c == '"' || c == '\'') return false;
  }
  return false;
}

// Where the line holding at ends, behind its terminator.
std::size_t SourceReader::LineEndBehind(std::size_t at) {
  const std::string_view lines(data_, lines_end_);
  return BehindTerminator(lines, FindLineEnd(lines, at));
}

void SourceReader::TakeLine(std::size_t begin, SourceLine* line) {
  const std::string_view lines(data_, lines_end_);
  const std::size_t end = FindLineEnd(lines, begin);
  line->text = lines.substr(begin, end - begin);
  line->offset = base_ + begin;
  taken_skipped_ = skipped_;
  skipped_.valid = false;
  pos_ = BehindTerminator(lines, end);
}

// Lines are counted in whole stretches, as the reader lets go of them or a
// number is asked for.
void SourceReader::CountUpTo(std::size_t until) {
  if (until <= counted_) return;
  line_number_ += CountTerminators(data_ + counted_, until - counted_, &after_cr_);
  counted_ = until;
}

std::size_t SourceReader::LineNumberAt(std::uint64_t offset) {
  if (offset >= base_) CountUpTo(static_cast<std::size_t>(offset - base_));
  return line_number_;
}

bool SourceReader::NextKeywordLine(SourceLine* line, unsigned places) {
  taken_skipped_.valid = false;  // it was about the line taken before
  for (;;) {
    if (pos_ == lines_end_ && !Fill()) return false;
    if (pos_ == lines_end_) continue;
    const std::size_t hit = NextHit(places);
    if (hit == kNone) {
      PassOver(lines_end_);
      continue;
    }
    const std::size_t begin = std::max(FindLineStart(std::string_view(data_, hit), hit), pos_);
    PassOver(begin);
    if (InComment(begin, hit)) {
      // The rest of the line is a comment: it holds no statement, and is
      // passed over like a line without a keyword.
      PassOver(LineEndBehind(hit));
      continue;
    }
    TakeLine(begin, line);
    return true;
  }
}

bool SourceReader::NextLine(SourceLine* line) {
  taken_skipped_.valid = false;  // it was about the line taken before
  for (;;) {
    if (pos_ == lines_end_ && !Fill()) return false;
    if (pos_ == lines_end_) continue;
    TakeLine(pos_, line);
    return true;
  }
}

void SourceReader::Detach() {
  reader_.Detach();
  at_end_ = true;
  TakeView();
}

}  // namespace quorvane::compiler_reading
