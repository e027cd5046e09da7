// A second, deliberately plain statement of the reading and recognition
// rules, written without any of the production code's helpers (no block
// scanning, no SIMD search, no indexed list). The tests and the fuzz targets
// compare the real code against it and never against the real code's own
// functions: two independent readings of the rules that agree on every input
// are far stronger evidence than either one alone.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::reference {

// The lines of a file's bytes: LF, CR LF, a lone CR and NUL end a line; a
// terminator at the very end gives no extra empty line.
std::vector<std::string> SplitLines(std::string_view bytes);

// The Declare line for one source line, or nothing.
std::optional<std::string> DeclareLine(std::string_view line);

// 1-based positions of the opening and the closing quote of an include
// line, or nothing when text is not one.
struct Quotes {
  std::size_t open = 0;
  std::size_t close = 0;
};
std::optional<Quotes> IncludeLine(std::string_view text);

// Is the line's first word, after spaces and tabs, XIncludeFile (in any
// letter case)? The default reading does not follow such lines and counts
// them.
bool XIncludeLine(std::string_view line);

// The files a main file pulls in, by straightforward recursion. read_file
// returns false for a path that cannot be opened.
struct Walk {
  std::vector<std::string> paths;  // the main file first
  std::string declare_file;        // set by a marker, empty otherwise
  std::size_t xinclude_lines = 0;  // lines of the files read that XIncludeLine holds for
};
using ReadFile = std::function<bool(const std::string& path, std::string* bytes)>;
Walk CollectTree(const std::string& main_file, const ReadFile& read_file);

// Everything after the last '/' or '\'.
std::string FileName(std::string_view path);

// A file's name as the list's comment line holds it: on Windows the code
// page's (Windows-1252's) bytes where it has every character of the name,
// else its UTF-8; elsewhere the name.
std::string ListName(const std::string& name);

// A name written in a source as the path it names: on Windows valid UTF-8
// as it is, anything else taken in Windows-1252 and made UTF-8; elsewhere
// the name.
std::string PathOfName(const std::string& name);

// The declaration list's text for the files of a walk: the header line, then
// per file an empty line, "; --- " and its name (a CR or LF in it written
// as '?'), and its Declare lines; all joined by CR LF. A file that cannot be
// read keeps its heading.
std::string DeclarationList(const std::vector<std::string>& paths, const ReadFile& read_file);

// A regular file's bytes as the tool sees it: '\' separates names on every
// system; anything but a regular file cannot be read. On Windows the path is
// UTF-8 (or, where it is none, the code page's bytes).
bool ReadFromDisk(const std::string& path, std::string* bytes);

}  // namespace quorvane::reference
