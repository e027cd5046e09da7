// The walk over the sources in compile order: which files the include
// statements reach, from where and under which branches, and the procedures
// each file defines. Turning that into sections is compiler_reading.cpp's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/compiler_reading/compiler_reading.h"
#include "core/compiler_reading/frames.h"

namespace quorvane::compiler_reading {

// One include statement that named an already listed or a newly listed file.
struct Reach {
  std::size_t parent = 0;  // the file holding the statement
  FramePath frames;        // the platform branches around it in that file
  // Inside a Module or Macro block, or a branch whose condition is unknown:
  // what it brings in gives no Declare line.
  bool suppressed = false;
};

// A procedure under platform branches in its file.
struct FramedProcedure {
  std::size_t index = 0;  // its Declare line's among the file's
  FramePath frames;       // outermost first
};

struct WalkedFile {
  std::string path;  // as formed when the walk first met it
  std::vector<Reach> reaches;
  // The Declare lines of the procedures that are not suppressed, joined by
  // CR LF: the file's section as it is when no platform branch frames them.
  // (A Declare line holds no line end.) Only the few framed procedures are
  // kept one by one.
  std::string declares;
  std::size_t declare_count = 0;
  std::vector<FramedProcedure> framed;
  bool unreadable = false;
  bool begins_with_bom = false;
};

struct PendingWarning {
  RunWarning::Kind kind;
  std::size_t file;
  std::size_t line;  // where the statement begins; 0 for a file
  std::string statement;
};

struct WalkResult {
  std::vector<WalkedFile> files;  // listed order, main file first
  std::vector<Construct> constructs;
  ConstructStatements construct_statements;
  std::vector<std::pair<std::size_t, std::size_t>> reach_order;  // (file, reach) as met
  std::vector<PendingWarning> warnings;
  std::string declare_file;
  // A file changed while it was read (see LineReader::changed): its lines
  // may mix two states of it.
  bool changed = false;
};

// changed_is_unreadable: a file that changed while it was read counts as
// one that cannot be read.
WalkResult Walk(FileSystem& files, const std::string& main_file,
                const CompilerReadingOptions& options, bool changed_is_unreadable = false);

}  // namespace quorvane::compiler_reading
