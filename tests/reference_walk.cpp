#include "tests/reference_walk.h"

#include <vector>

#include "core/file.h"
#include "core/include_walk.h"
#include "core/procedure_scan.h"
#include "core/text.h"

namespace quorvane::testing {
namespace {

struct Walk {
  std::string directory;
  std::vector<std::string> list;
  std::string declare_file;

  bool Listed(const std::string& path) const {
    for (const std::string& entry : list)
      if (entry == path) return true;
    return false;
  }

  void Collect(const std::string& path) {
    LineReader reader;
    if (!reader.Open(path)) return;
    while (!reader.AtEnd()) {
      std::string text = reader.ReadLine();
      Position open = 0, close = 0;
      while (IsIncludeLine(text, &open, &close)) {
        std::string name = TrimSpaces(ReplaceAll(SubText(text, open, close - open), "\"", ""));
        std::string include = directory + name;
        text = RightText(text, TextLength(text) - close);
        if (Listed(include)) continue;
        if (FindText(text, "%DECLAREFILE", 1) > 0) {
          declare_file = include;
        } else if (FindText(text, "%IGNOREFILE", 1) == 0) {
          list.push_back(include);
          Collect(include);
        }
      }
    }
  }
};

}  // namespace

std::string ReferenceDeclarations(const std::string& main_file, std::string* declare_file) {
  Walk walk{DirectoryPart(main_file), {main_file}, {}};
  walk.Collect(main_file);
  if (!walk.declare_file.empty()) *declare_file = walk.declare_file;
  std::string text(kHeaderLine);
  for (const std::string& path : walk.list) {
    text += "\r\n\r\n; --- " + FileNamePart(path);
    LineReader reader;
    if (!reader.Open(path)) continue;
    while (!reader.AtEnd())
      if (std::optional<std::string> declare = DeclareLineFor(reader.ReadLine()))
        text += "\r\n" + *declare;
  }
  return text;
}

}  // namespace quorvane::testing
