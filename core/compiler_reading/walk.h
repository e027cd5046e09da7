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
  bool read_failed = false;  // unreadable, but opened: its reading failed on the way
  bool begins_with_bom = false;
};

inline constexpr std::size_t kNoModule = static_cast<std::size_t>(-1);

// A procedure of a module's body, for the module's own declare file.
struct ModuleProcedure {
  std::size_t file = 0;
  std::string declare;  // its Declare line
  FramePath frames;     // the platform branches around it in its file
};

// A module met by the walk, in its DeclareModule block or its Module block.
struct WalkedModule {
  std::string name;                         // as its Module statement writes it
  std::string declare_file;                 // named by a marker in its body; empty: none
  std::vector<std::string> declared;        // what its DeclareModule block declares, upper case
  std::vector<ModuleProcedure> procedures;  // of its body, in walk order
};

struct PendingWarning {
  RunWarning::Kind kind;
  std::size_t file;
  std::size_t line;  // where the statement begins; 0 for a file
  std::string statement;
  // A condition in a module's body matters only to the module's own
  // declare file: the warning stands only when the module has one.
  std::size_t module = kNoModule;
};

struct WalkResult {
  std::vector<WalkedFile> files;  // listed order, main file first
  std::vector<Construct> constructs;
  ConstructStatements construct_statements;
  std::vector<std::pair<std::size_t, std::size_t>> reach_order;  // (file, reach) as met
  std::vector<PendingWarning> warnings;
  std::string declare_file;
  std::vector<WalkedModule> modules;  // in the order first met
  // A file changed while shown in place: the walk is to be made again with
  // every file read (see SourceReader::changed).
  bool changed_while_shown = false;
};

// in_place lets large files be shown in place (see SourceBytes).
WalkResult Walk(FileSystem& files, const std::string& main_file,
                const CompilerReadingOptions& options, bool in_place = true);

}  // namespace quorvane::compiler_reading
