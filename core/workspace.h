// Where a declaration run starts: the main file, whether it names a file,
// and where the sources are read from. Both readings take it; what each
// keeps of its own lies with it (core/default_reading/default_reading.h,
// core/compiler_reading/).
#pragma once

#include <string>

#include "core/files/file_system.h"

namespace quorvane {

struct Workspace {
  std::string main_file;
  bool main_file_valid = false;
  FileSystem* files = &DiskFileSystem();
};

}  // namespace quorvane
