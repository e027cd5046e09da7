// From the walk to the run's data: which files give Declare lines, under
// which frames, and the warnings with their line numbers.
#include "core/compiler_reading/compiler_reading.h"

#include <algorithm>
#include <map>

#include "core/compiler_reading/frames.h"
#include "core/compiler_reading/paths.h"
#include "core/compiler_reading/procedures.h"
#include "core/compiler_reading/regions.h"
#include "core/compiler_reading/walk.h"
#include "core/scan/walk_files.h"
#include "core/text/text.h"

namespace quorvane {
namespace {

using compiler_reading::FramePath;
using compiler_reading::SectionWriter;
using compiler_reading::WalkedFile;
using compiler_reading::WalkResult;

std::vector<RunWarning> Warnings(const WalkResult& walk) {
  std::vector<RunWarning> warnings;
  warnings.reserve(walk.warnings.size());
  for (auto& pending : walk.warnings)
    if (pending.module == compiler_reading::kNoModule ||
        !walk.modules[pending.module].declare_file.empty())
      warnings.push_back({pending.kind, walk.files[pending.file].path, pending.line,
                          pending.statement});
  return warnings;
}

// The warnings about a module's own body go into its list too; list_of
// gives each module's place in modules (npos: it has no list).
void GiveModulesTheirWarnings(const WalkResult& walk, const std::vector<std::size_t>& list_of,
                              std::vector<ModuleDeclarations>* modules) {
  for (const auto& pending : walk.warnings)
    if (pending.module != compiler_reading::kNoModule &&
        list_of[pending.module] != std::string::npos)
      (*modules)[list_of[pending.module]].warnings.push_back(
          {pending.kind, walk.files[pending.file].path, pending.line, pending.statement});
}

// The section's file's name, relative to the main file's directory: "..\"
// for each of its parts the file lies outside, then the rest of the file's.
std::string RelativeName(const std::string& main_file, const std::string& path, bool case_blind) {
  const auto parts = [](const std::string& key) {
    std::vector<std::string> list;
    std::size_t begin = 0;
    while (begin <= key.size()) {
      std::size_t end = key.find('/', begin);
      if (end == std::string::npos) end = key.size();
      if (end > begin) list.push_back(key.substr(begin, end - begin));
      begin = end + 1;
    }
    return list;
  };
  const std::vector<std::string> base =
      parts(compiler_reading::FileKey(DirectoryPart(main_file), false));
  const std::vector<std::string> file = parts(compiler_reading::FileKey(path, false));
  if (compiler_reading::IsAbsolutePath(main_file) != compiler_reading::IsAbsolutePath(path))
    return path;
  std::size_t common = 0;
  while (common < base.size() && common + 1 < file.size() &&
         compiler_reading::FileKey(base[common], case_blind) ==
             compiler_reading::FileKey(file[common], case_blind))
    ++common;
  if (common == 0 && !base.empty() && compiler_reading::IsAbsolutePath(path) && path.size() >= 2 &&
      path[1] == ':')
    return path;  // another drive
  const char separator = main_file.find('\\') != std::string::npos ? '\\' : '/';
  std::string name;
  for (std::size_t i = common; i < base.size(); ++i) name.append("..").push_back(separator);
  for (std::size_t i = common; i < file.size(); ++i) {
    name.append(file[i]);
    if (i + 1 < file.size()) name.push_back(separator);
  }
  return name;
}

// Where two listed files share a name, their sections' comment lines name
// them from the main file's directory, so that the list does not read as
// one file listed twice.
void NameAlikeSections(const std::string& main_file, bool case_blind,
                       std::vector<RunSection>* sections) {
  std::map<std::string, std::vector<std::size_t>> by_name;
  for (std::size_t i = 0; i < sections->size(); ++i)
    by_name[compiler_reading::FileKey(FileNamePart((*sections)[i].path), case_blind)].push_back(i);
  for (const auto& [name, alike] : by_name) {
    if (alike.size() < 2) continue;
    for (std::size_t i : alike)
      (*sections)[i].heading = RelativeName(main_file, (*sections)[i].path, case_blind);
  }
}

// Declare lines in every path of region, under the path's branches and
// their own; those that name a procedure in skip (upper case, sorted) left
// out.
void WriteDeclares(WalkResult& walk, compiler_reading::Region region,
                   const compiler_reading::DeclareLines& declares,
                   const std::vector<std::string>& skip, SectionWriter* writer) {
  if (region == compiler_reading::kNowhere || declares.lines.empty()) return;
  for (const FramePath& outer : walk.regions.Paths(region)) {
    for (const compiler_reading::DeclareLine& line : declares.lines) {
      if (!skip.empty() && std::binary_search(skip.begin(), skip.end(),
                                              compiler_reading::NameKey(declares.Name(line))))
        continue;
      writer->Add(outer, line.frames, declares.Text(line));
    }
  }
}

// One file's section: each of its Declare lines in every path of the region
// where it surely gives them, under the path's branches and its own.
void WriteSection(WalkResult& walk, WalkedFile& file, std::string* text) {
  if (file.live == compiler_reading::kNowhere || file.declares.lines.empty()) return;
  const compiler_reading::Region live = walk.regions.Surely(file.live);
  // Mostly no platform branch frames a file's procedures: its Declare
  // lines are its section as they stand.
  if (live == compiler_reading::kEverywhere && !file.declares.framed) {
    *text = std::move(file.declares.text);
    return;
  }
  // Room for the Declare lines and their line ends; frames add a little.
  text->reserve(file.declares.text.size());
  SectionWriter writer(walk.constructs, walk.construct_statements, walk.frames, text);
  WriteDeclares(walk, live, file.declares, {}, &writer);
  writer.Finish();
}

// Whether the file is compiled inside the module's body (included there).
bool InBodyOf(const WalkedFile& file, std::size_t module) {
  return std::any_of(file.in_modules.begin(), file.in_modules.end(),
                     [&](const compiler_reading::ModuleRegion& in) { return in.module == module; });
}

// The procedures the module declares itself, upper case: in its
// DeclareModule blocks, in its Module blocks and in the files its body
// includes.
std::vector<std::string> DeclaredByModule(const WalkResult& walk, std::size_t module) {
  std::vector<std::string> declared = walk.modules[module].declared;
  for (const WalkedFile& file : walk.files) {
    if (file.unreadable) continue;
    for (const compiler_reading::ModuleBlockDeclares& block : file.module_blocks)
      if (block.module == module)
        declared.insert(declared.end(), block.declared.begin(), block.declared.end());
    if (!file.declared.empty() && InBodyOf(file, module))
      declared.insert(declared.end(), file.declared.begin(), file.declared.end());
  }
  std::sort(declared.begin(), declared.end());
  return declared;
}

// A module's own declare file: per listed file, its procedures where it is
// included in the module's body and those of its Module block of the
// module, but for those the module declares itself; one section per file
// that gives a line.
ModuleDeclarations ModuleList(WalkResult& walk, std::size_t module) {
  const compiler_reading::WalkedModule& walked = walk.modules[module];
  const std::vector<std::string> declared = DeclaredByModule(walk, module);
  ModuleDeclarations list;
  list.name = walked.name;
  list.declare_file = walked.declare_file;
  for (const WalkedFile& file : walk.files) {
    if (file.unreadable) continue;
    std::string text;
    SectionWriter writer(walk.constructs, walk.construct_statements, walk.frames, &text);
    for (const compiler_reading::ModuleRegion& in : file.in_modules)
      if (in.module == module)
        WriteDeclares(walk, walk.regions.Surely(in.region), file.declares, declared, &writer);
    for (const compiler_reading::ModuleBlockDeclares& block : file.module_blocks)
      if (block.module == module)
        WriteDeclares(walk, walk.regions.Surely(file.reached), block.declares, declared, &writer);
    writer.Finish();
    if (text.empty()) continue;
    list.sections.push_back({file.path, std::move(text), {}, file.begins_with_bom});
    list.begins_with_bom = list.begins_with_bom || file.begins_with_bom;
  }
  return list;
}

}  // namespace

DeclarationRun RunCompilerReading(FileSystem& files, const std::string& given_main_file,
                                  const CompilerReadingOptions& given_options) {
  // The compiler takes #PB_Compiler_FilePath and #PB_Compiler_Home as full
  // paths, whatever it was given.
  const std::string working_directory = files.WorkingDirectory();
  const std::string main_file =
      compiler_reading::FromWorkingDirectory(working_directory, given_main_file);
  CompilerReadingOptions options = given_options;
  options.pb_home = compiler_reading::FromWorkingDirectory(working_directory, options.pb_home);
  // Each file is read once a walk; the walk's state runs through every file.
  // (Held where it is made: its regions refer to its constructs.)
  const std::unique_ptr<WalkResult> walked = WalkUntilFilesHoldStill(
      [&](bool last_try) { return compiler_reading::Walk(files, main_file, options, last_try); },
      [](const std::unique_ptr<WalkResult>& result) { return result->changed; });
  WalkResult& walk = *walked;
  DeclarationRun run;
  run.declare_file = walk.declare_file;
  run.warnings = Warnings(walk);
  // The modules' lists first: the program's sections take the files'
  // Declare lines over.
  std::vector<std::size_t> list_of(walk.modules.size(), std::string::npos);
  for (std::size_t m = 0; m < walk.modules.size(); ++m) {
    if (walk.modules[m].declare_file.empty()) continue;
    list_of[m] = run.modules.size();
    run.modules.push_back(ModuleList(walk, m));
    NameAlikeSections(main_file, options.case_blind, &run.modules.back().sections);
  }
  GiveModulesTheirWarnings(walk, list_of, &run.modules);
  for (WalkedFile& file : walk.files) {
    run.listed_files.push_back(file.path);
    if (file.unreadable) run.unreadable_files.push_back(file.path);
    if (file.read_failed) run.incomplete_files.push_back(file.path);
    run.begins_with_bom = run.begins_with_bom || file.begins_with_bom;
    RunSection& section = run.sections.emplace_back();
    section.path = file.path;
    section.begins_with_bom = file.begins_with_bom;
    WriteSection(walk, file, &section.text);
  }
  NameAlikeSections(main_file, options.case_blind, &run.sections);
  return run;
}

}  // namespace quorvane
