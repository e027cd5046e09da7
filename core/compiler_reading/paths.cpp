#include "core/compiler_reading/paths.h"

#include "core/text/text.h"

namespace quorvane::compiler_reading {

// Built in place, one part after the other: a ".." takes the part before it
// back off the end, so that the key is written once, at the size of the path.
std::string FileKey(std::string_view path, bool case_blind) {
  const bool rooted = !path.empty() && IsPathSeparator(path[0]);
  std::string key;
  key.reserve(path.size() + 1);
  if (rooted) key += '/';
  const std::size_t first = key.size();  // where the first part begins
  std::size_t parts = 0, ups = 0;        // parts in the key; how many of the first are ".."
  std::size_t i = 0;
  while (i < path.size()) {
    std::size_t j = i;
    while (j < path.size() && !IsPathSeparator(path[j])) ++j;
    const std::string_view part = path.substr(i, j - i);
    i = j + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts > ups) {  // the part before it goes
        const std::size_t slash = key.rfind('/');
        key.resize(parts == 1 || slash == std::string::npos || slash < first ? first : slash);
        --parts;
        continue;
      }
      if (rooted) continue;  // nothing lies above the root
      ++ups;
    }
    if (parts > 0) key += '/';
    key += part;
    ++parts;
  }
  if (case_blind)
    for (char& c : key)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return key;
}

bool IsAbsolutePath(std::string_view path) {
  if (!path.empty() && IsPathSeparator(path[0])) return true;
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::string FromWorkingDirectory(std::string_view working_directory, const std::string& path) {
  if (path.empty() || IsAbsolutePath(path) || working_directory.empty()) return path;
  std::string_view rest = path;
  while (rest.size() >= 2 && rest[0] == '.' && IsPathSeparator(rest[1])) rest.remove_prefix(2);
  return WithFinalSeparator(working_directory) + std::string(rest);
}

std::string WithFinalSeparator(std::string_view base) {
  std::string result(base);
  // The separator the base is written with, so that the name stays in one style.
  if (!result.empty() && !IsPathSeparator(result.back()))
    result += result.find('\\') != std::string::npos ? '\\' : '/';
  return result;
}

}  // namespace quorvane::compiler_reading
