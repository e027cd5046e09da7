// A whole declaration run over a small tree on disk whose files come from the
// input: byte 30 (record separator) splits it into the contents of the files
// below, in order; files without a piece do not exist. "dir.pbi" is always a
// directory. The first byte picks the main file and how it is named
// (absolute, or relative to the working directory, with '/' or '\').
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "app/run_view.h"
#include "core/declare_file/declare_list_format.h"
#include "core/text/text_panel.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/declare_file_rule.h"
#include "tests/support/reference_rules.h"

namespace quorvane::fuzz {
namespace {

const char* const kFiles[] = {"M.pb", "a.pbi", "b.pbi", "sub/c.pbi", "\xE4.pbi"};
const char* const kMainFiles[] = {"M.pb", "sub/c.pbi", "sub\\c.pbi", "\xE4.pbi"};

void PrepareTree() {
  static bool ready = [] {
    std::filesystem::create_directories(ScratchDir() + "sub");
    std::filesystem::create_directories(ScratchDir() + "dir.pbi");
    std::filesystem::current_path(ScratchDir());
    return true;
  }();
  (void)ready;
}

std::string ExpectedIncludes(const reference::Walk& walk) {
  std::string text;
  for (const std::string& path : walk.paths) text += (text.empty() ? "" : "\r\n") + path;
  std::string bytes;
  for (const std::string& path : walk.paths)
    if (!reference::ReadFromDisk(path, &bytes))
      text += "\r\nACHTUNG: Datei " + path + " konnte nicht gelesen werden!";
  // The window's hint names its check box, on two lines.
  if (walk.xinclude_lines > 0)
    text += "\r\nHINWEIS: " + std::to_string(walk.xinclude_lines) +
            (walk.xinclude_lines == 1 ? " XIncludeFile-Zeile" : " XIncludeFile-Zeilen") +
            " nicht gelesen.\r\nZum Lesen: Haken bei \"Wie der Compiler lesen\".";
  return text;
}

// What holds for any declaration list, whatever the files said.
void CheckShape(const MemoryTextPanel& panel, const std::vector<std::string>& paths) {
  FUZZ_CHECK(panel.LineCount() >= 1 + 2 * paths.size());
  FUZZ_CHECK(panel.Line(0) == kHeaderLine);
  std::size_t sections = 0;
  for (std::size_t i = 1; i < panel.LineCount(); ++i) {
    std::string_view line = panel.Line(i);
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);
    if (line.empty()) {
      FUZZ_CHECK(sections < paths.size() && i + 1 < panel.LineCount());
      FUZZ_CHECK(panel.Line(i + 1) ==
                 "; --- " + reference::ListName(reference::FileName(paths[sections])));
      ++sections;
      ++i;
    } else {
      FUZZ_CHECK(sections > 0 && line.rfind("Declare", 0) == 0);
    }
  }
  FUZZ_CHECK(sections == paths.size());
  const std::string& text = panel.TextRef();
  FUZZ_CHECK(text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0);
  // A later run replaces the declare file this list goes into.
  FUZZ_CHECK(testing::PassesDeclareListCheck(text));
}

}  // namespace
}  // namespace quorvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvane;
  using namespace quorvane::fuzz;
  if (size == 0) return 0;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Names are joined to the main file's directory unchanged; ".." could
  // reach files outside the scratch tree (a device that never ends).
  if (input.find("..") != std::string_view::npos) return 0;
  PrepareTree();

  std::vector<std::string> pieces;
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= input.size(); ++i) {
    if (i < input.size() && input[i] != '\x1e') continue;
    pieces.emplace_back(input.substr(begin, i - begin));
    begin = i + 1;
  }
  for (std::size_t f = 0; f < std::size(kFiles); ++f) {
    std::string path = ScratchDir() + kFiles[f];
    if (f < pieces.size()) {
      WriteBytes(path, pieces[f]);
    } else {
      std::filesystem::remove(path);
    }
  }
  std::string main = kMainFiles[data[0] & 3];
  if (data[0] & 4) main = ScratchDir() + main;
  std::string ignored;
  if (!reference::ReadFromDisk(main, &ignored)) return 0;  // the run needs a valid main file

  MemoryTextPanel includes, declarations;
  ProgramState state(includes, declarations);
  Workspace& workspace = state.workspace;
  workspace.main_file = main;
  workspace.main_file_valid = true;
  RunDeclarations(state);  // returning at all: the walk ended

  reference::Walk walk = reference::CollectTree(main, reference::ReadFromDisk);
  FUZZ_CHECK(state.reading.include_list.paths() == walk.paths);
  FUZZ_CHECK(state.reading.declare_file == walk.declare_file);
  MemoryTextPanel list;
  list.ShowText(state.list);
  CheckShape(list, walk.paths);
  FUZZ_CHECK(state.list == reference::DeclarationList(walk.paths, reference::ReadFromDisk));
  FUZZ_CHECK(includes.TextRef() == ExpectedIncludes(walk));
  // The panel shows that list as text: the same where no byte is beyond
  // ASCII (the default reading's list begins with no mark).
  if (std::all_of(state.list.begin(), state.list.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    FUZZ_CHECK(declarations.TextRef() == state.list);

  const std::string first = state.list;
  RunDeclarations(state);
  FUZZ_CHECK(state.list == first);
  return 0;
}
