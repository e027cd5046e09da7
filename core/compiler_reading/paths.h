// When two include names are one file: the walk lists a file once however
// the sources spell its name.
#pragma once

#include <string>
#include <string_view>

namespace quorvane::compiler_reading {

// The form in which two spellings of one file are equal: '\' read as '/',
// repeated separators merged, '.' and '..' parts resolved (a '..' that has
// no part before it to take away is kept), and, where names compare without
// regard to letter case, ASCII letters in lower case.
std::string FileKey(std::string_view path, bool case_blind);

// A name that does not depend on a base directory: it begins with a
// separator or with a drive letter and ':'.
bool IsAbsolutePath(std::string_view path);

// A relative path taken from the working directory (a leading "./" dropped);
// as it is when it is absolute or empty, or no working directory is known.
// The compiler takes its file paths so, and two files a run writes are one
// file only when their full paths say so.
std::string FromWorkingDirectory(std::string_view working_directory, const std::string& path);

// The base with a separator at its end ('\' when the base is written with
// backslashes, '/' otherwise); as it is when it has one already or is empty.
std::string WithFinalSeparator(std::string_view base);

}  // namespace quorvane::compiler_reading
