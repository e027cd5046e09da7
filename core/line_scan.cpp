#include "core/line_scan.h"

#include "core/keyword_search.h"

namespace quorvane {
bool NextLineHolding(LineReader& reader, Keywords keywords, std::string* line) {
  if (!AsciiFoldingMatchesUpperCase()) {
    if (reader.AtEnd()) return false;
    *line = reader.ReadLine();
    return true;
  }
  for (;;) {
    std::string_view block = reader.PeekLines();
    if (block.empty()) return false;
    std::size_t hit = FindKeywordAnyCase(block, 0, keywords);
    if (hit == std::string_view::npos) {
      reader.Consume(block.size());
      continue;
    }
    std::size_t begin = FindLineStart(block, hit);
    std::size_t end = FindLineEnd(block, hit);
    line->assign(block.substr(begin, end - begin));
    std::size_t consumed = end;
    if (end < block.size()) {
      consumed = end + 1;
      if (block[end] == '\r' && consumed < block.size() && block[consumed] == '\n') ++consumed;
    }
    reader.Consume(consumed);
    return true;
  }
}

}  // namespace quorvane
