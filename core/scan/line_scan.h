// Pulls from a LineReader only the lines that can hold a keyword.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/scan/line_reader.h"
#include "core/scan/keyword_search.h"

namespace quorvane {

// Reads on to the next line that holds one of the keywords in any letter
// case, stores it in line and consumes it with its terminator; false at the
// end of the file. The lines passed over cannot hold a keyword in their
// upper-cased form either, so a caller that tests only such lines sees the
// same results as one that reads every line with ReadLine.
bool NextLineHolding(LineReader& reader, Keywords keywords, std::string* line);

// A line that NextLineHolding hands out without a copy.
struct HeldLine {
  std::string_view text;  // valid until the reader is used again
  // Where the first keyword of either kind stands in text, and whether it is
  // the second one; npos where the lines are handed out without a search
  // (see AsciiFoldingMatchesUpperCase), and then every line comes.
  std::size_t hit = std::string_view::npos;
  bool second = false;
  std::string storage;  // holds the line when it could not stay in the buffer
};

// The same, with the line left in the reader's buffer.
bool NextLineHolding(LineReader& reader, Keywords keywords, HeldLine* line);
// The same with the keywords prepared once, for a scanner that reads many lines.
bool NextLineHolding(LineReader& reader, const PreparedKeywords& keywords, HeldLine* line);

}  // namespace quorvane
