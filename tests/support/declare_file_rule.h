// What a declare file may hold, so that including it can never do more than
// declare: Declare lines, empty lines, comments and the compiler's
// conditional directives. (A stand-in until the shared check is in.)
#pragma once

#include <string_view>

namespace quorvane::testing {

inline bool PassesDeclareFileRule(std::string_view text) {
  constexpr std::string_view kAllowed[] = {"Declare",      "DeclareC",        "DeclareDLL",
                                           "DeclareCDLL",  "CompilerIf",      "CompilerElseIf",
                                           "CompilerElse", "CompilerEndIf",   "CompilerSelect",
                                           "CompilerCase", "CompilerDefault", "CompilerEndSelect"};
  while (!text.empty()) {
    std::size_t end = text.find("\r\n");
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 2);
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == ';') continue;
    line.remove_prefix(first);
    std::size_t word = 0;
    while (word < line.size() && line[word] != ' ' && line[word] != '\t' && line[word] != '.')
      ++word;
    bool allowed = false;
    for (std::string_view keyword : kAllowed) allowed = allowed || line.substr(0, word) == keyword;
    if (!allowed) return false;
  }
  return true;
}

}  // namespace quorvane::testing
