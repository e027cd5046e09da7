// Pulls from a LineReader only the lines that can hold a keyword.
#pragma once

#include <string>
#include <string_view>

#include "core/file.h"

namespace quorvane {

// Reads on to the next line that holds keyword (upper-case ASCII) in any
// letter case, stores it in line and consumes it with its terminator; false
// at the end of the file. The lines passed over cannot match the keyword in
// their upper-cased form, so a caller that tests only such lines sees the
// same results as one that reads every line with ReadLine.
bool NextLineHolding(LineReader& reader, std::string_view keyword, std::string* line);

}  // namespace quorvane
