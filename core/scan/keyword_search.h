// Finding keywords in any letter case inside large blocks of source text,
// so that the scanners look closely only at the few lines that can match.
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvane {

// Keywords are written in upper-case ASCII letters, at least two of them.
// The bytes a-z and A-Z are the only ones that match a letter.
struct Keywords {
  std::string_view first;
  std::string_view second;  // may be empty
};

// Position (0-based) of the first place at or after from where one of the
// keywords stands in text in any mix of letter case; npos when there is none.
std::size_t FindKeywordAnyCase(std::string_view text, std::size_t from, Keywords keywords);

// True when keyword stands at position at of text in any letter case.
bool KeywordStandsAt(std::string_view text, std::size_t at, std::string_view keyword);

// Position of the first line terminator (CR, LF or NUL) at or after from;
// text.size() when there is none.
std::size_t FindLineEnd(std::string_view text, std::size_t from);

// Position right after the last line terminator before `before`; 0 when
// there is none.
std::size_t FindLineStart(std::string_view text, std::size_t before);

// For a scanner that wants only the lines whose first keyword, unless it
// opens the line, has one of `before` right before it and one of `after`
// right after it (a line end is none of them); an empty set allows any.
// The search then passes the other lines over without leaving its loop.
struct Standing {
  std::string_view before;
  std::string_view after;
};

// Keywords with what a search needs of them worked out once, for a scanner
// that searches block after block for the same ones.
struct PreparedKeywords {
  explicit PreparedKeywords(Keywords keywords, Standing first = {}, Standing second = {});
  Keywords keywords;
  Standing standing[2];
  // Each keyword in lower case, padded with zero bytes; the second one is a
  // copy of the first when there is no second.
  alignas(16) char lower[2][16];
};

// A line that holds a keyword: where it begins, where the first keyword of
// either kind stands in it and where it ends (at its terminator or the end
// of the text), all as positions in the text searched; second tells that
// the first keyword there is the second one.
struct KeywordLine {
  std::size_t begin = 0;
  std::size_t hit = std::string_view::npos;
  std::size_t end = 0;
  bool second = false;
};

// The line of the first keyword at or after from whose first keyword stands
// as wanted, found in one pass: false when there is none. It is what
// FindKeywordAnyCase, FindLineStart, FindLineEnd and KeywordStandsAt give
// together, from line to line until one stands as wanted.
bool FindKeywordLine(std::string_view text, std::size_t from, const PreparedKeywords& keywords,
                     KeywordLine* line);

// The search above picks the fastest path the CPU offers. Each path on its
// own, so that tests can run both whatever CPU they are on and hold them
// against each other: the plain one is all that a CPU without AVX2 (an arm64
// machine, say) ever runs.
namespace plain {
std::size_t FindKeywordAnyCase(std::string_view text, std::size_t from, Keywords keywords);
std::size_t FindLineEnd(std::string_view text, std::size_t from);
std::size_t FindLineStart(std::string_view text, std::size_t before);
bool FindKeywordLine(std::string_view text, std::size_t from, const PreparedKeywords& keywords,
                     KeywordLine* line);
}  // namespace plain

// Run only where CpuHasAvx2 (core/scan/cpu.h).
namespace avx2 {
std::size_t FindKeywordAnyCase(std::string_view text, std::size_t from, Keywords keywords);
std::size_t FindLineEnd(std::string_view text, std::size_t from);
std::size_t FindLineStart(std::string_view text, std::size_t before);
bool FindKeywordLine(std::string_view text, std::size_t from, const PreparedKeywords& keywords,
                     KeywordLine* line);
}  // namespace avx2

// True when UpperCase maps exactly a-z to A-Z and no other byte onto A-Z,
// and keeps the marks the line tests look at (space . : ; ") as the only
// bytes that become them. Then a test made on the upper-cased copy of a line
// gives the same result made on the line itself with FindKeywordAnyCase, and
// lines without a keyword need no look at all. Otherwise (a code page where
// a non-ASCII letter upper-cases to an ASCII one) the scanners upper-case
// and test every line.
bool AsciiFoldingMatchesUpperCase();

}  // namespace quorvane
