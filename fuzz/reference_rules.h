// A second, deliberately plain statement of the reading and recognition
// rules, written without any of the production code's helpers (no block
// scanning, no SIMD search, no indexed list). The fuzz targets compare the
// real code against it: two independent readings of the rules that agree on
// every input are far stronger evidence than either one alone.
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

// The files a main file pulls in, by straightforward recursion. read_file
// returns false for a path that cannot be opened.
struct Walk {
  std::vector<std::string> paths;  // the main file first
  std::string declare_file;        // set by a marker, empty otherwise
};
using ReadFile = std::function<bool(const std::string& path, std::string* bytes)>;
Walk CollectTree(const std::string& main_file, const ReadFile& read_file);

// Everything after the last '/' or '\'.
std::string FileName(std::string_view path);

}  // namespace quorvane::reference
