/*
 * Runs the chosen reading and turns what it found into the texts the panels and the declare files
 * get. RunDeclarations formats the list and the modules' lists into the state, then fills the
 * panels; ListIncludes shows the files alone and empties the rest. UTF-8 spans are byte offsets
 * into a list, so whatever joins lists must shift them too. While show_module_lists is false, the
 * modules' lists stay apart and the declaration panel stays empty until ShowList joins and shows
 * them.
 */
#include "app/run_view.h"

#include <optional>
#include <utility>
#include <vector>

#include "app/list_warnings.h"
#include "app/messages.h"
#include "app/unread_sources.h"
#include "core/compiler_reading/compiler_reading.h"
#include "core/declare_file/declare_list_format.h"
#include "core/default_reading/include_walk.h"
#include "core/text/path_encoding.h"
#include "core/default_reading/procedure_scan.h"

namespace quorvane {
namespace {

// Gives the prefix, then for example "main.pb:12: " and the statement.
std::string StatementText(std::string_view prefix, const RunWarning& warning) {
  const std::string line = std::to_string(warning.line);
  // On Windows a path is UTF-8 and a statement may be in the ANSI code page:
  // the line is made all of one.
  const std::string statement = FromSourceBytes(warning.statement);
  std::string text;
  // The 3 stands for the separators: ":" before the line number and ": " after it.
  text.reserve(prefix.size() + warning.path.size() + line.size() + statement.size() + 3);
  text += prefix;
  text += warning.path;
  text += ':';
  text += line;
  text += ": ";
  text += statement;
  return text;
}

}  // namespace

namespace {

// "HINWEIS: 1 XIncludeFile-Zeile", "HINWEIS: 2 XIncludeFile-Zeilen".
std::string XIncludeLinesCounted(std::size_t count) {
  // Only a count of 1 goes without the plural ending; 0 takes it as 2 does.
  return std::string(kXIncludeLinesBefore) + std::to_string(count) + std::string(kXIncludeLine) +
         std::string(count == 1 ? "" : kXIncludeLinesPlural);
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
    case RunWarning::Kind::kMarkerNotTaken:
      return StatementText(kMarkerNotTaken, warning);
    case RunWarning::Kind::kXIncludeLinesPassed:
      // For this kind the line field holds how many lines were passed over, not a position.
      return XIncludeLinesCounted(warning.line) + std::string(kXIncludeLinesAfter);
  }
  // Reached only by a value outside the enumeration. The switch has no default, so a compiler can
  // warn when a new kind lacks its case.
  return {};
}

// The passed XIncludeFile lines take two panel lines with the window's own wording; every other
// kind shows the same single line as WarningText.
std::vector<std::string> PanelWarningLines(const RunWarning& warning) {
  if (warning.kind != RunWarning::Kind::kXIncludeLinesPassed) return {WarningText(warning)};
  return {XIncludeLinesCounted(warning.line) + std::string(kXIncludeLinesAfterInWindow),
          std::string(kXIncludeLinesCheckBox)};
}

namespace {

void AppendWarning(const RunWarning& warning, TextPanel& panel) {
  for (const std::string& line : PanelWarningLines(warning)) panel.AppendLine(line);
}

std::string PanelPath(const std::string& path, PanelPaths paths) {
  return paths == PanelPaths::kSystemSeparators ? WithSystemSeparators(path) : path;
}

}  // namespace

// Converts what lies between the spans from the code page and copies the spans as they are. With a
// byte order mark, 13 bytes in all and one span {5, 8}, bytes 3 to 4 are converted, 5 to 7 copied
// and 8 to 12 converted. The spans must be in ascending order and must not overlap.
std::string ShownList(std::string_view list, const std::vector<Utf8Span>& utf8) {
  // rfind from position 0 tests only the beginning. The mark is left out of the shown text, yet
  // the spans' offsets count its 3 bytes.
  std::size_t at = list.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  std::string shown;
  shown.reserve(list.size());
  for (const Utf8Span& span : utf8) {
    // The lengths are unsigned: without this test a span beginning before at would make the
    // difference wrap to a huge one.
    if (span.begin > at) shown += TextFromCodePage(list.substr(at, span.begin - at));
    shown.append(list.substr(span.begin, span.end - span.begin));
    at = span.end;
  }
  if (at < list.size()) shown += TextFromCodePage(list.substr(at));
  return shown;
}

void ShowRun(const DeclarationRun& run, std::string_view shown_list, TextPanel& include_panel,
             TextPanel& declaration_panel, PanelPaths paths) {
  include_panel.Clear();
  for (const std::string& path : run.listed_files)
    include_panel.AppendLine(PanelPath(path, paths));
  // A copy on purpose: the separators change only for display, while the caller keeps the warnings
  // with their paths as formed.
  for (RunWarning warning : run.warnings) {
    warning.path = PanelPath(warning.path, paths);
    AppendWarning(warning, include_panel);
  }
  declaration_panel.ShowText(shown_list);
}

// Joins each module's list to the program's under a title line. It does not check whether they are
// there already, so it must run once per list; show_module_lists sees to that.
void AppendModuleLists(ProgramState& state) {
  for (const ModuleList& module : state.module_lists) {
    state.list += "\r\n\r\n; --- Module ";
    state.list += module.name;
    // Its sections as its own file has them, behind that file's header line.
    const std::size_t sections = module.list.find("\r\n");
    // No line break means the list is its header line alone, so only the title is added.
    if (sections == std::string::npos) continue;
    // Taken before the append, while size() is where the sections will begin. With 100 bytes so
    // far and sections at 20 the shift is 80, and a span {25, 30} becomes {105, 110}. Should the
    // subtraction wrap, the addition below wraps back. Spans in the header line are dropped with
    // it.
    const std::size_t shift = state.list.size() - sections;
    state.list.append(module.list, sections);
    for (const Utf8Span& span : module.utf8)
      if (span.begin >= sections) state.list_utf8.push_back({span.begin + shift, span.end + shift});
  }
}

// Setting the flag after the join keeps a second call from adding the modules again, and lets
// later runs show everything at once.
void ShowList(ProgramState& state) {
  if (!state.show_module_lists) AppendModuleLists(state);
  state.show_module_lists = true;
  state.declaration_panel.ShowText(ShownList(state.list, state.list_utf8));
}

namespace {

// The compiler-rules reading forms a path from the main file's directory,
// IncludePath and the include names, each written with either separator.
PanelPaths PanelPathsOf(const ProgramState& state) {
  return state.compiler_rules ? PanelPaths::kSystemSeparators : PanelPaths::kAsFormed;
}

// One run of the reading the program was started with; nothing while the
// main file is not valid.
std::optional<DeclarationRun> RunReading(ProgramState& state) {
  Workspace& workspace = state.workspace;
  if (!state.compiler_rules) return GenerateDeclarations(workspace, state.reading);
  if (!workspace.main_file_valid) return std::nullopt;
  return RunCompilerReading(*workspace.files, workspace.main_file, state.compiler_reading);
}

}  // namespace

void RunDeclarations(ProgramState& state) {
  std::optional<DeclarationRun> run = RunReading(state);
  // Without a result the state and both panels keep what the previous run left.
  if (!run) return;
  // The compiler-rules reading's warnings stand in its lists as well.
  const bool warnings_in_lists = state.compiler_rules;
  std::vector<std::string> comments;
  if (warnings_in_lists)
    comments = ListWarningLines(run->warnings, run->sections, run->begins_with_bom);
  // Counts the program's own list only; each module's count stands in its ModuleList, even after
  // the lists are joined.
  state.list_warnings = comments.size();
  state.list_utf8.clear();
  state.list = DeclarationListText(*run, comments, &state.list_utf8);
  state.module_lists.clear();
  for (ModuleDeclarations& module : run->modules) {
    comments.clear();
    if (warnings_in_lists)
      comments = ListWarningLines(module.warnings, module.sections, module.begins_with_bom);
    ModuleList& list = state.module_lists.emplace_back();
    list.name = module.name;
    list.declare_file = module.declare_file;
    list.list = ModuleListText(module, comments, &list.utf8);
    list.warnings = comments.size();
  }
  // Must wait until every module is formatted, and come before ShownList, which needs the joined
  // text and its shifted spans.
  if (state.show_module_lists) AppendModuleLists(state);
  state.unread_sources = UnreadSources(*run, *state.workspace.files);
  // Compares the first unread file with the first listed one, the main file's place; the test for
  // empty must come first, as front() needs an element.
  state.main_file_unread =
      !state.unread_sources.empty() && state.unread_sources.front() == run->listed_files.front();
  state.marked_declare_file = std::move(run->declare_file);
  // A run from the command line leaves the list to the road: a batch run
  // shows no panel.
  const std::string shown =
      state.show_module_lists ? ShownList(state.list, state.list_utf8) : std::string();
  ShowRun(*run, shown, state.include_panel, state.declaration_panel, PanelPathsOf(state));
  // Moved only now, because ShowRun still reads the warnings from the run.
  state.warnings = std::move(run->warnings);
}

void ListIncludes(ProgramState& state) {
  std::vector<std::string> paths;
  if (state.compiler_rules) {
    // This reading has no shorter way to its files: the whole run is made and only the list of
    // files kept.
    std::optional<DeclarationRun> run = RunReading(state);
    if (!run) return;
    paths = std::move(run->listed_files);
  } else {
    if (!RebuildIncludeList(state.workspace, state.reading)) return;
    paths = state.reading.include_list.paths();
  }
  // What an earlier run left is emptied, so its list and warnings cannot pass for those of the
  // files now shown. The returns above come before this and leave it all in place.
  state.warnings.clear();
  state.module_lists.clear();
  state.list.clear();
  state.list_warnings = 0;
  state.list_utf8.clear();
  state.unread_sources.clear();
  state.main_file_unread = false;
  state.include_panel.Clear();
  state.declaration_panel.Clear();
  for (const std::string& path : paths)
    state.include_panel.AppendLine(PanelPath(path, PanelPathsOf(state)));
  // The list of a default reading that passed over XIncludeFile lines says so.
  const std::size_t passed = state.compiler_rules ? 0 : state.reading.xinclude_lines_passed;
  // The count travels in the warning's line field, where XIncludeLinesCounted gets it from.
  if (passed > 0)
    AppendWarning({RunWarning::Kind::kXIncludeLinesPassed, {}, passed, {}}, state.include_panel);
}

}  // namespace quorvane
