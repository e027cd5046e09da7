// The compiler-rules reading, a whole run over a small tree held in memory
// whose files come from the input: byte 30 (record separator) splits what
// follows the two leading bytes into the contents of the files below, in
// order; files without a piece do not exist. The leading bytes choose the
// options (letter case, a known home, the main file given relative to a
// working directory) and a fault: a read that fails part way, an open that
// is refused, a file that changes after its first open. The list is held
// against plain properties (the modules' own lists, which markers in their
// bodies ask for, among them), and the keyword search of every processor path
// against a plain statement of it, on each file's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/compiler_reading/compiler_reading.h"
#include "core/compiler_reading/keyword_filter.h"
#include "core/scan/line_count.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/memory_file_system.h"

namespace quorvane::fuzz {
namespace {

const char* const kFiles[] = {"/p/main.pb", "/p/a.pbi", "/p/sub/b.pbi", "/p/inc/a.pbi", "/q/h.pbi"};

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
bool IsWord(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool IsTerminator(char c) { return c == '\n' || c == '\r' || c == '\0'; }
bool Holds(std::string_view text, std::size_t at, std::string_view upper) {
  if (at > text.size() || text.size() - at < upper.size()) return false;
  for (std::size_t i = 0; i < upper.size(); ++i)
    if (Upper(text[at + i]) != upper[i]) return false;
  return true;
}
bool EndsWord(std::string_view text, std::size_t at) {
  return at >= text.size() || !IsWord(text[at]);
}

// The keyword search, stated plainly: the words the walk looks for, the
// places it looks for them in, and which of its letters the search reports
// (the first of the part it looks for: XIncludeFile at its I, the End...
// and Declare... words of modules and macros at their Module or Macro).
struct SearchedWord {
  std::string_view word;
  std::size_t reported;
  unsigned place;
  bool header;  // a procedure kind may follow, then a blank or a type's dot
};
constexpr unsigned kBranches = 1, kCode = 2, kListed = 4, kModules = 8;
static_assert(kBranches == compiler_reading::kInEveryBranch &&
              kCode == compiler_reading::kInCompiledCode &&
              kListed == compiler_reading::kWhereListed && kModules == compiler_reading::kInModules);
const SearchedWord kSearchedWords[] = {
    {"PROCEDURE", 0, kListed, true},        {"DECLARE", 0, kModules, true},
    {"INCLUDEFILE", 0, kCode, false},       {"XINCLUDEFILE", 1, kCode, false},
    {"INCLUDEPATH", 0, kCode, false},       {"MODULE", 0, kCode, false},
    {"ENDMODULE", 3, kCode, false},         {"DECLAREMODULE", 7, kCode, false},
    {"ENDDECLAREMODULE", 10, kCode, false}, {"MACRO", 0, kCode, false},
    {"ENDMACRO", 3, kCode, false},          {"COMPILERIF", 0, kBranches, false},
    {"COMPILERSELECT", 0, kBranches, false}, {"COMPILERELSEIF", 0, kBranches, false},
    {"COMPILERELSE", 0, kBranches, false},  {"COMPILERCASE", 0, kBranches, false},
    {"COMPILERDEFAULT", 0, kBranches, false}, {"COMPILERENDIF", 0, kBranches, false},
    {"COMPILERENDSELECT", 0, kBranches, false}, {"USEMODULE", 3, kCode, false},
    {"UNUSEMODULE", 5, kCode, false},       {"ENUMERATION", 0, kCode, false},
    {"ENUMERATIONBINARY", 0, kCode, false}, {"ENDENUMERATION", 3, kCode, false}};
constexpr unsigned kDefinitions = 16;
static_assert(kDefinitions == compiler_reading::kDefinitionLines);

// A '#' with a name behind it where a statement begins: nothing but blanks
// back to the line's start or to a ':'.
bool DefinitionAt(std::string_view text, std::size_t at) {
  if (text[at] != '#' || at + 1 >= text.size()) return false;
  const char next = text[at + 1];
  if (!IsWord(next) || (next >= '0' && next <= '9')) return false;
  std::size_t back = at;
  while (back > 0 && (text[back - 1] == ' ' || text[back - 1] == '\t')) --back;
  return back == 0 || text[back - 1] == '\n' || text[back - 1] == '\r' || text[back - 1] == ':';
}

bool Follows(std::string_view text, std::size_t after, bool header) {
  if (!header) return EndsWord(text, after);
  for (std::string_view kind : {"", "C", "DLL", "CDLL"}) {
    const std::size_t end = after + kind.size();
    if (Holds(text, after, kind) && end < text.size() &&
        (text[end] == ' ' || text[end] == '\t' || text[end] == '.'))
      return true;
  }
  return false;
}

std::size_t PlainSearch(std::string_view text, std::size_t from, unsigned places) {
  for (std::size_t at = from; at < text.size(); ++at) {
    if ((places & kDefinitions) != 0 && DefinitionAt(text, at)) return at;
    for (const SearchedWord& w : kSearchedWords) {
      if ((w.place & places) == 0 || w.reported > at) continue;
      const std::size_t start = at - w.reported;
      if (start > 0 && IsWord(text[start - 1])) continue;
      if (Holds(text, start, w.word) && Follows(text, start + w.word.size(), w.header)) return at;
    }
  }
  return std::string_view::npos;
}

std::size_t Terminators(std::string_view text, std::size_t from, std::size_t to) {
  std::size_t lines = 0;
  for (std::size_t i = from; i < to; ++i)
    if (text[i] == '\n' ? i == 0 || text[i - 1] != '\r' : IsTerminator(text[i])) ++lines;
  return lines;
}

void CheckSearch(std::string_view text, unsigned places) {
  using namespace compiler_reading;
  for (std::size_t from = 0; from <= text.size();) {
    const std::size_t expected = PlainSearch(text, from, places);
    FUZZ_CHECK(FindReadingKeyword(text, from, places) == expected);
    FUZZ_CHECK(FindReadingKeywordPlain(text, from, places) == expected);
    // The line count over the stretch the search passes over, against the
    // plain count: a CR LF split at from counts at its CR, before from.
    const std::size_t reach = expected == std::string_view::npos ? text.size() : expected;
    bool after_cr = from > 0 && text[from - 1] == '\r';
    FUZZ_CHECK(CountTerminators(text.data() + from, reach - from, &after_cr) ==
               Terminators(text, from, reach));
    if (expected == std::string_view::npos) break;
    from = expected + 1;
  }
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsTerminator(text[i])) continue;
    lines.push_back(text.substr(begin, i - begin));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    begin = i + 1;
  }
  if (begin < text.size()) lines.push_back(text.substr(begin));
  return lines;
}

std::string FirstWordUpper(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string word;
  while (i < text.size() && IsWord(text[i])) word += Upper(text[i++]);
  return word;
}

// Every section is Declare lines and compiler statements that pair.
void CheckFrames(const std::string& section) {
  std::vector<std::string> open;  // "IF" or "SELECT"
  std::vector<bool> otherwise;    // its CompilerElse / CompilerDefault seen
  for (std::string_view line : Lines(section)) {
    FUZZ_CHECK(!line.empty());
    const std::string word = FirstWordUpper(line);
    if (word == "COMPILERIF" || word == "COMPILERSELECT") {
      open.push_back(word == "COMPILERIF" ? "IF" : "SELECT");
      otherwise.push_back(false);
    } else if (word == "COMPILERELSEIF" || word == "COMPILERELSE") {
      FUZZ_CHECK(!open.empty() && open.back() == "IF" && !otherwise.back());
      if (word == "COMPILERELSE") otherwise.back() = true;
    } else if (word == "COMPILERCASE" || word == "COMPILERDEFAULT") {
      FUZZ_CHECK(!open.empty() && open.back() == "SELECT" && !otherwise.back());
      if (word == "COMPILERDEFAULT") otherwise.back() = true;
    } else if (word == "COMPILERENDIF" || word == "COMPILERENDSELECT") {
      FUZZ_CHECK(!open.empty() && open.back() == (word == "COMPILERENDIF" ? "IF" : "SELECT"));
      open.pop_back();
      otherwise.pop_back();
    } else {
      FUZZ_CHECK(line.rfind("Declare", 0) == 0);
    }
  }
  FUZZ_CHECK(open.empty());
}

// The headers of a file's procedure statements, told apart by whether a
// Module or Macro block holds them, as Declare lines: statements split at
// ':' outside literals, comments cut, blocks opened and closed by their
// keywords. False for a file where that is not enough: one with compiler
// directives (a block may open in a branch never compiled) or with a
// statement continued on the next line.
bool Headers(std::string_view text, std::vector<std::string>* inside,
             std::vector<std::string>* outside) {
  int depth = 0;
  for (std::string_view line : Lines(text)) {
    std::vector<std::string> statements(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == ';') break;
      if (c == '"' || c == '\'') {
        const std::size_t close = line.find(c, i + 1);
        const std::size_t end = close == std::string_view::npos ? line.size() : close + 1;
        statements.back() += line.substr(i, end - i);
        i = end - 1;
      } else if (c == '~' && i + 1 < line.size() && line[i + 1] == '"') {
        std::size_t j = i + 2;
        while (j < line.size() && line[j] != '"') j += line[j] == '\\' ? 2 : 1;
        const std::size_t end = std::min(j + 1, line.size());
        statements.back() += line.substr(i, end - i);
        i = end - 1;
      } else if (c == ':' && i + 1 < line.size() && line[i + 1] == ':') {
        statements.back() += "::";
        ++i;
      } else if (c == ':') {
        statements.emplace_back();
      } else {
        statements.back() += c;
      }
    }
    std::string code = statements.back();
    while (!code.empty() && (code.back() == ' ' || code.back() == '\t')) code.pop_back();
    std::string tail;
    for (std::size_t i = code.size(); i > 0 && IsWord(code[i - 1]); --i)
      tail.insert(0, 1, Upper(code[i - 1]));
    if (!code.empty() && (code.back() == ',' || code.back() == '+' || code.back() == '|' ||
                          tail == "AND" || tail == "OR" || tail == "XOR"))
      return false;
    for (std::string& statement : statements) {
      std::string word = FirstWordUpper(statement);
      if (word.rfind("COMPILER", 0) == 0) return false;
      std::size_t begin = statement.find_first_not_of(" \t");
      if (begin == std::string::npos) continue;
      std::string head = statement.substr(begin);
      while (!head.empty() && (head.back() == ' ' || head.back() == '\t')) head.pop_back();
      if (word == "MODULE" || word == "MACRO") ++depth;
      if ((word == "ENDMODULE" || word == "ENDMACRO") && depth > 0) --depth;
      if (word == "RUNTIME") {
        head = head.substr(7);
        head = head.substr(std::min(head.size(), head.find_first_not_of(" \t")));
        word = FirstWordUpper(head);
      }
      if (word.rfind("PROCEDURE", 0) != 0 || head.size() <= word.size()) continue;
      const std::string declare = "Declare" + head.substr(9);
      (depth > 0 ? inside : outside)->push_back(declare);
    }
  }
  return true;
}

void CheckModules(const DeclarationRun& run, testing::MemoryFileSystem& files) {
  const auto read = files.Reader();
  for (const RunSection& section : run.sections) {
    std::string bytes;
    if (section.text.empty() || !read(section.path, &bytes)) continue;
    std::vector<std::string> inside, outside;
    if (!Headers(bytes, &inside, &outside)) continue;
    for (std::string_view line : Lines(section.text)) {
      if (line.rfind("Declare", 0) != 0) continue;
      const std::string declare(line);
      const bool in_block = std::find(inside.begin(), inside.end(), declare) != inside.end();
      const bool free = std::find(outside.begin(), outside.end(), declare) != outside.end();
      FUZZ_CHECK(!in_block || free);
    }
  }
}

// The statements of a file, split at ':' outside literals, comments cut,
// blanks trimmed; false for a file with a statement continued on the next
// line or a compiler directive (a block may open in a branch never
// compiled), where that is not enough.
bool PlainStatements(std::string_view text, std::vector<std::string>* out) {
  for (std::string_view line : Lines(text)) {
    std::string statement;
    const auto take = [&] {
      const std::size_t begin = statement.find_first_not_of(" \t");
      const std::size_t end = statement.find_last_not_of(" \t");
      out->push_back(begin == std::string::npos ? "" : statement.substr(begin, end - begin + 1));
      statement.clear();
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == ';') break;
      if (c == '"' || c == '\'') {
        const std::size_t close = line.find(c, i + 1);
        const std::size_t end = close == std::string_view::npos ? line.size() : close + 1;
        statement += line.substr(i, end - i);
        i = end - 1;
      } else if (c == '~' && i + 1 < line.size() && line[i + 1] == '"') {
        std::size_t j = i + 2;
        while (j < line.size() && line[j] != '"') j += line[j] == '\\' ? 2 : 1;
        const std::size_t end = std::min(j + 1, line.size());
        statement += line.substr(i, end - i);
        i = end - 1;
      } else if (c == ':' && i + 1 < line.size() && line[i + 1] == ':') {
        statement += "::";
        ++i;
      } else if (c == ':') {
        take();
      } else {
        statement += c;
      }
    }
    take();
    const std::string& code = out->back();
    std::string tail;
    for (std::size_t i = code.size(); i > 0 && IsWord(code[i - 1]); --i)
      tail.insert(0, 1, Upper(code[i - 1]));
    if (!code.empty() && (code.back() == ',' || code.back() == '+' || code.back() == '|' ||
                          tail == "AND" || tail == "OR" || tail == "XOR"))
      return false;
    for (const std::string& s : *out)
      if (FirstWordUpper(s).rfind("COMPILER", 0) == 0) return false;
  }
  return true;
}

// The name behind the first word of a Declare line or statement (and its
// type), upper case.
std::string NameUpper(std::string_view declare) {
  std::size_t i = 0;
  while (i < declare.size() && (declare[i] == ' ' || declare[i] == '\t')) ++i;
  while (i < declare.size() && IsWord(declare[i])) ++i;
  while (i < declare.size() && (declare[i] == ' ' || declare[i] == '\t')) ++i;
  if (i < declare.size() && declare[i] == '.') {
    ++i;
    while (i < declare.size() && (declare[i] == ' ' || declare[i] == '\t')) ++i;
    while (i < declare.size() && IsWord(declare[i])) ++i;
  }
  return FirstWordUpper(declare.substr(i));
}

// A module's own list: its sections name listed files, are Declare lines and
// compiler statements that pair, and, where every file of the tree reads
// plainly, hold no Declare line for a procedure its DeclareModule block or
// its Module block declares, nor one whose procedure no file defines.
void CheckModuleLists(const DeclarationRun& run, testing::MemoryFileSystem& files) {
  const auto read = files.Reader();
  // A file the run could not read may hold what the check would count.
  bool plain = run.unreadable_files.empty();
  std::vector<std::pair<std::string, std::string>> interface;  // (module, name)
  std::vector<std::string> defined;
  for (const std::string& path : run.listed_files) {
    std::string bytes;
    std::vector<std::string> statements;
    if (!plain || !read(path, &bytes)) continue;
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);  // no part of the first line
    if (!PlainStatements(bytes, &statements)) {
      plain = false;
      break;
    }
    std::string declaring, body;
    int macros = 0, bodies = 0;
    // Where a macro may open or close a Module block, a body's own Declare
    // statements are not counted here.
    const bool plain_bodies =
        std::none_of(statements.begin(), statements.end(),
                     [](const std::string& s) { return FirstWordUpper(s) == "MACRO"; });
    for (const std::string& statement : statements) {
      const std::string word = FirstWordUpper(statement);
      if (word == "MACRO") ++macros;
      if (word == "ENDMACRO" && macros > 0) --macros;
      if (macros > 0) continue;  // a macro's body is pasted elsewhere
      if (word == "DECLAREMODULE") {
        declaring = FirstWordUpper(statement.substr(13));
      } else if (word == "ENDDECLAREMODULE") {
        declaring.clear();
      } else if (word == "MODULE") {
        if (bodies++ == 0) body = FirstWordUpper(statement.substr(6));
      } else if (word == "ENDMODULE") {
        if (bodies > 0 && --bodies == 0) body.clear();
      } else if (word == "DECLARE" || word == "DECLAREC" || word == "DECLAREDLL" ||
                 word == "DECLARECDLL") {
        // A Declare without a name declares nothing. One in a module's
        // body declares for the module as one in its DeclareModule block.
        const std::string n = NameUpper(statement);
        if (n.empty()) continue;
        if (!declaring.empty()) {
          interface.emplace_back(declaring, n);
        } else if (!body.empty() && plain_bodies) {
          interface.emplace_back(body, n);
        }
      }
      if (word.rfind("PROCEDURE", 0) == 0 || word == "RUNTIME")
        defined.push_back(NameUpper(word == "RUNTIME" ? statement.substr(7) : statement));
    }
  }
  for (const ModuleDeclarations& module : run.modules) {
    FUZZ_CHECK(!module.declare_file.empty());
    FUZZ_CHECK(std::find(run.listed_files.begin(), run.listed_files.end(), module.declare_file) ==
               run.listed_files.end());
    std::string name = module.name;
    for (char& c : name) c = Upper(c);
    for (const RunSection& section : module.sections) {
      FUZZ_CHECK(!section.text.empty());
      FUZZ_CHECK(std::find(run.listed_files.begin(), run.listed_files.end(), section.path) !=
                 run.listed_files.end());
      CheckFrames(section.text);
      if (!plain) continue;
      for (std::string_view line : Lines(section.text)) {
        if (line.rfind("Declare", 0) != 0) continue;
        const std::string procedure = NameUpper(line);
        FUZZ_CHECK(std::find(interface.begin(), interface.end(),
                             std::pair<std::string, std::string>(name, procedure)) ==
                   interface.end());
        FUZZ_CHECK(std::find(defined.begin(), defined.end(), procedure) != defined.end());
      }
    }
  }
}

// A warning names the line where its statement begins.
void CheckWarnings(const DeclarationRun& run, testing::MemoryFileSystem& files) {
  const auto read = files.Reader();
  for (const RunWarning& warning : run.warnings) {
    if (warning.kind == RunWarning::Kind::kUnreadableFile) {
      FUZZ_CHECK(warning.line == 0);
      continue;
    }
    std::string bytes;
    FUZZ_CHECK(read(warning.path, &bytes));
    const std::vector<std::string_view> lines = Lines(bytes);
    FUZZ_CHECK(warning.line >= 1 && warning.line <= lines.size());
    std::string line(lines[warning.line - 1]), word = FirstWordUpper(warning.statement);
    for (char& c : line) c = Upper(c);
    FUZZ_CHECK(!word.empty() && line.find(word) != std::string::npos);
  }
}

struct Setup {
  std::vector<std::string> pieces;
  unsigned options = 0, fault = 0, target = 0;
  std::size_t offset = 0;
};

void Build(const Setup& setup, testing::MemoryFileSystem* files, std::string* main,
           CompilerReadingOptions* options) {
  for (std::size_t f = 0; f < std::size(kFiles) && f < setup.pieces.size(); ++f)
    files->AddFile(kFiles[f], setup.pieces[f]);
  files->AddDirectory("/p/dir.pbi");
  const std::string target = kFiles[setup.target % std::size(kFiles)];
  switch (setup.fault % 4) {
    case 1:
      files->FailReadAt(target, setup.offset);
      break;
    case 2:
      files->RefuseOpen(target);
      break;
    case 3:
      files->ChangeAfterOpens(target, 1, setup.pieces.back() + "\nProcedure Changed()\n");
      break;
  }
  options->case_blind = setup.options & 1;
  options->pb_home = setup.options & 2 ? "/q/" : "";
  *main = kFiles[0];
  if (setup.options & 4) {
    files->working_directory = "/p";
    *main = "main.pb";
  }
}

}  // namespace
}  // namespace quorvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvane;
  using namespace quorvane::fuzz;
  if (size < 2) return 0;
  Setup setup;
  setup.options = data[0] & 7;
  setup.fault = data[0] >> 3 & 3;
  setup.target = data[0] >> 5;
  setup.offset = std::size_t{data[1]} * 3;
  const std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= input.size(); ++i) {
    if (i < input.size() && input[i] != '\x1e') continue;
    setup.pieces.emplace_back(input.substr(begin, i - begin));
    begin = i + 1;
  }
  for (const std::string& piece : setup.pieces) CheckSearch(piece, 1u + data[1] % 31u);

  testing::MemoryFileSystem files, again;
  std::string main;
  CompilerReadingOptions options;
  Build(setup, &files, &main, &options);
  const DeclarationRun run = RunCompilerReading(files, main, options);  // it ends
  Build(setup, &again, &main, &options);
  const DeclarationRun second = RunCompilerReading(again, main, options);
  FUZZ_CHECK(run.listed_files == second.listed_files);
  FUZZ_CHECK(run.unreadable_files == second.unreadable_files);
  FUZZ_CHECK(run.declare_file == second.declare_file);
  FUZZ_CHECK(run.begins_with_bom == second.begins_with_bom);
  FUZZ_CHECK(run.sections.size() == second.sections.size());
  FUZZ_CHECK(run.sections.size() == run.listed_files.size());
  for (std::size_t i = 0; i < run.sections.size(); ++i) {
    FUZZ_CHECK(run.sections[i].text == second.sections[i].text);
    FUZZ_CHECK(run.sections[i].heading == second.sections[i].heading);
    CheckFrames(run.sections[i].text);
  }
  FUZZ_CHECK(run.warnings.size() == second.warnings.size());
  for (const std::string& path : run.listed_files) FUZZ_CHECK(files.OpenCount(path) <= 1);
  FUZZ_CHECK(files.OpenNow() == 0);
  FUZZ_CHECK(run.modules.size() == second.modules.size());
  for (std::size_t m = 0; m < run.modules.size() && m < second.modules.size(); ++m) {
    FUZZ_CHECK(run.modules[m].name == second.modules[m].name);
    FUZZ_CHECK(run.modules[m].declare_file == second.modules[m].declare_file);
    FUZZ_CHECK(run.modules[m].begins_with_bom == second.modules[m].begins_with_bom);
    FUZZ_CHECK(run.modules[m].sections.size() == second.modules[m].sections.size());
    for (std::size_t i = 0;
         i < run.modules[m].sections.size() && i < second.modules[m].sections.size(); ++i)
      FUZZ_CHECK(run.modules[m].sections[i].text == second.modules[m].sections[i].text);
  }
  CheckModules(run, files);
  CheckModuleLists(run, files);
  CheckWarnings(run, files);
  return 0;
}
