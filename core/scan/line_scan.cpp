/*
 * Searches a reader's text block by block and hands out the lines where a keyword is found,
 * dropping blocks without one whole. The string overload calls the one taking plain keywords,
 * which prepares them on each call and runs the overload with the loop.
 */
#include "core/scan/line_scan.h"

#include "core/scan/bytes.h"
#include "core/scan/keyword_search.h"

namespace quorvane {

bool NextLineHolding(LineReader& reader, const PreparedKeywords& keywords, HeldLine* line) {
  if (!AsciiFoldingMatchesUpperCase()) {
    if (reader.AtEnd()) return false;
    line->storage = reader.ReadLine();
    // text views storage in the same HeldLine, so a copied or moved HeldLine would still have its
    // text tied to the old one.
    line->text = line->storage;
    line->hit = std::string_view::npos;
    line->second = false;
    return true;
  }
  for (;;) {
    std::string_view block = reader.PeekLines();
    if (block.empty()) return false;
    KeywordLine found;
    if (!FindKeywordLine(block, 0, keywords, &found)) {
      reader.Consume(block.size());
      continue;
    }
    const std::size_t end = found.end;
    line->text = block.substr(found.begin, end - found.begin);
    // Offsets in found count from the block, hit counts from the line: begin 10 and hit 12 give 2.
    line->hit = found.hit - found.begin;
    line->second = found.second;
    // The bytes stay where they are until the next read: Consume only moves
    // the read position.
    reader.Consume(BehindTerminator(block, end));
    return true;
  }
}

bool NextLineHolding(LineReader& reader, Keywords keywords, HeldLine* line) {
  return NextLineHolding(reader, PreparedKeywords(keywords), line);
}

bool NextLineHolding(LineReader& reader, Keywords keywords, std::string* line) {
  HeldLine held;
  if (!NextLineHolding(reader, keywords, &held)) return false;
  // An empty line read by ReadLine also comes this way; text is empty then too, so the result is
  // the same.
  if (held.storage.empty()) {
    line->assign(held.text);
  } else {
    line->swap(held.storage);
  }
  return true;
}

}  // namespace quorvane
