// The walk over the sources in compile order: which files the include
// statements reach, from where and under which branches, and the procedures
// each file defines. Turning that into sections is compiler_reading.cpp's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "core/compiler_reading/compiler_reading.h"
#include "core/compiler_reading/frames.h"
#include "core/compiler_reading/regions.h"

namespace quorvane::compiler_reading {

// What a file's statements do beyond its own Declare lines, kept from its
// first reading: where the walk meets the file again (another platform
// compiles it at a later include statement), it does the same again.
struct PathState {
  enum Kind { kNone, kSet, kUnknown } kind = kNone;
  std::string directory;  // kSet: ending with a separator
  bool operator==(const PathState&) const = default;
};

inline constexpr std::size_t kNoModule = static_cast<std::size_t>(-1);

struct FileEvent {
  enum Kind { kInclude, kIncludePath } kind = kInclude;
  std::size_t frames = kNoFrames;  // the branches around it in its file
  // Where its name holds, a name built from constants with a value per
  // platform giving one event per value.
  Region only = kEverywhere;
  bool suppressed = false;         // inside Module or Macro
  // Inside a Macro: what it brings in gives no line in a module's list
  // either.
  bool hidden = false;
  bool unknown = false;            // inside an unknown branch
  std::size_t module = kNoModule;  // the Module block of its file it stands in
  // declare_marker: the module whose own declare file it names (kNoModule:
  // the program's).
  std::size_t marks_module = kNoModule;
  // kInclude: the name as evaluated, XIncludeFile or IncludeFile, and what
  // a warning about it names.
  std::string name;
  bool once = false;
  bool declare_marker = false, ignore_marker = false;
  std::size_t line = 0;
  std::string statement;
  bool warned = false;
  // kIncludePath: what it sets.
  PathState path;
};

// One procedure's Declare line as the walk keeps it for the list: its text
// and the name it declares, and the branches around it in its file.
struct DeclareLine {
  std::size_t offset = 0;  // in DeclareLines::text
  std::size_t size = 0;
  std::size_t frames = kNoFrames;
};

// The Declare lines of a file, or of one of its Module blocks, in source
// order. Their texts lie one after another joined by CR LF (a Declare line
// holds no line end), so that where no branch frames them they are the
// section as it stands.
struct DeclareLines {
  std::string text;
  std::vector<DeclareLine> lines;
  bool framed = false;  // some line stands under branches of its file

  // Adds statement's Declare line when it defines a procedure.
  void Add(std::string_view statement, std::size_t frames);
  void Clear() { *this = {}; }
  std::string_view Text(const DeclareLine& line) const {
    return std::string_view(text).substr(line.offset, line.size);
  }
  // The procedure it declares (taken from its text when asked: only a
  // module's list compares names).
  std::string_view Name(const DeclareLine& line) const;
};

// The Declare lines of the procedures in a file's Module block, for the
// module's own declare file.
struct ModuleBlockDeclares {
  std::size_t module = kNoModule;
  DeclareLines declares;
  // The procedures the block's own Declare statements name, upper case:
  // declared by hand, they get no line in the module's list.
  std::vector<std::string> declared;
};

// Where a file is compiled inside a module's body (included there), so that
// its own procedures are the module's.
struct ModuleRegion {
  std::size_t module = kNoModule;
  Region region = kNowhere;
};

struct WalkedFile {
  std::string path;  // as formed when the walk first met it
  // The Declare lines of its procedures outside its Module blocks, Macros
  // and unknown branches.
  DeclareLines declares;
  std::vector<FileEvent> events;
  // Where the file is compiled, and where outside every Module and Macro
  // (where its procedures get Declare lines, on the platforms where that
  // holds whichever way the unknown conditions go).
  Region compiled = kNowhere, live = kNowhere;
  // Where it is compiled outside every Macro: where its Module blocks'
  // procedures go to their modules' declare files.
  Region reached = kNowhere;
  std::vector<ModuleRegion> in_modules;
  std::vector<ModuleBlockDeclares> module_blocks;
  // The procedures its Declare statements outside any Module block name,
  // upper case, where it was read inside a module's body: in the list of a
  // module whose body includes it, they get no line.
  std::vector<std::string> declared;
  bool read = false;
  // A condition in it was decided by the program's constants, where the
  // walk first met it (see Reach).
  bool decided_by_constants = false;
  Region first_walked = kNowhere;
  bool unreadable = false;
  bool read_failed = false;  // unreadable, but opened: its reading failed on the way
  bool begins_with_bom = false;
};

// A module met by the walk, in its DeclareModule block or its Module block.
struct WalkedModule {
  std::string name;                   // as its Module statement writes it
  std::string declare_file;           // named by a marker in its body; empty: none
  std::vector<std::string> declared;  // what its DeclareModule blocks declare, upper case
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
  // Listed order, main file first. A deque: a deep chain lists a file at
  // each level, and a vector's growth would hold twice its size at times.
  std::deque<WalkedFile> files;
  std::vector<Construct> constructs;
  ConstructStatements construct_statements;
  FrameTree frames;
  // The regions above are nodes of this one's.
  Regions regions{constructs};
  std::vector<PendingWarning> warnings;
  std::string declare_file;
  std::vector<WalkedModule> modules;  // in the order first met
  // A file changed while it was read (see LineReader::changed): its lines
  // may mix two states of it.
  bool changed = false;
};

// changed_is_unreadable: a file that changed while it was read counts as
// one that cannot be read. (Held where it is made: its regions refer to its
// constructs.)
std::unique_ptr<WalkResult> Walk(FileSystem& files, const std::string& main_file,
                                 const CompilerReadingOptions& options,
                                 bool changed_is_unreadable = false);

}  // namespace quorvane::compiler_reading
