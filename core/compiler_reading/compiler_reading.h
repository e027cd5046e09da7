// The compiler-rules reading of a project: the files, include statements,
// procedures and conditional branches that today's PureBasic compiler sees,
// chosen by a switch; the default reading stays what it is.
#pragma once

#include <string>
#include <vector>

#include "core/compiler_reading/given_constant.h"
#include "core/declaration_run.h"
#include "core/scan/line_reader.h"
#include "core/files/file_system.h"

namespace quorvane {

struct CompilerReadingOptions {
  // #PB_Compiler_Home, ending with a separator; empty when unknown.
  std::string pb_home;
  // Whether two file names that differ only in letter case name one file.
#if defined(_WIN32)
  bool case_blind = true;
#else
  bool case_blind = false;
#endif
  std::size_t read_block_size = kReadBlockSize;  // see LineReader
  // Constants given from outside (--constant NAME=VALUE, a project's
  // target), defined before the first line.
  std::vector<compiler_reading::GivenConstant> constants;
  // Whether the program's own constants (#Name = ..., Enumeration blocks)
  // and Defined() of its items decide conditions and include names, as the
  // compiler goes. Off, only the compiler's constants and those given from
  // outside do: a plain reading that follows no definition compares with
  // the rest so.
  bool program_constants = true;
};

DeclarationRun RunCompilerReading(FileSystem& files, const std::string& main_file,
                                  const CompilerReadingOptions& options);

}  // namespace quorvane
