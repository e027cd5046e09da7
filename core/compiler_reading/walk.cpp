#include "core/compiler_reading/walk.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/compiler_reading/conditions.h"
#include "core/compiler_reading/constant_statements.h"
#include "core/compiler_reading/constant_table.h"
#include "core/compiler_reading/include_name.h"
#include "core/compiler_reading/paths.h"
#include "core/compiler_reading/procedures.h"
#include "core/compiler_reading/reading_keywords.h"
#include "core/compiler_reading/statement_stream.h"
#include "core/compiler_reading/statements.h"
#include "core/scan/walk_files.h"
#include "core/text/text.h"

namespace quorvane::compiler_reading {
namespace {

constexpr std::size_t kNoConstruct = static_cast<std::size_t>(-1);

enum class Branch {
  kFramed,      // a platform branch: its Declare lines stand under it
  kKept,        // decided by the tool to be compiled: no frame
  kDropped,     // never compiled here: nothing in it counts
  kSuppressed,  // unknown whether compiled: framed by an unknown construct
};

// A CompilerIf / CompilerSelect being read.
struct OpenConstruct {
  bool select = false;
  ConditionKind mode = ConditionKind::kUnknown;  // the kind of its first condition
  std::size_t id = kNoConstruct;                 // its Construct, when the platform decides it
  std::size_t branch = 0;
  Branch state = Branch::kDropped;
  bool taken = false;           // decided: an earlier branch is compiled
  bool unknown_seen = false;    // an unknown condition at or before this branch
  bool otherwise_seen = false;  // its CompilerElse / CompilerDefault was met
  // The IncludePath statements done when its branch began (here or in the
  // files included from here): one in an unknown branch leaves the path
  // unknown after it.
  std::size_t path_changes = 0;
  // Its conditions warned for a module's own list only (in the module's
  // Module block): an include in its branches makes them warnings of the
  // program's (see WhereFilesBelong).
  std::vector<std::size_t> module_warnings;
  std::size_t outer_frames = kNoFrames;  // the frames around it
  // A CompilerSelect the program's constants decide: its operand, which
  // each CompilerCase compares with its values.
  std::string operand;
  // From the first branch whose condition is unknown on, the branches are
  // those of an unknown construct of their own (see Regions::Surely).
  std::size_t unknown_id = kNoConstruct;
  std::size_t unknown_from = 0;
};

// A file the walk is to walk next where it stands, once what follows shows
// that nothing in between depends on it: a file included under a branch and
// again right after it is then walked once, for both places. (One include
// may give several, one per IncludePath in force: they lie apart, so their
// order among themselves does not matter.)
struct PendingVisit {
  std::size_t file = 0;
  Region region = kNowhere;
  bool live = false, reached = false, certain = false;
  std::size_t body_of = kNoModule;
};

// A statement read while a visit waited, kept to be handled after it.
struct HeldStatement {
  std::string text, comment;
  std::size_t line = 0;
};

// One file being walked: read for the first time, or its events done again
// where the walk meets it in another region.
struct Level {
  std::size_t file = 0;
  Region region = kNowhere;  // where the file is compiled from here
  bool live = false;         // and its procedures get Declare lines
  bool replay = false;
  std::size_t next_event = 0;  // replay: the next of the file's events
  StatementStream statements;
  std::vector<OpenConstruct> constructs;
  std::size_t frames = kNoFrames;  // the branches around what stands here
  std::size_t suppressing = 0;    // those in a kSuppressed branch
  std::size_t dropped_depth = 0;  // constructs opened inside a dropped branch
  // The first of the constructs that may hold module warnings (see
  // OpenConstruct): an include looks at those only, so that deep nesting
  // costs it nothing.
  std::size_t module_warnings_from = static_cast<std::size_t>(-1);
  int module_depth = 0, macro_depth = 0;
  // Reached outside every Macro and unknown branch, and inside the body of
  // this module (kNoModule: none): where the file is compiled from here.
  bool reached = false;
  std::size_t body_of = kNoModule;
  // Reached outside every Macro and unknown branch: only then does a
  // condition here decide a module's Declare line.
  bool certain = false;
  std::size_t open_module = kNoModule;  // the Module block open here
  std::size_t declaring = kNoModule;    // the DeclareModule block open here
  std::vector<PendingVisit> pending;
  // The include events taken into a lone waiting visit, and where it
  // already stood when each was: there the event comes after the visit.
  std::vector<std::pair<std::size_t, Region>> merged;
  // While the visits it gave way to are walked: the IncludePath statements
  // done before them.
  bool visiting = false;
  std::size_t visit_path_changes = 0;
  // Events to do before the next statement, each only where its region
  // says (see Walker::Flush), the next one last.
  std::vector<std::pair<std::size_t, Region>> queued;
  std::optional<HeldStatement> held;
};

// The walk's places are its regions, one lower, so that every place's
// kAllPlaces is the regions' kEverywhere.
class RegionPlaces final : public Places {
 public:
  explicit RegionPlaces(Regions& regions) : regions_(regions) {}
  static Region RegionAt(Place place) { return place + 1; }
  static Place PlaceOf(Region region) { return region - 1; }

  bool Both(Place a, Place b, Place* both) override {
    return Is(regions_.And(RegionAt(a), RegionAt(b)), both);
  }
  bool Without(Place a, Place b, Place* rest) override {
    return Is(regions_.Minus(RegionAt(a), RegionAt(b)), rest);
  }
  Place Either(Place a, Place b) override {
    return PlaceOf(regions_.Or(RegionAt(a), RegionAt(b)));
  }

 private:
  static bool Is(Region region, Place* place) {
    *place = PlaceOf(region);
    return region != kNowhere;
  }
  Regions& regions_;
};

// The program's constants where a statement is compiled: the values there
// only, so that a name built from a constant defined on every platform
// alike is one string.
class NamesAt final : public ExpressionNames {
 public:
  NamesAt(ConstantTable& table, Place place) : table_(table), place_(place) {}
  Value Constant(std::string_view module, std::string_view name) override {
    Value value = Restrict(table_.Constant(module, name), place_, table_.places());
    if (value.alternatives.size() > 1)
      for (const Alternative& a : value.alternatives) apart.push_back(a.place);
    return value;
  }
  // The places of the values that differ there: a name may be one string
  // in each of them.
  std::vector<Place> apart;
  Value Defined(std::string_view name, std::string_view type) override {
    return Restrict(table_.Defined(name, type), place_, table_.places());
  }

 private:
  ConstantTable& table_;
  Place place_;
};

// What follows the keyword that begins text, blanks trimmed.
std::string_view AfterKeyword(std::string_view text, std::string_view keyword) {
  return TrimBlanks(text.substr(keyword.size()));
}

class Walker {
 public:
  Walker(FileSystem& files, const CompilerReadingOptions& options, bool changed_is_unreadable,
         WalkResult& result, const std::vector<std::string>& program_names)
      : files_(files),
        options_(options),
        changed_is_unreadable_(changed_is_unreadable),
        result_(result),
        regions_(result.regions),
        constants_(places_, options.program_constants) {
    for (const compiler_reading::GivenConstant& constant : options_.constants)
      constants_.Give(constant.name, constant.value);
    for (const std::string& name : program_names) constants_.NoteProgramConstant(name);
  }

  // The names Defined(, #PB_Constant) was asked about before the program
  // defined them (see Walk).
  std::vector<std::string> NamesDefinedLate() const { return constants_.NamesDefinedLate(); }

  void Run(const std::string& main_file) {
    List(main_file);
    paths_.push_back({kEverywhere, {}});
    Account(0, kEverywhere, true, true, kNoModule);
    Enter(0, kEverywhere, true, true, kNoModule, true);
    while (!levels_.empty()) {
      Level& level = levels_.back();
      if (level.visiting) {
        Returned(level);
        continue;
      }
      if (!level.queued.empty()) {
        const auto [index, where] = level.queued.back();
        if (Apply(level, index, where)) level.queued.pop_back();
        continue;
      }
      if (level.replay) {
        if (level.next_event == result_.files[level.file].events.size()) {
          if (!level.pending.empty()) {
            Flush(level);
          } else {
            levels_.pop_back();
          }
        } else if (Apply(level, level.next_event, kEverywhere)) {
          ++level.next_event;
        }
        continue;
      }
      if (level.held) {
        const HeldStatement held = std::move(*level.held);
        level.held.reset();
        Statement statement;
        statement.text = held.text;
        statement.comment = held.comment;
        statement.line = held.line;
        Handle(level, statement);
        continue;
      }
      Statement statement;
      if (!level.statements.Next(&statement, level.macro_depth > 0, PlacesHere(level))) {
        if (!level.pending.empty()) {
          Flush(level);
        } else {
          Leave();
        }
        continue;
      }
      if (!level.pending.empty() && !CanWait(level, statement)) {
        level.held = HeldStatement{std::string(statement.text), std::string(statement.comment),
                                   statement.line};
        Flush(level);
        continue;
      }
      Handle(level, statement);
    }
  }

 private:
  std::size_t List(const std::string& path) {
    keys_.emplace(FileKey(path, options_.case_blind), result_.files.size());
    result_.files.emplace_back().path = path;
    return result_.files.size() - 1;
  }

  void Warn(RunWarning::Kind kind, std::size_t file, std::size_t line, std::string_view text) {
    result_.warnings.push_back({kind, file, line, std::string(text)});
  }

  // A file waiting for a nested one lets go of its open file (a file done
  // again holds none).
  void LetGo(std::size_t waiting) {
    if (!levels_[waiting].replay) levels_[waiting].statements.Detach();
  }

  // Where the walk meets the file in region (where it is compiled from
  // here): live, its procedures give the program's Declare lines; reached,
  // its Module blocks' give their modules'; body_of: the module whose body
  // includes it, which its own procedures belong to.
  void Account(std::size_t file, Region region, bool live, bool reached, std::size_t body_of) {
    WalkedFile& walked = result_.files[file];
    walked.compiled = regions_.Or(walked.compiled, region);
    if (live) walked.live = regions_.Or(walked.live, region);
    if (reached) walked.reached = regions_.Or(walked.reached, region);
    if (body_of != kNoModule) {
      auto in = std::find_if(walked.in_modules.begin(), walked.in_modules.end(),
                             [&](const ModuleRegion& m) { return m.module == body_of; });
      if (in == walked.in_modules.end()) in = walked.in_modules.insert(in, {body_of, kNowhere});
      in->region = regions_.Or(in->region, region);
    }
  }

  // Walks the file in region: reads it the first time, does its events
  // again after that.
  void Enter(std::size_t file, Region region, bool live, bool reached, std::size_t body_of,
             bool certain) {
    WalkedFile& walked = result_.files[file];
    if (walked.read) {
      if (walked.events.empty()) return;
      // What it includes may be read now.
      chain_.MakeRoom(levels_.size(), [&](std::size_t waiting) { LetGo(waiting); });
      Level& level = levels_.emplace_back();
      level.file = file;
      level.region = region;
      level.live = live;
      level.reached = reached;
      level.body_of = body_of;
      level.certain = certain;
      level.replay = true;
      return;
    }
    walked.read = true;
    walked.first_walked = region;
    std::unique_ptr<ByteSource> source = chain_.OpenNested(
        files_, walked.path, levels_.size(), [&](std::size_t waiting) { LetGo(waiting); });
    if (!source) {
      walked.unreadable = true;
      Warn(RunWarning::Kind::kUnreadableFile, file, 0, {});
      return;
    }
    // Declare lines take a few bytes in a hundred of source: for a big file,
    // room for about that many at once, so that its list seldom grows by
    // copying into fresh memory. (A small one's list grows a few times only.)
    constexpr std::int64_t kBigFile = 1 << 20;
    if (const std::int64_t size = source->Size(); size >= kBigFile)
      walked.declares.text.reserve(static_cast<std::size_t>(size / 32));
    Level& level = levels_.emplace_back();
    level.file = file;
    level.region = region;
    level.live = live;
    level.reached = reached;
    level.body_of = body_of;
    level.certain = certain;
    level.statements.Open(std::move(source), options_.read_block_size);
  }

  // Walks the visit that waited at level now, before what comes next there.
  void Flush(Level& level) {
    level.visiting = true;
    level.visit_path_changes = path_changes_;
    WalkNextPending(level);
  }
  void WalkNextPending(Level& level) {
    const PendingVisit visit = level.pending.front();
    level.pending.erase(level.pending.begin());
    Enter(visit.file, visit.region, visit.live, visit.reached, visit.body_of, visit.certain);
  }

  // Back at level after a visit it gave way to.
  void Returned(Level& level) {
    if (!level.pending.empty()) {
      WalkNextPending(level);
      return;
    }
    level.visiting = false;
    // Where an IncludePath of the visit holds, the events taken into it may
    // name other files: done again there, after it, as the compiler goes.
    if (path_changes_ != level.visit_path_changes)
      level.queued.insert(level.queued.end(), level.merged.rbegin(), level.merged.rend());
    level.merged.clear();
  }

  // Whether statement may be handled while the visit waits: what it does
  // neither depends on the visit nor changes what the visit finds, and it
  // warns of nothing (the visit's warnings come first).
  bool CanWait(const Level& level, const Statement& statement) const {
    const ReadingKeyword* keyword = KeywordOf(statement.text);
    if (Dropped(level)) return true;  // only the nesting counts
    // A constant's definition comes after what the visit defines.
    if (keyword == nullptr)
      return ConstantStatementOf(statement.text).kind == ConstantStatement::kNone;
    switch (keyword->action) {
      case KeywordAction::kProcedure:
      case KeywordAction::kRuntime:
        return true;
      case KeywordAction::kIncludeFile:
      case KeywordAction::kXIncludeFile: {
        // Apply tells whether it is the waiting visit's file; one that is
        // warned about does not wait, so that warnings keep their order.
        if (statement.comment.find("%DECLAREFILE") != std::string_view::npos) return false;
        std::string name;
        return EvaluateName(AfterKeyword(statement.text, keyword->spelling),
                            {DirectoryPart(result_.files[level.file].path), options_.pb_home},
                            &name) &&
               level.macro_depth == 0;
      }
      case KeywordAction::kIncludePath: {
        // Apply tells whether it leaves the path in force as it is; one
        // that is warned about does not wait.
        std::string name;
        return EvaluateName(AfterKeyword(statement.text, keyword->spelling),
                            {DirectoryPart(result_.files[level.file].path), options_.pb_home},
                            &name);
      }
      case KeywordAction::kCompilerIf:
      case KeywordAction::kCompilerSelect: {
        // One whose condition the tool decides, or the platform does, is
        // not warned about. (Its construct is then numbered before those of
        // the waiting file, which nothing but the order of the diagram's
        // questions depends on.)
        const ConditionKind kind =
            ClassifyCondition(AfterKeyword(statement.text, keyword->spelling), level.file == 0)
                .kind;
        return kind == ConditionKind::kPlatform ||
               (kind == ConditionKind::kDecided && keyword->action == KeywordAction::kCompilerIf);
      }
      case KeywordAction::kCompilerElse:
      case KeywordAction::kCompilerDefault:
      case KeywordAction::kCompilerEndIf:
      case KeywordAction::kCompilerEndSelect:
        // The end of an unknown branch may record an IncludePath event.
        return level.constructs.empty() || level.constructs.back().state != Branch::kSuppressed;
      default:  // a CompilerElseIf or CompilerCase may be warned about
        return false;
    }
  }

  void Leave() {
    Level& level = levels_.back();
    // A construct left open at the end of its file ends there.
    while (!level.constructs.empty()) Close(level);
    WalkedFile& file = result_.files[level.file];
    file.begins_with_bom = level.statements.reader().begins_with_bom();
    const bool changed = level.statements.reader().changed();
    if (changed) result_.changed = true;
    if (level.statements.reader().failed() || (changed && changed_is_unreadable_)) {
      file.unreadable = file.read_failed = true;
      file.declares.Clear();
      file.module_blocks.clear();
      file.declared.clear();
      Warn(RunWarning::Kind::kUnreadableFile, level.file, 0, {});
    }
    levels_.pop_back();
  }

  bool Dropped(const Level& level) const {
    return level.dropped_depth > 0 ||
           (!level.constructs.empty() && level.constructs.back().state == Branch::kDropped);
  }

  // Whether what stands here gives no Declare line, in this file and in the
  // files it includes from here.
  static bool Suppressed(const Level& level) {
    return level.module_depth > 0 || level.macro_depth > 0 || level.suppressing > 0;
  }
  // The module a procedure standing here goes to, in a Module block of this
  // file: none inside a macro or an unknown branch.
  static std::size_t BlockModule(const Level& level) {
    if (level.module_depth == 0 || level.macro_depth > 0 || level.suppressing > 0) return kNoModule;
    return level.open_module;
  }

  // Whether an unknown condition standing here goes unwarned, as no Declare
  // line depends on it; and, when only a module's declare file would, that
  // module. outside leaves the innermost construct out (its branch is being
  // decided).
  struct Quiet {
    bool quiet = false;
    std::size_t module = kNoModule;
  };
  static Quiet QuietHere(const Level& level, bool outside) {
    const bool innermost = outside && !level.constructs.empty() &&
                           level.constructs.back().state == Branch::kSuppressed;
    if (level.macro_depth > 0 || level.suppressing > (innermost ? 1 : 0)) return {true};
    if (level.module_depth == 0) return {};
    if (level.open_module == kNoModule || !level.certain) return {true};
    return {false, level.open_module};
  }

  // The module a name written behind Module or DeclareModule names, listed
  // when first met; compared in any letter case, as the compiler does.
  std::size_t ModuleNamed(std::string_view rest) {
    const std::string_view name = FirstWord(rest);
    if (name.empty()) return kNoModule;
    const auto [known, added] = module_keys_.emplace(NameKey(name), result_.modules.size());
    if (added) result_.modules.emplace_back().name = std::string(name);
    return known->second;
  }

  // Sets the innermost construct's branch state, keeping the counts and
  // the frames: a platform branch's own, and for an unknown one that of the
  // unknown construct its branches make (after the platform branches before
  // it, if any: where none of those is taken).
  void SetState(Level& level, Branch state) {
    OpenConstruct& construct = level.constructs.back();
    if (construct.state == Branch::kSuppressed) --level.suppressing;
    construct.state = state;
    level.frames = construct.outer_frames;
    if (state == Branch::kSuppressed) {
      ++level.suppressing;
      if (construct.unknown_id == kNoConstruct) {
        construct.unknown_id = result_.constructs.size();
        construct.unknown_from = construct.branch;
        result_.constructs.emplace_back().unknown = true;
      }
      if (construct.mode == ConditionKind::kPlatform)
        level.frames = result_.frames.Inside(
            level.frames, {construct.id, result_.constructs[construct.id].branch_count()});
      // A CompilerSelect's branches count from before its first case.
      const std::size_t branch = construct.branch - construct.unknown_from;
      Construct& unknown = result_.constructs[construct.unknown_id];
      unknown.count = std::max(unknown.count, branch + 1);
      unknown.complete = unknown.complete || construct.otherwise_seen;
      level.frames = result_.frames.Inside(level.frames, {construct.unknown_id, branch});
    }
    if (state == Branch::kFramed)
      level.frames = result_.frames.Inside(level.frames, {construct.id, construct.branch});
  }

  // Whether a Declare statement standing here declares a procedure for a
  // module's list: in a DeclareModule block, in a Module block and in a file
  // read inside a module's body, where it is compiled (an unknown branch
  // may be); never in a macro's body.
  static bool DeclaresForModule(const Level& level) {
    if (level.macro_depth > 0) return false;
    return level.declaring != kNoModule || level.module_depth > 0 || level.body_of != kNoModule;
  }

  // The keywords looked for where the walk stands (see KeywordPlace).
  unsigned PlacesHere(const Level& level) const {
    if (Dropped(level)) return kInEveryBranch;
    unsigned places = kInEveryBranch | kInCompiledCode;
    if (level.macro_depth == 0 && options_.program_constants) places |= kDefinitionLines;
    if (!Suppressed(level) || BlockModule(level) != kNoModule) places |= kWhereListed;
    if (DeclaresForModule(level)) places |= kInModules;
    return places;
  }

  void Handle(Level& level, const Statement& statement) {
    const std::string_view text = statement.text;
    const ReadingKeyword* keyword = KeywordOf(text);
    if (keyword == nullptr) {
      if (!Dropped(level) && level.macro_depth == 0 && options_.program_constants)
        Define(level, ConstantStatementOf(text));
      return;
    }
    const KeywordAction action = keyword->action;
    if (action == KeywordAction::kProcedure || action == KeywordAction::kRuntime) {
      if (Dropped(level)) return;
      NoteProcedure(level, text);
      if (const std::size_t module = BlockModule(level); module != kNoModule) {
        AddModuleProcedure(level, module, text);
      } else if (!Suppressed(level)) {
        AddProcedure(level, text);
      }
      return;
    }
    const std::string_view rest = AfterKeyword(text, keyword->spelling);
    switch (action) {
      case KeywordAction::kCompilerIf:
      case KeywordAction::kCompilerSelect:
      case KeywordAction::kCompilerElseIf:
      case KeywordAction::kCompilerElse:
      case KeywordAction::kCompilerCase:
      case KeywordAction::kCompilerDefault:
      case KeywordAction::kCompilerEndIf:
      case KeywordAction::kCompilerEndSelect:
        HandleCompiler(level, statement, action, rest);
        return;
      default:
        break;
    }
    if (Dropped(level)) return;
    switch (action) {
      case KeywordAction::kDeclare:
        if (DeclaresForModule(level)) AddDeclared(level, text);
        break;
      case KeywordAction::kIncludeFile:
      case KeywordAction::kXIncludeFile:
        Include(level, statement, rest, action == KeywordAction::kXIncludeFile);
        break;
      case KeywordAction::kIncludePath:
        SetIncludePath(level, statement, rest);
        break;
      case KeywordAction::kModule:
        if (level.module_depth++ == 0 && level.macro_depth == 0) {
          level.open_module = ModuleNamed(rest);
          // Its list is headed by the name as the Module statement writes it.
          if (level.open_module != kNoModule)
            result_.modules[level.open_module].name = FirstWord(rest);
          constants_.OpenModule(FirstWord(rest));
        }
        break;
      case KeywordAction::kEndModule:
        if (level.module_depth > 0 && --level.module_depth == 0) {
          level.open_module = kNoModule;
          if (level.macro_depth == 0) constants_.CloseModule();
        }
        break;
      case KeywordAction::kDeclareModule:
        if (level.macro_depth == 0) {
          level.declaring = ModuleNamed(rest);
          constants_.OpenDeclareModule(FirstWord(rest), PlaceHere(level));
        }
        break;
      case KeywordAction::kEndDeclareModule:
        level.declaring = kNoModule;
        if (level.macro_depth == 0) constants_.CloseModule();
        break;
      case KeywordAction::kEnumeration:
      case KeywordAction::kEnumerationBinary:
        if (level.macro_depth == 0 && options_.program_constants)
          constants_.OpenEnumeration(rest, action == KeywordAction::kEnumerationBinary,
                                     PlaceHere(level));
        break;
      case KeywordAction::kEndEnumeration:
        if (level.macro_depth == 0 && options_.program_constants) constants_.CloseEnumeration();
        break;
      case KeywordAction::kUseModule:
      case KeywordAction::kUnuseModule:
        if (level.macro_depth == 0 && options_.program_constants)
          Define(level, ConstantStatementOf(text));
        break;
      case KeywordAction::kMacro:
        ++level.macro_depth;
        break;
      case KeywordAction::kEndMacro:
        if (level.macro_depth > 0) --level.macro_depth;
        break;
      default:
        break;
    }
  }

  // Where a statement standing here is compiled, as a place of the
  // constants' table.
  Place PlaceHere(Level& level) {
    return RegionPlaces::PlaceOf(regions_.And(level.region, RegionOf(level.frames)));
  }

  // A statement that defines constants, where it is compiled (in compile
  // order: none is handled while a visit waits).
  void Define(Level& level, const ConstantStatement& statement) {
    const bool unknown = level.suppressing > 0;
    switch (statement.kind) {
      case ConstantStatement::kItem:
        if (!constants_.InEnumeration()) break;  // no definition outside one
        [[fallthrough]];
      case ConstantStatement::kDefine:
        constants_.EnumerationItem(statement.name, statement.expression, PlaceHere(level),
                                   unknown);
        break;
      case ConstantStatement::kUseModule:
        constants_.UseModule(statement.name);
        break;
      case ConstantStatement::kUnuseModule:
        constants_.UnuseModule(statement.name);
        break;
      default:
        break;
    }
  }

  // A procedure's definition counts for Defined(, #PB_Procedure) after it,
  // where it is surely compiled and in compile order.
  void NoteProcedure(Level& level, std::string_view text) {
    if (level.suppressing > 0 || level.macro_depth > 0 || !level.pending.empty() ||
        !options_.program_constants)
      return;
    const std::string_view name = DeclaredName(text);
    if (!name.empty()) constants_.NoteProcedure(name, PlaceHere(level));
  }

  void AddProcedure(Level& level, std::string_view text) {
    result_.files[level.file].declares.Add(text, level.frames);
  }

  ModuleBlockDeclares& BlockOf(const Level& level, std::size_t module) {
    std::vector<ModuleBlockDeclares>& blocks = result_.files[level.file].module_blocks;
    auto block = std::find_if(blocks.begin(), blocks.end(),
                              [&](const ModuleBlockDeclares& b) { return b.module == module; });
    if (block == blocks.end()) block = blocks.insert(block, {module, {}, {}});
    return *block;
  }

  void AddModuleProcedure(const Level& level, std::size_t module, std::string_view text) {
    BlockOf(level, module).declares.Add(text, level.frames);
  }

  // A Declare statement where DeclaresForModule holds: the procedure it
  // names needs no line in the module's list, as the module declares it
  // itself (in its DeclareModule block, its Module block, or a file its
  // body includes).
  void AddDeclared(const Level& level, std::string_view text) {
    const std::string_view name = DeclaredName(text);
    if (name.empty()) return;
    if (level.declaring != kNoModule) {
      result_.modules[level.declaring].declared.push_back(NameKey(name));
    } else if (level.module_depth > 0) {
      if (level.open_module != kNoModule)
        BlockOf(level, level.open_module).declared.push_back(NameKey(name));
    } else {
      result_.files[level.file].declared.push_back(NameKey(name));
    }
  }

  void HandleCompiler(Level& level, const Statement& statement, KeywordAction directive,
                      std::string_view rest) {
    const bool opens =
        directive == KeywordAction::kCompilerIf || directive == KeywordAction::kCompilerSelect;
    const bool closes = directive == KeywordAction::kCompilerEndIf ||
                        directive == KeywordAction::kCompilerEndSelect;
    if (Dropped(level)) {  // only the nesting counts
      if (opens) {
        ++level.dropped_depth;
        return;
      }
      if (level.dropped_depth > 0) {
        if (closes) --level.dropped_depth;
        return;
      }
    }
    if (opens) {
      Open(level, statement, directive == KeywordAction::kCompilerSelect, rest);
    } else if (level.constructs.empty()) {
      // a stray directive: the compiler would reject the file
    } else if (closes) {
      Close(level);
    } else {
      EndBranch(level);
      const bool otherwise =
          directive == KeywordAction::kCompilerElse || directive == KeywordAction::kCompilerDefault;
      NextBranch(level, statement, otherwise, rest);
    }
  }

  // At the end of a branch: one whose condition is unknown may have set the
  // IncludePath, or not.
  void EndBranch(Level& level) {
    OpenConstruct& construct = level.constructs.back();
    if (construct.state == Branch::kSuppressed && construct.path_changes != path_changes_) {
      FileEvent event;
      event.kind = FileEvent::kIncludePath;
      event.frames = construct.outer_frames;  // where the construct stands
      event.path.kind = PathState::kUnknown;
      Record(level, std::move(event));
    }
    level.constructs.back().path_changes = path_changes_;
  }

  void Close(Level& level) {
    EndBranch(level);
    SetState(level, Branch::kDropped);
    level.constructs.pop_back();
    level.module_warnings_from = std::min(level.module_warnings_from, level.constructs.size());
  }

  void WarnStatement(RunWarning::Kind kind, Level& level, const Statement& statement,
                     std::size_t module = kNoModule) {
    Warn(kind, level.file, statement.line != 0 ? statement.line : level.statements.LineNumber(),
         statement.text);
    result_.warnings.back().module = module;
  }
  // Warns the condition where a construct begins or goes on (the construct
  // the level's at-th); in a Module block, for the module's list only until
  // WhereFilesBelong says more.
  void WarnCondition(Level& level, const Statement& statement, std::size_t module,
                     OpenConstruct* construct, std::size_t at) {
    WarnStatement(RunWarning::Kind::kConditionNotEvaluated, level, statement, module);
    if (module == kNoModule) return;
    construct->module_warnings.push_back(result_.warnings.size() - 1);
    level.module_warnings_from = std::min(level.module_warnings_from, at);
  }

  // An include statement (or an IncludePath) in a branch not decided, in a
  // Module block: the conditions around it decide where files belong, for
  // the program's list as well, and are warned as any other.
  void WhereFilesBelong(Level& level) {
    if (level.module_depth == 0 || level.suppressing == 0) return;
    for (std::size_t i = level.module_warnings_from; i < level.constructs.size(); ++i) {
      for (const std::size_t warning : level.constructs[i].module_warnings)
        result_.warnings[warning].module = kNoModule;
      level.constructs[i].module_warnings.clear();
    }
    level.module_warnings_from = level.constructs.size();
  }

  void Open(Level& level, const Statement& statement, bool select, std::string_view condition) {
    const Quiet quiet = QuietHere(level, false);
    OpenConstruct construct;
    construct.select = select;
    construct.path_changes = path_changes_;
    construct.outer_frames = level.frames;
    Condition classified = Classify(level, condition, false, select);
    if (select && classified.kind == ConditionKind::kDecided) {
      if (classified.program) construct.operand = std::string(condition);
      else classified.kind = ConditionKind::kUnknown;
    }
    construct.mode = classified.kind;
    Branch state = Branch::kDropped;
    switch (classified.kind) {
      case ConditionKind::kPlatform: {
        construct.id = result_.constructs.size();
        Construct& record = result_.constructs.emplace_back();
        record.select = select;
        AddStatement(&record, &result_.construct_statements,
                     select ? "CompilerSelect " : "CompilerIf ",
                     classified.text.empty() ? condition : classified.text);
        if (!select)
          regions_.Opened(construct.id, StatementOf(record, result_.construct_statements, 0));
        // Before its first CompilerCase a CompilerSelect holds nothing.
        state = select ? Branch::kDropped : Branch::kFramed;
        break;
      }
      case ConditionKind::kDecided:
        // Before its first CompilerCase a CompilerSelect holds nothing.
        construct.taken = !select && classified.holds;
        state = construct.taken ? Branch::kKept : Branch::kDropped;
        break;
      case ConditionKind::kUnknown:
        construct.unknown_seen = true;
        state = Branch::kSuppressed;
        if (!quiet.quiet)
          WarnCondition(level, statement, quiet.module, &construct, level.constructs.size());
        break;
    }
    if (select) construct.branch = static_cast<std::size_t>(-1);  // the first case is branch 0
    level.constructs.push_back(std::move(construct));
    SetState(level, state);
  }

  void NextBranch(Level& level, const Statement& statement, bool otherwise,
                  std::string_view condition) {
    OpenConstruct& construct = level.constructs.back();
    SetState(level, Branch::kDropped);
    // A branch after the CompilerElse is an error the compiler stops at;
    // the list keeps its constructs whole and takes nothing from it.
    if (construct.otherwise_seen) return;
    construct.otherwise_seen = otherwise;
    ++construct.branch;
    const Quiet quiet = QuietHere(level, true);
    const auto unknown = [&] {
      construct.unknown_seen = true;
      SetState(level, Branch::kSuppressed);
      if (!quiet.quiet)
        WarnCondition(level, statement, quiet.module, &construct, level.constructs.size() - 1);
    };
    switch (construct.mode) {
      case ConditionKind::kPlatform: {
        Construct& record = result_.constructs[construct.id];
        if (construct.unknown_seen) {
          SetState(level, Branch::kSuppressed);
        } else if (otherwise) {
          AddStatement(&record, &result_.construct_statements,
                       construct.select ? "CompilerDefault" : "CompilerElse");
          record.complete = true;
          SetState(level, Branch::kFramed);
        } else if (const Condition c =
                       Classify(level, condition, construct.select);
                   c.kind == ConditionKind::kPlatform) {
          AddStatement(&record, &result_.construct_statements,
                       construct.select ? "CompilerCase " : "CompilerElseIf ",
                       c.text.empty() ? condition : c.text);
          SetState(level, Branch::kFramed);
        } else {
          unknown();
        }
        break;
      }
      case ConditionKind::kDecided: {
        if (construct.taken) {
          SetState(level, Branch::kDropped);
        } else if (construct.unknown_seen) {
          SetState(level, Branch::kSuppressed);
        } else if (otherwise) {
          construct.taken = true;
          SetState(level, Branch::kKept);
        } else if (const Condition c =
                       Classify(level, construct.select ? CaseCondition(construct, condition)
                                                        : std::string(condition),
                                false);
                   c.kind == ConditionKind::kDecided) {
          construct.taken = c.holds;
          SetState(level, c.holds ? Branch::kKept : Branch::kDropped);
        } else {
          unknown();
        }
        break;
      }
      case ConditionKind::kUnknown:
        SetState(level, Branch::kSuppressed);
        if (!otherwise && !quiet.quiet &&
            Classify(level, condition, construct.select).kind == ConditionKind::kUnknown)
          WarnCondition(level, statement, quiet.module, &construct, level.constructs.size() - 1);
        break;
    }
  }

  void Include(Level& level, const Statement& statement, std::string_view expression, bool once);
  void TakeMarker(Level& level, const Statement& statement, FileEvent* event);
  void SetIncludePath(Level& level, const Statement& statement, std::string_view expression);
  // The names an include or IncludePath statement gives, each with where it
  // holds (one everywhere when the constants are alike there); none when
  // one of them cannot be worked out.
  std::vector<std::pair<Region, std::string>> NamesHere(Level& level, std::string_view expression);
  // Keeps the event with the file being read and does it (after the visit
  // waiting here, when it has to wait for it).
  void Record(Level& level, FileEvent event) {
    std::vector<FileEvent>& events = result_.files[level.file].events;
    events.push_back(std::move(event));
    if (!Apply(level, events.size() - 1, kEverywhere))
      level.queued.emplace_back(events.size() - 1, kEverywhere);
  }
  // Does the event where the level's file is compiled, within where. False
  // when the visit waiting at level had to be walked first: the event is to
  // be done again after it.
  bool Apply(Level& level, std::size_t index, Region where);
  // Whether a file the event reaches is walked at once: it stands outside
  // every branch and names one file, so nothing can follow it that a wait
  // would merge into it.
  // Whether every file the event names in here is the waiting visit's.
  bool OnlyReaches(const Level& level, const FileEvent& event, Region here);
  // Whether the event is an IncludePath that sets, in here, the path
  // already in force there: a visit may wait past it (and where the visit
  // sets another, it is done again after the visit, with the includes
  // taken into it).
  bool KeepsPath(const FileEvent& event, Region here);
  void Reach(Level& level, const FileEvent& event, const std::string& path, Region region,
             bool at_once);
  // The region of the branches of a frame node.
  Region RegionOf(std::size_t frames);

  // What a condition standing here means, with the program's constants as
  // they stand here in compile order. One they decide differently per
  // platform is written as the platform condition under which it holds.
  // operand: a CompilerSelect's, a value rather than a truth.
  Condition Classify(Level& level, std::string_view condition, bool value_list,
                     bool operand = false);
  // The condition that holds exactly in region, in the words of the
  // constructs it asks (their statements); false where one of them has none.
  bool RegionCondition(Region region, std::string* text);
  // A CompilerCase of a select the constants decide, as the condition that
  // it holds: its operand equal to one of its values.
  static std::string CaseCondition(const OpenConstruct& construct, std::string_view values);
  bool BranchCondition(const Frame& frame, std::string* text);

  FileSystem& files_;
  const CompilerReadingOptions& options_;
  const bool changed_is_unreadable_;
  WalkResult& result_;
  Regions& regions_;
  RegionPlaces places_{regions_};
  ConstantTable constants_;
  std::vector<Region> frame_regions_;  // per frame node, kNowhere until asked for
  std::unordered_map<std::string, std::size_t> keys_;
  std::unordered_map<std::string, std::size_t> module_keys_;  // upper-case names
  std::unordered_set<std::string> declare_keys_;              // the files markers named
  std::vector<bool> module_marked_;  // a marker in the module's body named its file
  std::deque<Level> levels_;
  ChainFiles chain_;
  // The IncludePath in force, per region; the regions lie apart and cover
  // every platform.
  struct PathInForce {
    Region region;
    PathState state;
  };
  std::vector<PathInForce> paths_;
  std::size_t path_changes_ = 0;  // IncludePath statements done
};

void Walker::Include(Level& level, const Statement& statement, std::string_view expression,
                     bool once) {
  WhereFilesBelong(level);
  FileEvent event;
  const std::vector<std::pair<Region, std::string>> names = NamesHere(level, expression);
  if (names.empty()) {
    WarnStatement(RunWarning::Kind::kIncludeNotEvaluated, level, statement);
    return;
  }
  event.frames = level.frames;
  // An unknown branch frames it instead: where it leads depends on the way
  // the condition goes.
  event.suppressed = level.module_depth > 0 || level.macro_depth > 0;
  event.hidden = level.macro_depth > 0;
  event.unknown = level.suppressing > 0;
  if (level.module_depth > 0) event.module = level.open_module;
  event.once = once;
  event.declare_marker = statement.comment.find("%DECLAREFILE") != std::string_view::npos;
  if (event.declare_marker) TakeMarker(level, statement, &event);
  event.ignore_marker = statement.comment.find("%IGNOREFILE") != std::string_view::npos;
  // One event per name, each where its name holds.
  for (std::size_t i = 0; i < names.size(); ++i) {
    FileEvent one = i + 1 < names.size() ? event : std::move(event);
    one.name = names[i].second;
    one.only = names[i].first;
    if (!IsAbsolutePath(one.name)) {  // for a warning where the IncludePath is unknown
      one.line = statement.line != 0 ? statement.line : level.statements.LineNumber();
      one.statement = statement.text;
    }
    Record(level, std::move(one));
  }
}

std::vector<std::pair<Region, std::string>> Walker::NamesHere(Level& level,
                                                              std::string_view expression) {
  const std::string directory = DirectoryPart(result_.files[level.file].path);
  const Region here = regions_.And(level.region, RegionOf(level.frames));
  std::vector<std::pair<Region, std::string>> names;
  std::string name;
  if (level.macro_depth > 0) {
    if (EvaluateName(expression, {directory, options_.pb_home, nullptr}, &name))
      names.emplace_back(kEverywhere, std::move(name));
    return names;
  }
  NamesAt all(constants_, RegionPlaces::PlaceOf(here));
  if (EvaluateName(expression, {directory, options_.pb_home, &all}, &name)) {
    names.emplace_back(kEverywhere, std::move(name));
    return names;
  }
  if (all.apart.empty()) return names;
  // The places where the constants' values differ, cut into the pieces
  // where each is one value: a name per piece.
  std::vector<Region> pieces{here};
  for (const Place place : all.apart) {
    const Region region = RegionPlaces::RegionAt(place);
    std::vector<Region> cut;
    for (const Region piece : pieces)
      for (const Region part : {regions_.And(piece, region), regions_.Minus(piece, region)})
        if (part != kNowhere) cut.push_back(part);
    pieces = std::move(cut);
    if (pieces.size() > kMostAlternatives) return {};
  }
  for (const Region piece : pieces) {
    NamesAt at(constants_, RegionPlaces::PlaceOf(piece));
    if (!EvaluateName(expression, {directory, options_.pb_home, &at}, &name)) return {};
    names.emplace_back(piece, std::move(name));
  }
  return names;
}

// A marker names the program's declare file, or in a module's body the
// module's own. In a macro or a DeclareModule block, or a second time in one
// module, it is warned and the statement read as the include it is.
void Walker::TakeMarker(Level& level, const Statement& statement, FileEvent* event) {
  const std::size_t module = level.module_depth > 0 ? level.open_module : level.body_of;
  if (module != kNoModule && module_marked_.size() <= module) module_marked_.resize(module + 1);
  if (level.macro_depth > 0 || level.declaring != kNoModule ||
      (module != kNoModule && module_marked_[module])) {
    WarnStatement(RunWarning::Kind::kMarkerNotTaken, level, statement);
    event->declare_marker = false;
    return;
  }
  if (module != kNoModule) module_marked_[module] = true;
  event->marks_module = module;
}

void Walker::SetIncludePath(Level& level, const Statement& statement, std::string_view expression) {
  WhereFilesBelong(level);
  const std::string directory = DirectoryPart(result_.files[level.file].path);
  FileEvent event;
  event.kind = FileEvent::kIncludePath;
  event.frames = level.frames;
  const std::vector<std::pair<Region, std::string>> names = NamesHere(level, expression);
  if (names.empty()) {
    event.path.kind = PathState::kUnknown;
    WarnStatement(RunWarning::Kind::kIncludeNotEvaluated, level, statement);
    Record(level, std::move(event));
    return;
  }
  for (const auto& [only, name] : names) {
    FileEvent one = event;
    one.only = only;
    if (!name.empty())
      one.path = {PathState::kSet,
                  WithFinalSeparator(IsAbsolutePath(name) ? name : directory + name)};
    Record(level, std::move(one));
  }
}

// text as one operand of And / Or / Not, which PureBasic reads from left
// to right at one level: in parentheses unless it is one word or one group.
std::string Operand(std::string_view text) {
  if (text.find(' ') == std::string_view::npos) return std::string(text);
  // Not binds tighter than And and Or.
  if (text.substr(0, 4) == "Not " && text.size() > 4 && text[4] == '(' &&
      Operand(text.substr(4)).size() == text.size() - 4)
    return std::string(text);
  if (text.front() == '(') {
    std::size_t depth = 0, i = 0;
    for (; i < text.size(); ++i) {
      if (text[i] == '"') i = std::min(text.find('"', i + 1), text.size() - 1);
      else if (text[i] == '(') ++depth;
      else if (text[i] == ')' && --depth == 0) break;
    }
    if (i + 1 == text.size()) return std::string(text);
  }
  return "(" + std::string(text) + ")";
}

// Joins operands with a word (" And ", " Or "), each as an operand where
// there are several.
std::string JoinOperands(const std::vector<std::string>& operands, std::string_view word) {
  if (operands.size() == 1) return operands.front();
  std::string text;
  for (const std::string& operand : operands) {
    if (!text.empty()) text += word;
    text += Operand(operand);
  }
  return text;
}

Condition Walker::Classify(Level& level, std::string_view condition, bool value_list,
                           bool operand) {
  const bool in_main = level.file == 0;
  if (level.macro_depth > 0) return ClassifyCondition(condition, in_main, value_list);
  const Region here = regions_.And(level.region, RegionOf(level.frames));
  const ConditionContext context{&constants_, RegionPlaces::PlaceOf(here)};
  // A Defined() left open for a name the program defines later decides
  // again in a second walk, where the condition's answer matters to a list.
  constants_.KeepNamesAsked(!QuietHere(level, true).quiet);
  Condition c = ClassifyCondition(condition, in_main, value_list, &context);
  if (!c.program) return c;
  WalkedFile& file = result_.files[level.file];
  if (c.kind != ConditionKind::kUnknown && constants_.HasProgramItems())
    file.decided_by_constants = true;
  if (c.kind != ConditionKind::kUnknown || !c.per_place || value_list || operand) return c;
  // Per place: where it holds, and under which platform condition there.
  Region holds = kNowhere;
  std::vector<std::string> parts;
  for (const Alternative& a : c.value.alternatives) {
    const Region region = RegionPlaces::RegionAt(a.place);
    if (a.value.kind == Scalar::kNumber) {
      if (a.value.number != 0) holds = regions_.Or(holds, region);
      continue;
    }
    std::string where;
    if (a.value.kind != Scalar::kPlatform || !RegionCondition(region, &where)) return c;
    parts.push_back(where == "#True" ? a.value.text : JoinOperands({where, a.value.text}, " And "));
  }
  if (holds != kNowhere) {
    std::string where;
    if (!RegionCondition(holds, &where)) return c;
    parts.insert(parts.begin(), std::move(where));
  }
  Condition platform;
  platform.kind = ConditionKind::kPlatform;
  platform.program = true;
  platform.text = parts.empty() ? "#False" : JoinOperands(parts, " Or ");
  file.decided_by_constants = true;
  return platform;
}

// The values of a CompilerCase, trimmed; empty when a literal does not end.
std::vector<std::string_view> CaseValues(std::string_view values) {
  bool complete = true;
  std::vector<std::string_view> list = SplitCaseValues(values, &complete);
  if (!complete) return {};
  for (std::string_view& value : list) value = TrimBlanks(value);
  return list;
}

std::string Walker::CaseCondition(const OpenConstruct& construct, std::string_view values) {
  std::vector<std::string> any;
  const std::string operand = Operand(TrimBlanks(construct.operand));
  for (const std::string_view value : CaseValues(values))
    any.push_back(operand + " = " + Operand(value));
  // A list that does not parse: a condition that does not either.
  return any.empty() ? std::string("(") : JoinOperands(any, " Or ");
}

bool Walker::BranchCondition(const Frame& frame, std::string* text) {
  const Construct& construct = result_.constructs[frame.construct];
  if (construct.unknown) return false;
  const ConstructStatements& statements = result_.construct_statements;
  // A CompilerIf's branch: its own condition, none of those before it.
  // A CompilerSelect's: its operand equal to one of its case's values, and
  // none of the cases before it.
  const std::string operand =
      construct.select
          ? Operand(TrimBlanks(StatementOf(construct, statements, 0).substr(15)))  // "CompilerSelect "
          : std::string();
  const auto condition_of = [&](std::size_t branch) -> std::string {
    const std::string_view statement =
        StatementOf(construct, statements, construct.select ? branch + 1 : branch);
    if (!construct.select) {
      const std::size_t skip = branch == 0 ? 11 : 15;  // "CompilerIf ", "CompilerElseIf "
      return std::string(TrimBlanks(statement.substr(skip)));
    }
    std::vector<std::string> any;
    for (const std::string_view value : CaseValues(TrimBlanks(statement.substr(13))))  // "CompilerCase "
      any.push_back(operand + " = " + Operand(value));
    return any.empty() ? std::string() : JoinOperands(any, " Or ");
  };
  const std::size_t branches = construct.branch_count();
  const bool otherwise_branch = construct.complete && frame.branch + 1 == branches;
  std::vector<std::string> all;
  for (std::size_t b = 0; b < frame.branch && b < branches; ++b) {
    const std::string earlier = condition_of(b);
    if (earlier.empty()) return false;
    all.push_back("Not " + Operand(earlier));
  }
  if (frame.branch < branches && !otherwise_branch) {
    const std::string own = condition_of(frame.branch);
    if (own.empty()) return false;
    all.push_back(own);
  }
  *text = all.empty() ? "#True" : JoinOperands(all, " And ");
  return true;
}

bool Walker::RegionCondition(Region region, std::string* text) {
  if (region == kEverywhere) {
    *text = "#True";
    return true;
  }
  const std::vector<FramePath> paths = regions_.Paths(region);
  if (paths.empty() || paths.size() > kMostAlternatives) return false;
  std::vector<std::string> any;
  for (const FramePath& path : paths) {
    std::vector<std::string> all;
    for (const Frame& frame : path) {
      std::string branch;
      if (!BranchCondition(frame, &branch)) return false;
      all.push_back(std::move(branch));
    }
    any.push_back(all.empty() ? "#True" : JoinOperands(all, " And "));
  }
  *text = JoinOperands(any, " Or ");
  return true;
}

Region Walker::RegionOf(std::size_t frames) {
  if (frames == kNoFrames) return kEverywhere;
  if (frame_regions_.size() < result_.frames.size())
    frame_regions_.resize(result_.frames.size(), kNowhere);
  if (frame_regions_[frames] != kNowhere) return frame_regions_[frames];
  // Up to the first node whose region is known, then down again: each
  // branch lies inside those around it, met before it.
  std::vector<std::size_t> down;
  std::size_t at = frames;
  while (at != kNoFrames && frame_regions_[at] == kNowhere) {
    down.push_back(at);
    at = result_.frames[at].parent;
  }
  Region region = at == kNoFrames ? kEverywhere : frame_regions_[at];
  for (std::size_t i = down.size(); i-- > 0;) {
    const Frame& frame = result_.frames[down[i]].frame;
    region = regions_.And(regions_.Branch(frame.construct, frame.branch), region);
    frame_regions_[down[i]] = region;
  }
  return region;
}

bool Walker::OnlyReaches(const Level& level, const FileEvent& event, Region here) {
  if (level.pending.size() != 1) return false;
  const PendingVisit& visit = level.pending.front();
  if (event.kind != FileEvent::kInclude || event.declare_marker || event.ignore_marker)
    return false;
  const bool live = level.live && !event.suppressed;
  const bool reached = level.reached && !event.hidden;
  const std::size_t body_of = !reached                    ? kNoModule
                              : event.module != kNoModule ? event.module
                                                          : level.body_of;
  const bool certain = level.certain && !event.hidden && !event.unknown;
  if (live != visit.live || reached != visit.reached || body_of != visit.body_of ||
      certain != visit.certain)
    return false;
  // Most names name another file: told by its last part alone.
  const std::string& waiting = result_.files[visit.file].path;
  const std::string last = FileNamePart(event.name);
  const std::string waiting_last = FileNamePart(waiting);
  const auto alike = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if ((a[i] | 0x20) != (b[i] | 0x20)) return false;  // a loose test: FileKey decides
    return true;
  };
  if (last != "." && last != ".." && !last.empty() && !alike(last, waiting_last)) return false;
  const std::string waiting_key = FileKey(waiting, options_.case_blind);
  if (IsAbsolutePath(event.name)) return FileKey(event.name, options_.case_blind) == waiting_key;
  const std::string directory = DirectoryPart(result_.files[level.file].path);
  for (const PathInForce& in_force : paths_) {
    if (regions_.And(here, in_force.region) == kNowhere) continue;
    if (in_force.state.kind == PathState::kUnknown) return false;
    const std::string path =
        (in_force.state.kind == PathState::kSet ? in_force.state.directory : directory) +
        event.name;
    if (FileKey(path, options_.case_blind) != waiting_key) return false;
  }
  return true;
}

bool Walker::KeepsPath(const FileEvent& event, Region here) {
  if (event.kind != FileEvent::kIncludePath || event.path.kind == PathState::kUnknown)
    return false;
  for (const PathInForce& in_force : paths_)
    if (!(in_force.state == event.path) && regions_.And(here, in_force.region) != kNowhere)
      return false;
  return true;
}

bool Walker::Apply(Level& level, std::size_t index, Region where) {
  // The event is copied: the walk may list files, and move the one it lies in.
  const FileEvent event = result_.files[level.file].events[index];
  const Region here = regions_.And(
      regions_.And(regions_.And(level.region, RegionOf(event.frames)), where), event.only);
  if (here == kNowhere) return true;
  if (!level.pending.empty()) {
    if (!OnlyReaches(level, event, here) && !KeepsPath(event, here)) {
      Flush(level);
      return false;
    }
    level.merged.emplace_back(index, level.pending.front().region);
  }
  if (event.kind == FileEvent::kIncludePath) {
    ++path_changes_;
    // Kept in the order set, so that the files each gives are listed so.
    std::vector<PathInForce> paths;
    bool merged = false;
    for (PathInForce& in_force : paths_) {
      Region rest = regions_.Minus(in_force.region, here);
      if (in_force.state == event.path) {
        rest = regions_.Or(rest, here);
        merged = true;
      }
      if (rest != kNowhere) paths.push_back({rest, std::move(in_force.state)});
    }
    if (!merged) paths.push_back({here, event.path});
    paths_ = std::move(paths);
    return true;
  }
  const bool at_once = level.pending.empty() && event.frames == kNoFrames;
  if (IsAbsolutePath(event.name)) {
    Reach(level, event, event.name, here, at_once);
    return true;
  }
  const std::string directory = DirectoryPart(result_.files[level.file].path);
  // Each IncludePath in force where the statement is compiled gives a file.
  const std::vector<PathInForce> paths = paths_;
  for (const PathInForce& in_force : paths) {
    const Region region = regions_.And(here, in_force.region);
    if (region == kNowhere) continue;
    if (in_force.state.kind == PathState::kUnknown) {
      FileEvent& kept = result_.files[level.file].events[index];
      if (!kept.warned)
        Warn(RunWarning::Kind::kIncludeNotEvaluated, level.file, event.line, event.statement);
      kept.warned = true;
      continue;
    }
    Reach(level, event,
          (in_force.state.kind == PathState::kSet ? in_force.state.directory : directory) +
              event.name,
          region, at_once && paths.size() == 1);
  }
  return true;
}

void Walker::Reach(Level& level, const FileEvent& event, const std::string& path, Region region,
                   bool at_once) {
  std::size_t file;
  std::string key = FileKey(path, options_.case_blind);
  if (const auto known = keys_.find(key); known != keys_.end()) {
    file = known->second;  // listed once, where first met; a marker here changes nothing
  } else if (event.declare_marker) {
    std::string& declare_file = event.marks_module == kNoModule
                                    ? result_.declare_file
                                    : result_.modules[event.marks_module].declare_file;
    if (declare_file.empty()) declare_file = path;
    declare_keys_.insert(std::move(key));
    return;
  } else if (declare_keys_.count(key) != 0) {
    return;  // a declare file stays out of the scan wherever it is met again
  } else if (event.ignore_marker) {
    return;
  } else {
    file = List(path);
  }
  // A file whose conditions the program's constants decided where the walk
  // first met it is compiled elsewhere with what they are there, which the
  // walk does not work out again: there it gives no Declare line.
  const WalkedFile& met = result_.files[file];
  const bool elsewhere = met.read && met.decided_by_constants &&
                         regions_.Minus(region, met.first_walked) != kNowhere;
  const bool live = level.live && !event.suppressed && !elsewhere;
  const bool reached = level.reached && !event.hidden && !elsewhere;
  const std::size_t body_of = !reached                    ? kNoModule
                              : event.module != kNoModule ? event.module
                                                          : level.body_of;
  // XIncludeFile compiles a file where it was not compiled yet; IncludeFile
  // compiles it again, but for the list only where it gives Declare lines
  // anew counts.
  const WalkedFile& walked = result_.files[file];
  const Region fresh = regions_.Minus(region, event.once || !live ? walked.compiled : walked.live);
  if (fresh == kNowhere) return;
  const bool certain = level.certain && !event.hidden && !event.unknown && !elsewhere;
  Account(file, fresh, live, reached, body_of);
  if (walked.read && walked.events.empty()) return;  // nothing to walk
  if (at_once) {
    Enter(file, fresh, live, reached, body_of, certain);
    return;
  }
  for (PendingVisit& visit : level.pending)
    if (visit.file == file && visit.live == live && visit.reached == reached &&
        visit.body_of == body_of && visit.certain == certain) {
      visit.region = regions_.Or(visit.region, fresh);
      return;
    }
  level.pending.push_back({file, fresh, live, reached, certain, body_of});
}

}  // namespace

std::unique_ptr<WalkResult> Walk(FileSystem& files, const std::string& main_file,
                                 const CompilerReadingOptions& options,
                                 bool changed_is_unreadable) {
  auto result = std::make_unique<WalkResult>();
  std::vector<std::string> late;
  {
    Walker walker(files, options, changed_is_unreadable, *result, {});
    walker.Run(main_file);
    late = walker.NamesDefinedLate();
  }
  // Defined(X, #PB_Constant) before the program's own definition of X (the
  // pattern that gives a default a build may override): X is none of the
  // compiler's, which it would clash with, so it was not defined there. A
  // second walk that knows that from the start decides it.
  if (!late.empty()) {
    result = std::make_unique<WalkResult>();
    Walker(files, options, changed_is_unreadable, *result, late).Run(main_file);
  }
  return result;
}

std::string_view DeclareLines::Name(const DeclareLine& line) const {
  return DeclaredName(Text(line));
}

void DeclareLines::Add(std::string_view statement, std::size_t frames) {
  const std::size_t mark = text.size();
  if (mark > 0) text.append("\r\n");
  const std::size_t offset = text.size();
  if (!AppendDeclareLine(statement, &text)) {
    text.resize(mark);
    return;
  }
  lines.push_back({offset, text.size() - offset, frames});
  framed = framed || frames != kNoFrames;
}

}  // namespace quorvane::compiler_reading
