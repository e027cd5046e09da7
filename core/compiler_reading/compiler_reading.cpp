// From the walk to the run's data: which files give Declare lines, under
// which frames, and the warnings with their line numbers.
#include "core/compiler_reading/compiler_reading.h"

#include <algorithm>

#include "core/compiler_reading/frames.h"
#include "core/compiler_reading/walk.h"

namespace quorvane {
namespace {

using compiler_reading::Construct;
using compiler_reading::Frame;
using compiler_reading::FramePath;
using compiler_reading::Reach;
using compiler_reading::SectionWriter;
using compiler_reading::WalkedFile;
using compiler_reading::WalkResult;

constexpr std::size_t kNotLive = static_cast<std::size_t>(-1);

// A file gives Declare lines when some chain of include statements from the
// main file reaches it outside every Module, Macro and unknown branch. Its
// reach is the first such one, met as the walk went on.
std::vector<std::size_t> LiveReaches(const WalkResult& walk, std::vector<std::size_t>* order) {
  std::vector<std::size_t> chosen(walk.files.size(), kNotLive);
  chosen[0] = 0;
  order->push_back(0);
  for (bool changed = true; changed;) {
    changed = false;
    for (const auto& [file, index] : walk.reach_order) {
      const Reach& reach = walk.files[file].reaches[index];
      if (chosen[file] != kNotLive || reach.suppressed || chosen[reach.parent] == kNotLive)
        continue;
      chosen[file] = index;
      order->push_back(file);
      changed = true;
    }
  }
  return chosen;
}

// The frames around the include statement that first reached the file,
// without the constructs through every branch of which it is reached.
FramePath OwnFrames(const WalkResult& walk, const std::vector<std::size_t>& chosen,
                    std::size_t file) {
  const WalkedFile& walked = walk.files[file];
  FramePath frames;
  for (const Frame& frame : walked.reaches[chosen[file]].frames) {
    const Construct& construct = walk.constructs[frame.construct];
    bool every_branch = construct.complete;
    for (std::size_t b = 0; every_branch && b < construct.branch_count(); ++b) {
      every_branch = std::any_of(walked.reaches.begin(), walked.reaches.end(), [&](const Reach& r) {
        return !r.suppressed && chosen[r.parent] != kNotLive &&
               std::find(r.frames.begin(), r.frames.end(), Frame{frame.construct, b}) !=
                   r.frames.end();
      });
    }
    if (!every_branch) frames.push_back(frame);
  }
  return frames;
}

std::vector<RunWarning> Warnings(WalkResult& walk) {
  std::vector<RunWarning> warnings;
  warnings.reserve(walk.warnings.size());
  for (auto& pending : walk.warnings)
    warnings.push_back(
        {pending.kind, walk.files[pending.file].path, pending.line, std::move(pending.statement)});
  return warnings;
}

}  // namespace

DeclarationRun RunCompilerReading(FileSystem& files, const std::string& main_file,
                                  const CompilerReadingOptions& options) {
  // Each file is read once a walk. The walk's state runs through every
  // file, so one that changed while it was read makes the whole walk be
  // made again; on the last try such a file counts as one that cannot be
  // read, so that no list mixes two states of a file.
  WalkResult walk = compiler_reading::Walk(files, main_file, options);
  for (int tries = 2; walk.changed && tries <= kRunsOnChange; ++tries)
    walk = compiler_reading::Walk(files, main_file, options, tries == kRunsOnChange);
  DeclarationRun run;
  run.declare_file = walk.declare_file;
  run.warnings = Warnings(walk);

  std::vector<std::size_t> order;
  const std::vector<std::size_t> chosen = LiveReaches(walk, &order);
  std::vector<FramePath> outer(walk.files.size());
  for (std::size_t file : order) {
    if (file == 0) continue;
    const Reach& reach = walk.files[file].reaches[chosen[file]];
    outer[file] = outer[reach.parent];
    const FramePath own = OwnFrames(walk, chosen, file);
    outer[file].insert(outer[file].end(), own.begin(), own.end());
  }

  for (std::size_t f = 0; f < walk.files.size(); ++f) {
    WalkedFile& file = walk.files[f];
    run.listed_files.push_back(file.path);
    if (file.unreadable) run.unreadable_files.push_back(file.path);
    run.begins_with_bom = run.begins_with_bom || file.begins_with_bom;
    RunSection& section = run.sections.emplace_back();
    section.path = file.path;
    if (chosen[f] == kNotLive) continue;
    // Mostly no platform branch frames a file's procedures: its Declare
    // lines are its section as they stand.
    if (outer[f].empty() && file.framed.empty()) {
      section.text = std::move(file.declares);
      continue;
    }
    // Room for the Declare lines and their line ends; frames add a little.
    section.text.reserve(file.declares.size());
    SectionWriter writer(walk.constructs, walk.construct_statements, &section.text);
    const std::string_view declares = file.declares;
    auto framed = file.framed.begin();
    FramePath path;
    for (std::size_t index = 0, begin = 0; index < file.declare_count; ++index) {
      const std::size_t end = std::min(declares.find("\r\n", begin), declares.size());
      path = outer[f];
      if (framed != file.framed.end() && framed->index == index) {
        path.insert(path.end(), framed->frames.begin(), framed->frames.end());
        ++framed;
      }
      writer.Add(path, declares.substr(begin, end - begin));
      begin = end + 2;
    }
    writer.Finish();
  }
  return run;
}

}  // namespace quorvane
