/*
 * Turns a project file and one of its targets into the main file, constants and file list of a
 * run. The text is read whole under a size limit and parsed, a target is picked, names are taken
 * from the project's directory and constants are worked out with the environment. The first step
 * that fails ends the read with a problem, so each step can build on those before it.
 */
#include "core/compiler_reading/project_run.h"

#include <algorithm>

#include "core/compiler_reading/paths.h"

namespace quorvane::compiler_reading {
namespace {

// A project file larger than this is no project the IDE wrote.
constexpr std::int64_t kLargestProject = std::int64_t{256} << 20;

std::size_t LastSeparator(std::string_view path) { return path.find_last_of("/\\"); }

// A name from the project, taken from its directory. A project written on
// Windows names its files with '\'; where the project's own path has no
// '\', they are read with '/'.
std::string FromProject(std::string_view project, std::string_view name) {
  std::string written(name);
  if (project.find('\\') == std::string_view::npos)
    std::replace(written.begin(), written.end(), '\\', '/');
  if (IsAbsolutePath(written)) return written;
  const std::size_t separator = LastSeparator(project);
  if (separator == std::string_view::npos) return written;
  // The + 1 keeps the separator: for /p/tool.pbp and inc\flags.pbi this joins /p/ and
  // inc/flags.pbi.
  return std::string(project.substr(0, separator + 1)) + written;
}

bool ReadAll(FileSystem& files, const std::string& path, std::string* text) {
  const std::int64_t size = files.SizeOf(path);
  // A negative size is refused here too, before anything is opened.
  if (size < 0 || size > kLargestProject) return false;
  std::unique_ptr<ByteSource> source = files.OpenForReading(path);
  if (!source) return false;
  char buffer[1 << 16];
  for (;;) {
    std::size_t count = 0;
    const ReadStatus status = source->Read(buffer, sizeof buffer, &count);
    if (status == ReadStatus::kError) return false;
    if (status == ReadStatus::kEnd) return true;
    text->append(buffer, count);
    // The size was asked before reading began, so the limit is held again against what really
    // arrives.
    if (static_cast<std::int64_t>(text->size()) > kLargestProject) return false;
  }
}

}  // namespace

bool IsProjectFile(std::string_view path) {
  // For a shorter path, size() - 4 below would wrap round.
  if (path.size() < 4) return false;
  std::string end(path.substr(path.size() - 4));
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return end == ".pbp";
}

bool ReadProjectRun(FileSystem& files, const std::string& path, std::string_view target,
                    const Environment& environment, ProjectRun* run, ProjectProblem* problem) {
  *run = {};
  std::string text;
  if (!ReadAll(files, path, &text)) {
    *problem = {ProjectProblem::kUnreadable, 0, path};
    return false;
  }
  Project project;
  if (!ReadProject(text, &project, problem)) return false;
  const ProjectTarget* picked = PickTarget(project, target, problem);
  if (picked == nullptr) return false;
  run->project = path;
  run->main_file = FromProject(path, picked->input_file);
  // A problem from here on leaves run partly filled, with project and main_file set.
  if (files.SizeOf(run->main_file) < 0) {
    *problem = {ProjectProblem::kInputMissing, picked->line, run->main_file};
    return false;
  }
  for (const std::string& written : picked->constants) {
    GivenConstant constant;
    std::string error;
    if (!ProjectConstant(written, environment, &constant, &error)) {
      *problem = {ProjectProblem::kBadConstant, picked->line, written};
      return false;
    }
    run->constants.push_back(std::move(constant));
  }
  // These are not looked up, so a listed file that does not exist stays in the list.
  for (const std::string& file : project.files) run->files.push_back(FromProject(path, file));
  *problem = {};
  return true;
}

bool BelongsToProject(const ProjectRun& run, std::string_view file, bool case_blind) {
  const std::string key = FileKey(file, case_blind);
  // The main file is asked first, as nothing requires the files section to name it.
  if (FileKey(run.main_file, case_blind) == key) return true;
  for (const std::string& member : run.files)
    if (FileKey(member, case_blind) == key) return true;
  return false;
}

std::string HomeOfCompiler(std::string_view compiler) {
  std::size_t separator = LastSeparator(compiler);
  if (separator == std::string_view::npos) return {};
  // Past repeated separators, to the directory's own name, and before it.
  while (separator > 0 && (compiler[separator - 1] == '/' || compiler[separator - 1] == '\\'))
    --separator;
  // For /opt/purebasic/compilers//pbcompiler, separator has moved from 25 to 24, parent is 14 and
  // the first 15 characters are the home. For /pbcompiler nothing stands before separator 0, so
  // there is no parent.
  const std::size_t parent = LastSeparator(compiler.substr(0, separator));
  if (parent == std::string_view::npos) return {};
  return std::string(compiler.substr(0, parent + 1));
}

}  // namespace quorvane::compiler_reading
