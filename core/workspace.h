// What a declaration run reads and changes: the main file, the declare file
// that a marker may name and the include list, and where the sources are
// read from.
#pragma once

#include <cstddef>
#include <string>

#include "core/scan/line_reader.h"
#include "core/files/file_system.h"
#include "core/default_reading/include_list.h"

namespace quorvane {

struct Workspace {
  std::string main_file;
  bool main_file_valid = false;
  std::string declare_file;
  IncludeList include_list;
  FileSystem* files = &DiskFileSystem();
  std::size_t read_block_size = kReadBlockSize;
  // Lines the last walk passed over that begin with XIncludeFile (see
  // IsXIncludeLine): the compiler follows them, this reading does not.
  std::size_t xinclude_lines_passed = 0;
};

}  // namespace quorvane
