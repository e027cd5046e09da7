// Pulls from a LineReader only the lines that can hold a keyword.
#pragma once

#include <string>

#include "core/file.h"
#include "core/keyword_search.h"

namespace quorvane {

// Reads on to the next line that holds one of the keywords in any letter
// case, stores it in line and consumes it with its terminator; false at the
// end of the file. The lines passed over cannot hold a keyword in their
// upper-cased form either, so a caller that tests only such lines sees the
// same results as one that reads every line with ReadLine.
bool NextLineHolding(LineReader& reader, Keywords keywords, std::string* line);

}  // namespace quorvane
