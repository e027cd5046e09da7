// The lines a new list would change in a declare file, as a unified diff,
// for a check that writes nothing but has to say what it found.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// A text's lines, each with its line feed (the last one may have none);
// compared byte for byte, so a line's CR is part of it.
std::vector<std::string_view> LinesOf(std::string_view text);

// One step from the old lines to the new: a line both have, one only the
// old has, or one only the new has. Numbers count from 0.
struct LineEdit {
  enum class Kind { kKeep, kRemove, kAdd } kind;
  std::size_t old_line;
  std::size_t new_line;
};

// The steps that turn old into new: the lines both begin and end with are
// kept, and between them the fewest removals and additions are found while
// they number no more than max_changes; past that, the lines between are
// removed and added whole, so that the cost stays linear in the lines.
std::vector<LineEdit> LineEdits(const std::vector<std::string_view>& old_lines,
                                const std::vector<std::string_view>& new_lines,
                                std::size_t max_changes = 256);

// A unified diff ("--- old_name", "+++ new_name", "@@ -a,b +c,d @@" hunks
// with three lines of context), empty when the texts are equal. Lines are
// shown without their line end (CR LF or LF); a last line without one is
// followed by "\ No newline at end of file".
std::string UnifiedDiff(std::string_view old_text, std::string_view new_text,
                        std::string_view old_name, std::string_view new_name);

}  // namespace quorvane
