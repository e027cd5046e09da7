#include "app/run_view.h"

#include <utility>

#include "app/messages.h"
#include "core/include_walk.h"
#include "core/procedure_scan.h"
#include "core/text.h"

namespace quorvane {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string StatementText(std::string_view prefix, const RunWarning& warning) {
  std::string text(prefix);
  text += warning.path;
  text += ':';
  text += std::to_string(warning.line);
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

void ShowRun(DeclarationRun run, TextPanel& include_panel, TextPanel& declaration_panel) {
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
    declaration_panel.AppendLine("; --- " + FileNamePart(section.path));
    declaration_panel.AppendLines(std::move(section.text));
  }
}

void RunDeclarations(ProgramState& state) {
  std::optional<DeclarationRun> run = GenerateDeclarations(state.workspace);
  if (!run) return;
  state.warnings = run->warnings;
  ShowRun(std::move(*run), state.include_panel, state.declaration_panel);
}

void ListIncludes(ProgramState& state) {
  if (!RebuildIncludeList(state.workspace)) return;
  state.warnings.clear();
  state.include_panel.Clear();
  state.declaration_panel.Clear();
  for (const std::string& path : state.workspace.include_list.paths())
    state.include_panel.AppendLine(path);
}

}  // namespace quorvane
