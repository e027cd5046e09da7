// What one declaration run found, as data: the front ends turn it into the
// panels' lines and their messages.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quorvane {

struct RunWarning {
  enum class Kind {
    kUnreadableFile,         // a listed file that could not be read (path)
    kIncludeNotEvaluated,    // an include name that could not be worked out
    kConditionNotEvaluated,  // a compiler condition that could not be decided
    kMarkerNotTaken,         // a %DECLAREFILE marker where none may stand: read as a plain include
    // the default reading passed over `line` lines beginning with XIncludeFile,
    // which the compiler follows; the last warning of a run
    kXIncludeLinesPassed
  };
  Kind kind = Kind::kUnreadableFile;
  std::string path;       // the file concerned, or the file holding the statement
  std::size_t line = 0;   // 1-based line where the statement begins (0: none)
  std::string statement;  // the statement without its comment (empty: none)
};

// One listed file's part of the list: the lines that follow its file comment
// line (Declare lines, and in a reading that frames them, the compiler
// statements around them). Kept as one text, the lines joined by CR LF with
// nothing after the last, so that a panel can take it over as it is; empty
// when the file gave no line (no such line is ever empty).
struct RunSection {
  std::string path;
  std::string text;
  // What its file comment line names; empty: the file's name.
  std::string heading = {};
  // The file begins with a UTF-8 byte-order mark: its lines are UTF-8, as
  // the compiler reads them; otherwise they are in the ANSI code page.
  bool begins_with_bom = false;
};

// A module whose body names a declare file of its own (a marker behind an
// include statement there): the Declare lines of the procedures the body
// defines, in the files included inside it too, but for those its
// DeclareModule block declares already.
struct ModuleDeclarations {
  std::string name;                  // as its Module statement writes it
  std::string declare_file;          // the file the marker names
  std::vector<RunSection> sections;  // one per file that gives a line, in list order
  bool begins_with_bom = false;      // one of those files begins with a UTF-8 mark
  std::vector<RunWarning> warnings;  // those about its own body, in the order met
};

struct DeclarationRun {
  std::vector<std::string> listed_files;      // the include list, main file first
  std::vector<std::string> unreadable_files;  // listed files that could not be read
  std::string declare_file;                   // named by a marker, empty when none
  std::vector<RunWarning> warnings;           // in the order met
  std::vector<RunSection> sections;           // one per listed file, in list order
  bool begins_with_bom = false;               // the list starts with a UTF-8 mark
  // Listed files that were opened, so they exist (even where they cannot be
  // found any more: a lost drive), but were not used whole: their reading
  // failed on the way, or they never held still while they were read, so
  // that some of their includes or Declare lines are missing.
  std::vector<std::string> incomplete_files;
  // The modules with a declare file of their own, in the order their
  // blocks were first met (the compiler-rules reading only).
  std::vector<ModuleDeclarations> modules;
};

}  // namespace quorvane
