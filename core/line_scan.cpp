#include "core/line_scan.h"

#include "core/keyword_search.h"

namespace quorvane {
namespace {

bool IsTerminator(char c) { return c == '\n' || c == '\r' || c == '\0'; }

}  // namespace

bool NextLineHolding(LineReader& reader, std::string_view keyword, std::string* line) {
  if (!KeywordSearchMatchesUpperCase()) {
    if (reader.AtEnd()) return false;
    *line = reader.ReadLine();
    return true;
  }
  for (;;) {
    std::string_view block = reader.PeekLines();
    if (block.empty()) return false;
    std::size_t hit = FindKeywordAnyCase(block, 0, keyword);
    if (hit == std::string_view::npos) {
      reader.Consume(block.size());
      continue;
    }
    std::size_t begin = hit;
    while (begin > 0 && !IsTerminator(block[begin - 1])) --begin;
    std::size_t end = hit + keyword.size();
    while (end < block.size() && !IsTerminator(block[end])) ++end;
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
