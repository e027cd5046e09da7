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

// The search without the vector paths, which is all that a processor without
// AVX2 runs: the tests hold the others against it.
std::size_t FindReadingKeywordPlain(std::string_view text, std::size_t from,
                                    unsigned keywords = kAllKeywords);

}  // namespace quorvane::compiler_reading
