/*
 * Cuts bytes into lines, turns a procedure line into its Declare line, finds the quotes of an
 * include line and collects the files a main file pulls in. CollectTree lists the main file and
 * hands it to Follow, which cuts the bytes with SplitLines and applies IncludeLine again and again
 * to what is left of each line. The path list in the shared Walk is also the record of files
 * already met, so a path must be in it before its file is followed.
 */
#include "fuzz/reference_rules.h"

#include <algorithm>

namespace quorvane::reference {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Case-insensitive for ASCII letters only: the code page's other letters
// never upper-case to an ASCII letter, so they can never be part of a match.
bool SameWord(std::string_view text, std::size_t at, std::string_view upper_word) {
  if (at + upper_word.size() > text.size()) return false;
  for (std::size_t k = 0; k < upper_word.size(); ++k)
    if (Upper(text[at + k]) != upper_word[k]) return false;
  return true;
}

std::string StripSpaces(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  return std::string(text.substr(begin, end - begin));
}

std::string DirectoryOf(std::string_view path) {
  std::size_t cut = path.find_last_of("/\\");
  return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

void Follow(const std::string& path, const std::string& directory, const ReadFile& read_file,
            Walk* walk) {
  std::string bytes;
  // The path was listed before this call, so a file that cannot be read stays in the list.
  if (!read_file(path, &bytes)) return;
  for (const std::string& line : SplitLines(bytes)) {
    std::string text = line;
    while (std::optional<Quotes> quotes = IncludeLine(text)) {
      // The positions count from 1, so open is also the index just behind the opening quote. In
      // IncludeFile "a.pbi" open is 13 and close 19, which takes 5 characters from index 13.
      std::string name = StripSpaces(text.substr(quotes->open, quotes->close - quotes->open - 1));
      // The directory is the main file's at every depth, not that of the including file.
      std::string include_path = directory + name;
      std::string rest = text.substr(quotes->close);
      // This must come before the continue below, or the same quotes would be found forever.
      text = rest;
      if (std::find(walk->paths.begin(), walk->paths.end(), include_path) != walk->paths.end())
        continue;
      // A marked file is neither listed nor followed, so a later line without a marker can still
      // bring it in.
      if (rest.find("%DECLAREFILE") != std::string::npos) {
        walk->declare_file = include_path;
      } else if (rest.find("%IGNOREFILE") == std::string::npos) {
        walk->paths.push_back(include_path);
        Follow(include_path, directory, read_file, walk);
      }
    }
  }
}

}  // namespace

std::vector<std::string> SplitLines(std::string_view bytes) {
  static constexpr std::string_view kTerminators("\r\n\0", 3);
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < bytes.size()) {
    std::size_t end = bytes.find_first_of(kTerminators, begin);
    if (end == std::string_view::npos) {
      lines.emplace_back(bytes.substr(begin));  // a last line without terminator
      break;
    }
    lines.emplace_back(bytes.substr(begin, end - begin));
    begin = end + 1;
    // CR LF ends one line, while LF CR ends two.
    if (bytes[end] == '\r' && begin < bytes.size() && bytes[begin] == '\n') ++begin;
  }
  return lines;
}

std::optional<std::string> DeclareLine(std::string_view line) {
  constexpr std::string_view kWord = "PROCEDURE";
  std::size_t p = std::string_view::npos;
  for (std::size_t i = 0; i + kWord.size() <= line.size(); ++i) {
    // Only the first occurrence counts: if its neighbours rule it out, a later keyword on the line
    // is not tried.
    if (SameWord(line, i, kWord)) {
      p = i;
      break;
    }
  }
  if (p == std::string_view::npos) return std::nullopt;
  std::size_t after = p + kWord.size();  // 0-based index of the next byte
  if (p > 0) {
    if (line[p - 1] != ' ' && line[p - 1] != ':') return std::nullopt;
    if (after >= line.size()) return std::nullopt;
    char next = line[after];
    if (next != ' ' && next != '.' && next != ':') return std::nullopt;
  }
  // Without a ";" the comment counts as starting at column 9999.
  std::size_t comment = line.find(';');
  if (comment == std::string_view::npos) comment = 9998;
  if (p >= comment) return std::nullopt;

  std::size_t end = line.find(':', after);
  // A ":" wins even over an earlier ";", and the character found stays in the result.
  if (end == std::string_view::npos) end = line.find(';', after);
  std::string_view tail = end == std::string_view::npos ? line.substr(after)
                                                        : line.substr(after, end - after + 1);
  return "Declare" + std::string(tail);
}

std::optional<Quotes> IncludeLine(std::string_view text) {
  std::size_t open = text.find('"');
  std::string head = StripSpaces(text.substr(0, open));
  if (head.size() != 11 || !SameWord(head, 0, "INCLUDEFILE")) return std::nullopt;
  if (open == std::string_view::npos) return std::nullopt;
  std::size_t close = text.find('"', open + 1);
  if (close == std::string_view::npos) return std::nullopt;
  return Quotes{open + 1, close + 1};
}

Walk CollectTree(const std::string& main_file, const ReadFile& read_file) {
  Walk walk;
  walk.paths.push_back(main_file);
  Follow(main_file, DirectoryOf(main_file), read_file, &walk);
  return walk;
}

std::string FileName(std::string_view path) {
  std::size_t cut = path.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace quorvane::reference
