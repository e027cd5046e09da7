// Figures for the two readings over a corpus of real projects (not a test):
// for each main file (a source that no other source's run lists), the
// procedures outside Module blocks in the files each reading lists, the
// Declare lines it writes, and how many of those declare a procedure that
// sits inside a Module block, where the declaration names another procedure.
//   corpus_figures [CORPUS_DIR]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/compiler_reading/compiler_reading.h"
#include "core/default_reading/procedure_scan.h"
#include "core/text/text_panel.h"
#include "core/workspace.h"
#include "tests/support/reference_rules.h"

namespace {

namespace fs = std::filesystem;
using namespace quorvane;

std::vector<std::string> Lines(const std::string& path) {
  std::string p = path;
  std::replace(p.begin(), p.end(), '\\', '/');
  std::ifstream in(p, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> lines = reference::SplitLines(text.str());
  if (!lines.empty() && lines[0].rfind("\xEF\xBB\xBF", 0) == 0) lines[0].erase(0, 3);
  return lines;
}

std::string FirstWordUpper(const std::string& line) {
  std::size_t i = line.find_first_not_of(" \t");
  std::string word;
  for (; i != std::string::npos && i < line.size() &&
         (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '_');
       ++i)
    word += static_cast<char>(std::toupper(static_cast<unsigned char>(line[i])));
  return word;
}

// A file's procedure definition lines, told apart by whether a Module block
// (opened and closed by lines that begin with Module / EndModule) holds them;
// as Declare lines in the default form (keyword replaced, rest as written).
struct FileProcedures {
  std::size_t outside = 0;
  std::set<std::string> inside_declares, outside_declares;
  std::size_t default_declares = 0, default_inside = 0;
};

FileProcedures Classify(const std::string& path) {
  FileProcedures result;
  int depth = 0;
  for (const std::string& line : Lines(path)) {
    const std::string word = FirstWordUpper(line);
    if (word == "MODULE") ++depth;
    if (word == "ENDMODULE" && depth > 0) --depth;
    if (std::optional<std::string> declare = DeclareLineFor(line)) {
      ++result.default_declares;
      if (depth > 0) ++result.default_inside;
    }
    if (word == "PROCEDURE" || word == "PROCEDUREC" || word == "PROCEDUREDLL" ||
        word == "PROCEDURECDLL") {
      std::string head = line.substr(line.find_first_not_of(" \t"));
      std::string declare = "Declare" + head.substr(9);
      while (!declare.empty() && (declare.back() == ' ' || declare.back() == '\t'))
        declare.pop_back();
      if (depth > 0) {
        result.inside_declares.insert(declare);
      } else {
        ++result.outside;
        result.outside_declares.insert(declare);
      }
    }
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string corpus = argc > 1 ? argv[1] : QUORVANE_CORPUS;
  if (corpus.empty()) {
    std::fprintf(stderr, "usage: corpus_figures CORPUS-DIR (no QUORVANE_CORPUS configured)\n");
    return 2;
  }
  std::vector<std::string> sources;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".pb" || ext == ".pbi" || ext == ".pbf"))
      sources.push_back(fs::weakly_canonical(entry.path()).string());
  }
  std::sort(sources.begin(), sources.end());

  std::set<std::string> included;
  for (const std::string& main : sources) {
    const DeclarationRun run = RunCompilerReading(DiskFileSystem(), main, {});
    for (std::size_t i = 1; i < run.listed_files.size(); ++i) {
      std::string p = run.listed_files[i];
      std::replace(p.begin(), p.end(), '\\', '/');
      included.insert(fs::weakly_canonical(p).string());
    }
  }

  std::size_t mains = 0;
  std::size_t d_outside = 0, d_written = 0, d_inside = 0;
  std::size_t m_outside = 0, m_written = 0, m_inside = 0;
  // The compiler-rules reading's warnings over the main files' runs.
  std::size_t undecided = 0, unevaluated = 0, unreadable = 0;
  for (const std::string& main : sources) {
    if (included.count(main)) continue;
    ++mains;
    Workspace workspace;
    workspace.main_file = main;
    workspace.main_file_valid = true;
    DefaultReading reading;
    GenerateDeclarations(workspace, reading);
    for (const std::string& path : reading.include_list.paths()) {
      const FileProcedures p = Classify(path);
      d_outside += p.outside;
      d_written += p.default_declares;
      d_inside += p.default_inside;
    }
    const DeclarationRun run = RunCompilerReading(DiskFileSystem(), main, {});
    for (const RunWarning& warning : run.warnings) {
      undecided += warning.kind == RunWarning::Kind::kConditionNotEvaluated;
      unevaluated += warning.kind == RunWarning::Kind::kIncludeNotEvaluated;
      unreadable += warning.kind == RunWarning::Kind::kUnreadableFile;
    }
    for (const RunSection& section : run.sections) {
      const FileProcedures p = Classify(section.path);
      m_outside += p.outside;
      std::istringstream lines(section.text);
      for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("Declare", 0) != 0) continue;
        ++m_written;
        if (p.inside_declares.count(line) && !p.outside_declares.count(line)) ++m_inside;
      }
    }
  }
  std::printf("%zu main files of %zu sources in %s\n", mains, sources.size(), corpus.c_str());
  std::printf("%-16s %28s %22s %34s\n", "reading", "procedures outside modules",
              "Declare lines written", "Declare lines for module procedures");
  std::printf("%-16s %28zu %22zu %34zu\n", "default", d_outside, d_written, d_inside);
  std::printf("%-16s %28zu %22zu %34zu\n", "compiler rules", m_outside, m_written, m_inside);
  std::printf("compiler rules: %zu conditions undecided, %zu include names not evaluated, "
              "%zu files not read\n",
              undecided, unevaluated, unreadable);
  return 0;
}
