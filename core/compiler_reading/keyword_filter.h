// Finding the next place where a statement of interest to the compiler-rules
// reading may stand: one pass for all of its keywords, so that the lines
// without any of them are passed over at little more than the cost of the
// default reading's search for one keyword.
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvane::compiler_reading {

// The keywords searched for, one bit each. Where the walk stands inside a
// module, say, a procedure header gives nothing: the search then passes the
// lines that hold only such headers over without leaving its loop.
enum ReadingKeyword : unsigned {
  kProcedureKeyword = 1,
  kIncludeKeyword = 2,
  kModuleKeyword = 4,
  kMacroKeyword = 8,
  kCompilerKeyword = 16,
  kAllKeywords = 31,
};

// Position (0-based) of the first place at or after from where PROCEDURE,
// INCLUDE, MODULE, MACRO or COMPILER (those of keywords) stands in text, in
// any mix of letter case, so that its word may begin a statement the reading
// looks at (see CanBeginStatement); npos when there is none. A line without
// such a place holds no such statement.
std::size_t FindReadingKeyword(std::string_view text, std::size_t from,
                               unsigned keywords = kAllKeywords);

// Line terminators (LF, CR, CR LF and NUL each end one line) in text[from, to),
// and where the line holding to begins (from when it begins before from).
struct TerminatorCount {
  std::size_t to = 0;
  std::size_t lines = 0;
  std::size_t line_start = 0;
  // Where the line of the place found ends (its terminator), when the
  // search saw it on the way; npos otherwise.
  std::size_t line_end = static_cast<std::size_t>(-1);
};

// FindReadingKeyword that also counts the line terminators of the stretch it
// passes over, from the same loaded bytes, so that a reader need not pass over
// them a second time for line numbers, nor look back for where the line of
// the place begins. The count reaches the place returned (the end of text
// when none is), or stays at from where the processor gives no fast search;
// after_cr tells whether the byte before from is a CR.
std::size_t FindReadingKeywordCounting(std::string_view text, std::size_t from, bool after_cr,
                                       TerminatorCount* count, unsigned keywords = kAllKeywords);

// Where a line begins and ends, as far as a search could tell from the
// bytes near the place it found: npos where it could not.
struct LineBounds {
  std::size_t begin = static_cast<std::size_t>(-1);  // behind a terminator at or after from
  std::size_t end = static_cast<std::size_t>(-1);    // its terminator
};

// FindReadingKeyword that also tells where the line of the place found
// begins and ends where the block of the place shows it (the next block
// too, for the end), at the cost of a look at that block only: for a
// reader whose line numbers are counted elsewhere.
std::size_t FindReadingKeywordLocating(std::string_view text, std::size_t from,
                                       LineBounds* bounds, unsigned keywords = kAllKeywords);

// The search without the vector paths, which is all that a processor without
// AVX2 runs: the tests hold the others against it.
std::size_t FindReadingKeywordPlain(std::string_view text, std::size_t from,
                                    unsigned keywords = kAllKeywords);

}  // namespace quorvane::compiler_reading
