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
  // failed on the way, or (in the default reading, which reads a file for
  // its includes and again for its procedures) one of the two reads could
  // not open it, so that its includes or its Declare lines are missing.
  std::vector<std::string> incomplete_files;
};

}  // namespace quorvane
