#include "app/run_view.h"

#include <optional>
#include <utility>
#include <vector>

#include "app/messages.h"
#include "core/compiler_reading/compiler_reading.h"
#include "core/include_walk.h"
#include "core/procedure_scan.h"
#include "core/text.h"

namespace quorvane {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string StatementText(std::string_view prefix, const RunWarning& warning) {
  const std::string line = std::to_string(warning.line);
  std::string text;
  text.reserve(prefix.size() + warning.path.size() + line.size() + warning.statement.size() + 3);
  text += prefix;
  text += warning.path;
  text += ':';
  text += line;
  text += ": ";
  text += warning.statement;
  return text;
}

}  // namespace

std::string WarningText(const RunWarning& warning) {
  switch (warning.kind) {
    case RunWarning::Kind::kUnreadableFile: {
      std::string text(kUnreadableFileBefore);
      text += warning.path;
      text += kUnreadableFileAfter;
      return text;
    }
    case RunWarning::Kind::kIncludeNotEvaluated:
      return StatementText(kIncludeNotEvaluated, warning);
    case RunWarning::Kind::kConditionNotEvaluated:
      return StatementText(kConditionNotEvaluated, warning);
  }
  return {};
}

void ShowRun(DeclarationRun& run, TextPanel& include_panel, TextPanel& declaration_panel) {
  include_panel.Clear();
  declaration_panel.Clear();
  for (const std::string& path : run.listed_files) include_panel.AppendLine(path);
  for (const RunWarning& warning : run.warnings) include_panel.AppendLine(WarningText(warning));

  if (run.begins_with_bom) {
    declaration_panel.AppendLine(std::string(kByteOrderMark) + std::string(kHeaderLine));
  } else {
    declaration_panel.AppendLine(kHeaderLine);
  }
  for (RunSection& section : run.sections) {
    declaration_panel.AppendLine("");
    declaration_panel.AppendLine(
        "; --- " + (section.heading.empty() ? FileNamePart(section.path) : section.heading));
    declaration_panel.AppendLines(std::move(section.text));
  }
}

namespace {

// One run of the reading the program was started with; nothing while the
// main file is not valid.
std::optional<DeclarationRun> RunReading(ProgramState& state) {
  Workspace& workspace = state.workspace;
  if (!state.compiler_rules) return GenerateDeclarations(workspace);
  if (!workspace.main_file_valid) return std::nullopt;
  DeclarationRun run =
      RunCompilerReading(*workspace.files, workspace.main_file, state.compiler_reading);
  // A marker names the declare file for this and later runs, as in the
  // default reading.
  if (!run.declare_file.empty()) workspace.declare_file = run.declare_file;
  return run;
}

}  // namespace

void RunDeclarations(ProgramState& state) {
  std::optional<DeclarationRun> run = RunReading(state);
  if (!run) return;
  ShowRun(*run, state.include_panel, state.declaration_panel);
  state.warnings = std::move(run->warnings);
}

void ListIncludes(ProgramState& state) {
  std::vector<std::string> paths;
  if (state.compiler_rules) {
    std::optional<DeclarationRun> run = RunReading(state);
    if (!run) return;
    paths = std::move(run->listed_files);
  } else {
    if (!RebuildIncludeList(state.workspace)) return;
    paths = state.workspace.include_list.paths();
  }
  state.warnings.clear();
  state.include_panel.Clear();
  state.declaration_panel.Clear();
  for (const std::string& path : paths) state.include_panel.AppendLine(path);
}

}  // namespace quorvane
