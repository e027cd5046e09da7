#include "core/compiler_reading/source_reader.h"

#include <algorithm>
#include <cstring>

#include "core/compiler_reading/keyword_filter.h"
#include "core/compiler_reading/statements.h"
#include "core/keyword_search.h"
#include "core/line_count.h"

namespace quorvane::compiler_reading {
namespace {

constexpr std::size_t kBlock = 128 * 1024;
constexpr std::size_t kNone = std::string_view::npos;

constexpr char kMark[] = "\xEF\xBB\xBF";

bool IsTerminator(char c) { return c == '\n' || c == '\r' || c == '\0'; }

}  // namespace

SourceReader::SourceReader(std::unique_ptr<ByteSource> source, SourceBytes bytes)
    : source_(std::move(source)), bytes_(bytes) {}

bool SourceReader::Fill() {
  if (at_end_) return false;
  // Keep the unread bytes, and the line passed over last while its text may
  // still be asked for.
  const std::size_t keep = skipped_.valid ? std::min(SkippedBegin(&skipped_), pos_) : pos_;
  if (keep > 0) {
    if (source_counts_) {
      counted_ = std::max(counted_, keep);  // the source counts
    } else {
      CountUpTo(keep);
    }
    counted_ -= keep;
    base_ += keep;
    if (shown_) {
      data_ += keep;  // until the next window comes
    } else {
      std::memmove(buffer_.get(), buffer_.get() + keep, end_ - keep);
    }
    end_ -= keep;
    pos_ -= keep;
    lines_end_ -= keep;
    skipped_.begin -= std::min(skipped_.begin, keep);
    skipped_.end -= std::min(skipped_.end, keep);
    hit_ = kNone;
    searched_to_ = 0;
    searched_counts_.clear();
    next_searched_count_ = 0;
  }
  if (!source_) {
    at_end_ = true;
    lines_end_ = end_;
    return end_ > pos_;
  }
  if (base_ == 0 && end_ == 0 && bytes_.in_place && source_->Size() >= 0 &&
      static_cast<std::uint64_t>(source_->Size()) >= bytes_.in_place_from) {
    std::string_view window;
    shown_ = source_->Show(0, bytes_.window, &window);  // else the file is read
    // Where the source counts the lines of what it shows, on its own
    // thread, the search need not.
    source_counts_ = shown_ && source_->CountLinesShown();
  }
  bool last = false;
  const bool more = shown_ ? ShowMore(&last) : ReadMore(&last);
  if (!more) {
    at_end_ = true;
    if (!shown_) source_.reset();  // a shown file's last window stays until the end
    lines_end_ = end_;
    return end_ > pos_;
  }
  if (!started_) {
    // The mark is not part of the first line. Until three bytes are in (or
    // fewer that could not begin a mark), no line is handed out.
    const std::size_t have = std::min<std::size_t>(end_, 3);
    if (std::memcmp(data_, kMark, have) != 0) {
      started_ = true;
    } else if (have == 3) {
      started_ = begins_with_bom_ = true;
      pos_ = 3;
    } else if (!last) {
      lines_end_ = pos_;
      return true;
    }
  }
  if (last) {  // every byte left belongs to a line
    at_end_ = true;
    lines_end_ = end_;
    return true;
  }
  // Complete lines end behind the last terminator; a CR as the very last
  // byte may be the first half of a CR LF.
  std::size_t last_line_end = data_[end_ - 1] == '\r' ? end_ - 1 : end_;
  while (last_line_end > pos_ && !IsTerminator(data_[last_line_end - 1])) --last_line_end;
  lines_end_ = std::max(last_line_end, pos_);
  return true;
}

// Reads behind the bytes kept; false when nothing more came. A read of the
// file never tells it has reached the end before the next read finds none.
bool SourceReader::ReadMore(bool* last) {
  *last = false;
  if (capacity_ - end_ < kBlock / 2) {
    const std::size_t bigger = std::max(kBlock, capacity_ * 2);
    std::unique_ptr<char[]> grown(new char[bigger]);
    if (end_ > 0) std::memcpy(grown.get(), buffer_.get(), end_);
    buffer_ = std::move(grown);
    capacity_ = bigger;
  }
  data_ = buffer_.get();
  std::size_t got = 0;
  const ReadStatus status = source_->Read(buffer_.get() + end_, capacity_ - end_, &got);
  if (status != ReadStatus::kData) {
    failed_ = status == ReadStatus::kError;
    return false;
  }
  end_ += got;
  return true;
}

// The next window begins with the bytes kept and holds twice as many at
// least, so that a line longer than a window comes whole; a shorter one than
// asked for reaches the end of the file.
bool SourceReader::ShowMore(bool* last) {
  const std::size_t kept = end_;
  const std::size_t wanted = std::max(bytes_.window, 2 * kept + 1);
  std::string_view window;
  if (!source_->Show(base_, wanted, &window)) {
    // A failed look at the file: it counts as one that cannot be read, and
    // the bytes of the window left are gone.
    failed_ = true;
    data_ = nullptr;
    pos_ = end_ = lines_end_ = counted_ = 0;
    skipped_.valid = taken_skipped_.valid = false;
    return false;
  }
  data_ = window.data();
  end_ = window.size();
  *last = end_ < wanted;
  if (end_ < kept) {
    // The file was cut short behind the bytes kept: what the reader held of
    // them is gone. The file ends here; its lines were not those a read
    // gives, which changed() tells.
    pos_ = end_ = lines_end_ = counted_ = 0;
    skipped_.valid = taken_skipped_.valid = false;
    return false;
  }
  return end_ > kept;
}

bool SourceReader::changed() {
  if (shown_ && source_ && source_->ChangedWhileShown()) changed_ = true;
  return changed_;
}

std::size_t SourceReader::NextHit(unsigned keywords) {
  std::size_t from = pos_;
  bool count = !source_counts_;
  if (hit_ == kNone ? searched_to_ >= lines_end_ : hit_ >= pos_) {
    // A search from pos_ on stands (and counted its stretch, where the
    // reader counts).
    if (keywords == hit_keywords_) return hit_;
    if ((keywords & ~hit_keywords_) == 0) {
      // Fewer keywords: none of them stands before that search's hit.
      if (hit_ == kNone) return kNone;
      from = hit_;
    } else {
      count = false;
    }
  }
  // The stretch searched is counted in the same pass.
  const bool after_cr = from > 0 ? data_[from - 1] == '\r' : after_cr_;
  TerminatorCount counted;
  const std::string_view lines(data_, lines_end_);
  hit_keywords_ = keywords;
  searched_to_ = lines_end_;
  hit_line_ = hit_line_end_ = kNone;
  if (!count) {
    // The line of the hit, where the search could tell it.
    LineBounds bounds;
    hit_ = FindReadingKeywordLocating(lines, from, &bounds, keywords);
    if (hit_ != kNone) hit_line_ = bounds.begin, hit_line_end_ = bounds.end;
    return hit_;
  }
  hit_ = FindReadingKeywordCounting(lines, from, after_cr, &counted, keywords);
  // Searched from a line's start (pos_), or past a terminator, the search
  // knows where the line of its hit begins; and mostly where it ends.
  if (hit_ != kNone && counted.to == hit_) {
    if (from == pos_ || counted.line_start > from) hit_line_ = counted.line_start;
    hit_line_end_ = counted.line_end;
  }
  if (!searched_counts_.empty() && searched_counts_.back().to == from) {
    searched_counts_.back().to = counted.to;
    searched_counts_.back().lines += counted.lines;
  } else if (counted.to > from) {
    searched_counts_.push_back({from, counted.to, counted.lines});
  }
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

// Where the line holding at (begun at begin; the place the search found
// last) ends, behind its terminator; the count of the searches, where it
// stands inside the line, goes on to there.
std::size_t SourceReader::LineEndBehind(std::size_t begin, std::size_t at) {
  const std::string_view lines(data_, lines_end_);
  const std::size_t end = hit_line_end_ != kNone ? hit_line_end_ : FindLineEnd(lines, at);
  std::size_t behind = end;
  if (behind < lines_end_) {
    ++behind;
    if (data_[end] == '\r' && behind < lines_end_ && data_[behind] == '\n') ++behind;
  }
  NoteCountedTo(begin, end, behind);
  return behind;
}

// Where the count of the searches stands inside the line [begin, end], the
// rest of the line holds its terminator only, which ends before behind.
void SourceReader::NoteCountedTo(std::size_t begin, std::size_t end, std::size_t behind) {
  if (searched_counts_.empty()) return;
  Counted& last = searched_counts_.back();
  if (last.to >= begin && last.to <= end) {
    last.lines += behind > end ? 1 : 0;
    last.to = behind;
  }
}

void SourceReader::TakeLine(std::size_t begin, SourceLine* line, std::size_t end) {
  const std::string_view lines(data_, lines_end_);
  if (end == kNone) end = FindLineEnd(lines, begin);
  line->text = lines.substr(begin, end - begin);
  line->offset = base_ + begin;
  taken_skipped_ = skipped_;
  skipped_.valid = false;
  pos_ = end;
  if (pos_ < lines_end_) {
    ++pos_;
    if (data_[end] == '\r' && pos_ < lines_end_ && data_[pos_] == '\n') ++pos_;
  }
  NoteCountedTo(begin, end, pos_);
}

void SourceReader::CountUpTo(std::size_t until) {
  if (until <= counted_) return;
  // Counting back from a stretch's end pays for short distances only: the
  // place asked for is mostly the beginning of the line taken last.
  constexpr std::size_t kCountBack = 4096;
  for (; next_searched_count_ < searched_counts_.size(); ++next_searched_count_) {
    Counted& counted = searched_counts_[next_searched_count_];
    if (counted.from < counted_) continue;  // counted past already
    if (counted.from >= until || (counted.to > until && counted.to - until > kCountBack)) break;
    line_number_ += CountTerminators(data_ + counted_, counted.from - counted_, &after_cr_);
    if (counted.to <= until) {
      line_number_ += counted.lines;
      after_cr_ = data_[counted.to - 1] == '\r';
      counted_ = counted.to;
      continue;
    }
    // until lies inside: the stretch's count less that of [until, to).
    after_cr_ = data_[until - 1] == '\r';
    bool after_cr = after_cr_;
    const std::size_t rest = CountTerminators(data_ + until, counted.to - until, &after_cr);
    line_number_ += counted.lines - rest;
    counted = {until, counted.to, rest};
    counted_ = until;
    return;
  }
  if (until <= counted_) return;
  line_number_ += CountTerminators(data_ + counted_, until - counted_, &after_cr_);
  counted_ = until;
}

std::size_t SourceReader::LineNumberAt(std::uint64_t offset) {
  if (source_counts_) return 1 + static_cast<std::size_t>(source_->LinesBefore(offset));
  if (offset >= base_) CountUpTo(static_cast<std::size_t>(offset - base_));
  return line_number_;
}

bool SourceReader::NextKeywordLine(SourceLine* line, unsigned keywords) {
  taken_skipped_.valid = false;  // it was about the line taken before
  for (;;) {
    if (pos_ == lines_end_ && !Fill()) return false;
    if (pos_ == lines_end_) continue;
    const std::size_t hit = NextHit(keywords);
    if (hit == kNone) {
      PassOver(lines_end_);
      continue;
    }
    const std::size_t begin = std::max(
        hit_line_ != kNone ? hit_line_ : FindLineStart(std::string_view(data_, hit), hit), pos_);
    PassOver(begin);
    if (InComment(begin, hit)) {
      // The rest of the line is a comment: it holds no statement, and is
      // passed over like a line without a keyword.
      PassOver(LineEndBehind(begin, hit));
      continue;
    }
    TakeLine(begin, line, hit_line_end_);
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
  if (!source_) return;
  if (shown_) {
    DetachShown();
    return;
  }
  const std::int64_t size = source_->Size();
  const std::size_t need = (end_ - pos_) + (size > 0 ? static_cast<std::size_t>(size) : 0) + kBlock;
  if (need > capacity_ - end_) {  // room for the rest at once
    std::unique_ptr<char[]> grown(new char[end_ + need]);
    if (end_ > 0) std::memcpy(grown.get(), buffer_.get(), end_);
    buffer_ = std::move(grown);
    data_ = buffer_.get();
    capacity_ = end_ + need;
  }
  while (Fill()) {
    if (at_end_) break;
  }
}

// The window and the rest of the file behind it are copied, window by
// window; the reader then goes on in its buffer with the file closed.
void SourceReader::DetachShown() {
  const std::int64_t size = source_->Size();
  const std::uint64_t shown_end = base_ + end_;
  std::size_t capacity =
      end_ +
      (size > static_cast<std::int64_t>(shown_end) ? static_cast<std::size_t>(size - shown_end)
                                                   : 0) +
      1;
  std::unique_ptr<char[]> copy(new char[capacity]);
  if (end_ > 0) std::memcpy(copy.get(), data_, end_);
  std::size_t have = end_;
  bool more = !at_end_;
  while (more) {
    std::string_view window;
    if (!source_->Show(base_ + have, bytes_.window, &window)) {
      failed_ = true;
      break;
    }
    if (window.size() > capacity - have) {  // longer than it was a moment ago
      capacity = std::max(2 * capacity, have + window.size());
      std::unique_ptr<char[]> grown(new char[capacity]);
      std::memcpy(grown.get(), copy.get(), have);
      copy = std::move(grown);
    }
    if (!window.empty()) std::memcpy(copy.get() + have, window.data(), window.size());
    have += window.size();
    more = window.size() == bytes_.window;
  }
  changed();  // asked while the source is there to tell
  if (source_counts_) {
    // From here on the reader counts, from the line it stands at.
    line_number_ = 1 + static_cast<std::size_t>(source_->LinesBefore(base_ + pos_));
    counted_ = pos_;
    after_cr_ = pos_ > 0 && data_[pos_ - 1] == '\r';
    searched_counts_.clear();
    next_searched_count_ = 0;
    source_counts_ = false;
  }
  source_.reset();
  shown_ = false;
  buffer_ = std::move(copy);
  data_ = buffer_.get();
  capacity_ = capacity;
  end_ = have;
  if (!at_end_) {
    at_end_ = true;
    if (!started_) {
      started_ = true;
      if (end_ >= 3 && std::memcmp(data_, kMark, 3) == 0) begins_with_bom_ = true, pos_ = 3;
    }
    lines_end_ = end_;
  }
}

}  // namespace quorvane::compiler_reading
