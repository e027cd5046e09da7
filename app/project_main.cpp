/*
 * Settles which main file and constants a compiler-rules run works with. A project is reached by
 * two roads: the main file is itself a project file, or PB_TOOL_Project names one and the run
 * comes from the IDE. Both fill one ProjectRun and meet at the end, where its results go into the
 * state. On the first road a failure is shown and makes the main file invalid; on the second the
 * run goes on without the project.
 */
#include "app/project_main.h"

#include <cstdlib>

#include "app/messages.h"
#include "core/compiler_reading/paths.h"
#include "core/compiler_reading/project_run.h"

namespace quorvane {
namespace {

using compiler_reading::ProjectProblem;

// One message per problem, each naming what ProjectProblem::what holds.
constexpr struct {
  ProjectProblem::Kind kind;
  std::string_view message;
} kProblemMessages[] = {
    {ProjectProblem::kNotXml, kProjectNotXml},
    {ProjectProblem::kNotAProject, kProjectNotAProject},
    {ProjectProblem::kNoTarget, kProjectNoTarget},
    {ProjectProblem::kTargetMissing, kProjectTargetMissing},
    {ProjectProblem::kNoInputFile, kProjectNoInputFile},
    {ProjectProblem::kUnreadable, kProjectUnreadable},
    {ProjectProblem::kInputMissing, kProjectInputMissing},
    {ProjectProblem::kBadConstant, kProjectBadConstant},
};

std::string_view MessageFor(ProjectProblem::Kind kind) {
  for (const auto& row : kProblemMessages)
    if (row.kind == kind) return row.message;
  // A kind without a row is reported as unreadable, so a new kind needs its own row to get its own
  // message.
  return kProjectUnreadable;
}

}  // namespace

// False leaves *value untouched. A variable that is set but empty still counts as set, so callers
// for whom empty means none must test for that.
bool SystemEnvironment(std::string_view name, std::string* value) {
  const char* set = std::getenv(std::string(name).c_str());
  if (set == nullptr) return false;
  *value = set;
  return true;
}

bool TakeProjectMain(ProgramState& state, Frontend& frontend, bool from_ide) {
  CompilerReadingOptions& reading = state.compiler_reading;
  // Assigned before the early returns, so each road without a project runs with the command line's
  // constants alone, and a repeated call does not pile them up.
  reading.constants = state.given_constants;
  if (!state.compiler_rules) return true;
  const compiler_reading::Environment& environment = state.environment;
  std::string value;
  // A directory already given wins; the variable is looked up only when there is none.
  if (reading.pb_home.empty() && environment && environment("PB_TOOL_Compiler", &value))
    reading.pb_home = compiler_reading::HomeOfCompiler(value);
  Workspace& workspace = state.workspace;
  compiler_reading::ProjectRun run;
  ProjectProblem problem;
  if (compiler_reading::IsProjectFile(workspace.main_file)) {
    // Its input file is taken from its directory: a full path, whatever
    // the working directory.
    const std::string project = compiler_reading::FromWorkingDirectory(
        workspace.files->WorkingDirectory(), workspace.main_file);
    // Only this road passes the target's name on; the IDE's project is read with an empty one.
    if (!compiler_reading::ReadProjectRun(*workspace.files, project, state.target, environment,
                                          &run, &problem)) {
      frontend.ShowError(MessageFor(problem.kind),
                         problem.what.empty() ? workspace.main_file : problem.what);
      workspace.main_file_valid = false;
      return false;
    }
  } else if (from_ide && environment && environment("PB_TOOL_Project", &value) &&
             !value.empty()) {
    // A project that cannot be read leaves the run as it is without one.
    if (!compiler_reading::ReadProjectRun(*workspace.files, value, {}, environment, &run,
                                          &problem))
      return true;
    const std::string full = compiler_reading::FromWorkingDirectory(
        workspace.files->WorkingDirectory(), workspace.main_file);
    // The project open in the IDE need not be the given file's: a file outside it keeps its own
    // name and constants.
    if (!compiler_reading::BelongsToProject(run, full, reading.case_blind)) return true;
  } else {
    return true;
  }
  workspace.main_file = run.main_file;
  std::vector<compiler_reading::GivenConstant> constants = std::move(run.constants);
  // The command line's constants go last: a project's A=1 and a given A=2 stand in that order, and
  // the later is to replace the earlier.
  constants.insert(constants.end(), state.given_constants.begin(), state.given_constants.end());
  reading.constants = std::move(constants);
  return true;
}

}  // namespace quorvane
