// What the default reading keeps of its last walk: the include list, the
// declare file a marker named, and the XIncludeFile lines it passed over.
#pragma once

#include <cstddef>
#include <string>

#include "core/default_reading/include_list.h"
#include "core/scan/line_reader.h"

namespace quorvane {

struct DefaultReading {
  IncludeList include_list;
  std::string declare_file;
  std::size_t read_block_size = kReadBlockSize;  // see LineReader
  // Lines the last walk passed over that begin with XIncludeFile (see
  // IsXIncludeLine): the compiler follows them, this reading does not.
  std::size_t xinclude_lines_passed = 0;
};

}  // namespace quorvane
