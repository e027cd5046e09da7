// Telling a declare list from any other file, before the declare file is
// replaced: a slip in the arguments ("main.pb" "main.pb") or a marker in a
// downloaded source must not turn a source or a text into a Declare list.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/declare_file/declare_file_calls.h"

namespace quorvane {

// True for a line (without its terminator) that may stand in a declare list:
// empty or blank (spaces and tabs only); a comment (the first character
// other than a space or tab is ';'); or a line whose first word after spaces
// and tabs begins with "Declare" in any letter case (Declare, DeclareC,
// DeclareDLL, DeclareCDLL, with or without a type, and whatever else the
// generator forms from a "Procedure" at the start of a line, such as
// "DeclareReturn"), or is one of the Compiler... statements of conditional
// compilation. A line holding a NUL byte never does.
bool IsDeclareListLine(std::string_view line);

// The rule above depends on no more than this many bytes after the leading
// spaces and tabs (the longest keyword and the character after it), so a
// stream may judge a line by its head.
inline constexpr std::size_t kDeclareListLineHead = 18;

// Applies IsDeclareListLine to a file handed over in blocks of any size.
// LF and CR end a line (a CR LF pair gives an empty line, which passes); a
// UTF-8 byte-order mark at the very start is skipped. Holds a line's head
// only, never the file.
class DeclareListCheck {
 public:
  void Feed(std::string_view block);
  // True when every line of the whole file passed; an empty file does.
  bool Passed();
  // A line has failed already: the rest need not be read.
  bool Failed() const { return failed_; }

 private:
  void EndLine();

  void Take(std::string_view bytes);

  bool failed_ = false;
  bool in_blanks_ = true;  // still in the line's leading spaces and tabs
  char head_[kDeclareListLineHead] = {};
  std::size_t head_size_ = 0;
  bool bom_pending_ = true;  // the first bytes may still be a mark
  char bom_[3] = {};
  std::size_t bom_size_ = 0;
};

enum class ListCheck {
  kSameList,    // a declare list holding exactly the bytes expected
  kOtherList,   // a declare list, but not those bytes
  kNotAList,    // some line fails the rule
  kUnreadable,  // the file could not be read to its end
};

// Reads an open file from its current position to its end, block by block,
// through the check, comparing it with `expected` on the way.
ListCheck CheckDeclareFile(RawFile file, std::string_view expected,
                           DeclareFileCalls& calls = SystemDeclareFileCalls());

}  // namespace quorvane
