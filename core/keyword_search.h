// Finding a keyword in any letter case inside large blocks of source text,
// so that the scanners look closely only at the few lines that can match.
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvane {

// Position (0-based) of the first place at or after from where keyword,
// written in upper-case ASCII letters, stands in text in any mix of letter
// case; npos when there is none. Only the bytes a-z/A-Z match a letter.
std::size_t FindKeywordAnyCase(std::string_view text, std::size_t from,
                               std::string_view keyword);

// True when UpperCase maps exactly a-z to A-Z and no other byte onto A-Z,
// which makes "U holds the keyword" the same test as FindKeywordAnyCase.
// Otherwise (a code page where a non-ASCII letter upper-cases to an ASCII
// one) the scanners look at every line.
bool KeywordSearchMatchesUpperCase();

}  // namespace quorvane
