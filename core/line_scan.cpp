/*
 * Skips whole blocks without a keyword and cuts the line around the first hit out of the others,
 * as a view into the reader's block. Where UpperCase and the folding disagree, every line is
 * handed out with no hit position.
 */
#include "core/line_scan.h"

#include "core/keyword_search.h"

namespace quorvane {

bool NextLineHolding(LineReader& reader, Keywords keywords, HeldLine* line) {
  if (!AsciiFoldingMatchesUpperCase()) {
    if (reader.AtEnd()) return false;
    line->storage = reader.ReadLine();
    line->text = line->storage;
    line->hit = std::string_view::npos;
    line->second = false;
    return true;
  }
  for (;;) {
    std::string_view block = reader.PeekLines();
    if (block.empty()) return false;
    std::size_t hit = FindKeywordAnyCase(block, 0, keywords);
    if (hit == std::string_view::npos) {
      // Relies on blocks ending at line ends: a keyword split between two would be missed.
      reader.Consume(block.size());
      continue;
    }
    std::size_t begin = FindLineStart(block, hit);
    std::size_t end = FindLineEnd(block, hit);
    line->text = block.substr(begin, end - begin);
    line->hit = hit - begin;
    line->second = !KeywordStandsAt(block, hit, keywords.first);
    std::size_t consumed = end;
    if (end < block.size()) {
      consumed = end + 1;
      // CR LF is one terminator; a leftover LF would read as an empty line.
      if (block[end] == '\r' && consumed < block.size() && block[consumed] == '\n') ++consumed;
    }
    // The bytes stay where they are until the next read: Consume only moves
    // the read position.
    reader.Consume(consumed);
    return true;
  }
}

bool NextLineHolding(LineReader& reader, Keywords keywords, std::string* line) {
  HeldLine held;
  if (!NextLineHolding(reader, keywords, &held)) return false;
  // Empty storage means text views the reader's block, or the line itself is empty; assign suits
  // both.
  if (held.storage.empty()) {
    line->assign(held.text);
  } else {
    line->swap(held.storage);
  }
  return true;
}

}  // namespace quorvane
