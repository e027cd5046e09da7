#include "core/compiler_reading/walk.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/compiler_reading/conditions.h"
#include "core/compiler_reading/include_name.h"
#include "core/compiler_reading/paths.h"
#include "core/compiler_reading/procedures.h"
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
  kSuppressed,  // unknown whether compiled: nothing in it gives a Declare line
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
};

// One file being walked: read for the first time, or its events done again
// where the walk meets it in another region.
struct Level {
  std::size_t file = 0;
  Region region;      // where the file is compiled from here
  bool live = false;  // and its procedures get Declare lines
  bool replay = false;
  std::size_t next_event = 0;  // replay: the next of the file's events
  StatementStream statements;
  std::vector<OpenConstruct> constructs;
  FramePath frames;               // the framed ones among them, outermost first
  std::size_t suppressing = 0;    // those in a kSuppressed branch
  std::size_t dropped_depth = 0;  // constructs opened inside a dropped branch
  int module_depth = 0, macro_depth = 0;
  // Reached outside every Macro and unknown branch, and inside the body of
  // this module (kNoModule: none): where the file is compiled from here.
  bool reached = false;
  std::size_t body_of = kNoModule;
  std::size_t open_module = kNoModule;  // the Module block open here
  std::size_t declaring = kNoModule;    // the DeclareModule block open here
};

// The compiler's directives, told apart by what follows COMPILER.
enum class Directive { kNone, kIf, kSelect, kElseIf, kElse, kCase, kDefault, kEndIf, kEndSelect };

Directive DirectiveOf(std::string_view word) {
  if (word.size() < 10 || !EqualsAnyCase(word.substr(0, 8), "COMPILER")) return Directive::kNone;
  const std::string_view rest = word.substr(8);
  switch (rest.size()) {
    case 2:
      if (EqualsAnyCase(rest, "IF")) return Directive::kIf;
      break;
    case 4:
      if (EqualsAnyCase(rest, "ELSE")) return Directive::kElse;
      if (EqualsAnyCase(rest, "CASE")) return Directive::kCase;
      break;
    case 5:
      if (EqualsAnyCase(rest, "ENDIF")) return Directive::kEndIf;
      break;
    case 6:
      if (EqualsAnyCase(rest, "SELECT")) return Directive::kSelect;
      if (EqualsAnyCase(rest, "ELSEIF")) return Directive::kElseIf;
      break;
    case 7:
      if (EqualsAnyCase(rest, "DEFAULT")) return Directive::kDefault;
      break;
    case 9:
      if (EqualsAnyCase(rest, "ENDSELECT")) return Directive::kEndSelect;
      break;
  }
  return Directive::kNone;
}

// What follows the keyword that begins text, blanks trimmed.
std::string_view AfterKeyword(std::string_view text, std::string_view keyword) {
  return TrimBlanks(text.substr(keyword.size()));
}

class Walker {
 public:
  Walker(FileSystem& files, const CompilerReadingOptions& options, bool changed_is_unreadable)
      : files_(files),
        options_(options),
        changed_is_unreadable_(changed_is_unreadable),
        regions_(result_.constructs) {}

  WalkResult Run(const std::string& main_file) {
    List(main_file);
    paths_.push_back({Region::Everywhere(), {}});
    Visit(0, Region::Everywhere(), true, true, kNoModule);
    while (!levels_.empty()) {
      Level& level = levels_.back();
      if (level.replay) {
        if (level.next_event == result_.files[level.file].events.size()) {
          levels_.pop_back();
        } else {
          Apply(level, level.next_event++);
        }
        continue;
      }
      Statement statement;
      const Interest interest = Dropped(level)                    ? Interest::kDirectivesOnly
                                : level.declaring != kNoModule    ? Interest::kEveryStatement
                                : !Suppressed(level)              ? Interest::kEverything
                                : BlockModule(level) != kNoModule ? Interest::kEverything
                                                                  : Interest::kAllButProcedures;
      if (!level.statements.Next(&statement, level.macro_depth > 0, interest)) {
        Leave();
        continue;
      }
      Handle(level, statement);
    }
    return std::move(result_);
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

  // Walks the file in region: reads it the first time, does its events
  // again after that. live: its procedures give the program's Declare
  // lines; reached: its Module blocks' give their modules'; body_of: the
  // module whose body includes it, which its own procedures belong to.
  void Visit(std::size_t file, Region region, bool live, bool reached, std::size_t body_of) {
    WalkedFile& walked = result_.files[file];
    regions_.Add(&walked.compiled, regions_.Minus(region, walked.compiled));
    if (live) regions_.Add(&walked.live, region);
    if (reached) regions_.Add(&walked.reached, regions_.Minus(region, walked.reached));
    if (body_of != kNoModule) {
      auto in = std::find_if(walked.in_modules.begin(), walked.in_modules.end(),
                             [&](const ModuleRegion& m) { return m.module == body_of; });
      if (in == walked.in_modules.end()) in = walked.in_modules.insert(in, {body_of, {}});
      regions_.Add(&in->region, regions_.Minus(region, in->region));
    }
    if (walked.read) {
      if (walked.events.empty()) return;
      // What it includes may be read now.
      chain_.MakeRoom(levels_.size(), [&](std::size_t waiting) { LetGo(waiting); });
      Level& level = levels_.emplace_back();
      level.file = file;
      level.region = std::move(region);
      level.live = live;
      level.reached = reached;
      level.body_of = body_of;
      level.replay = true;
      return;
    }
    walked.read = true;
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
      walked.declares.reserve(static_cast<std::size_t>(size / 32));
    Level& level = levels_.emplace_back();
    level.file = file;
    level.region = std::move(region);
    level.live = live;
    level.reached = reached;
    level.body_of = body_of;
    level.statements.Open(std::move(source), options_.read_block_size);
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
      file.declares.clear();
      file.declare_count = 0;
      file.framed.clear();
      file.module_blocks.clear();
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
    if (level.open_module == kNoModule || !level.reached) return {true};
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

  // Sets the innermost construct's branch state, keeping the counts.
  static void SetState(Level& level, Branch state) {
    OpenConstruct& construct = level.constructs.back();
    if (construct.state == Branch::kSuppressed) --level.suppressing;
    if (construct.state == Branch::kFramed) level.frames.pop_back();
    construct.state = state;
    if (state == Branch::kSuppressed) ++level.suppressing;
    if (state == Branch::kFramed) level.frames.push_back({construct.id, construct.branch});
  }

  void Handle(Level& level, const Statement& statement) {
    const std::string_view text = statement.text;
    const std::string_view word = FirstWord(text);
    if (word.size() < 5) return;  // the shortest keyword: Macro
    const char first = static_cast<char>(word[0] | 0x20);
    // Most statements here are procedure headers: none of the other
    // keywords begins with their letter.
    if (first == 'p' || first == 'r') {
      if (Dropped(level)) return;
      if (const std::size_t module = BlockModule(level); module != kNoModule) {
        AddModuleProcedure(level, module, text);
      } else if (!Suppressed(level)) {
        AddProcedure(level, text);
      }
      return;
    }
    if (first == 'd' && level.declaring != kNoModule && !Dropped(level) && level.macro_depth == 0 &&
        IsDeclareKeyword(word)) {
      AddDeclared(level.declaring, text);
      return;
    }
    if (first == 'c') {
      if (const Directive directive = DirectiveOf(word); directive != Directive::kNone) {
        HandleCompiler(level, statement, word, directive);
        return;
      }
    }
    if (Dropped(level)) return;
    if (EqualsAnyCase(word, "INCLUDEFILE") || EqualsAnyCase(word, "XINCLUDEFILE")) {
      Include(level, statement, AfterKeyword(text, word), word.size() == 12);
    } else if (EqualsAnyCase(word, "INCLUDEPATH")) {
      SetIncludePath(level, statement, AfterKeyword(text, word));
    } else if (EqualsAnyCase(word, "MODULE")) {
      if (level.module_depth++ == 0 && level.macro_depth == 0) {
        level.open_module = ModuleNamed(AfterKeyword(text, word));
        // Its list is headed by the name as the Module statement writes it.
        if (level.open_module != kNoModule)
          result_.modules[level.open_module].name = FirstWord(AfterKeyword(text, word));
      }
    } else if (EqualsAnyCase(word, "ENDMODULE")) {
      if (level.module_depth > 0 && --level.module_depth == 0) level.open_module = kNoModule;
    } else if (EqualsAnyCase(word, "DECLAREMODULE")) {
      if (level.macro_depth == 0) level.declaring = ModuleNamed(AfterKeyword(text, word));
    } else if (EqualsAnyCase(word, "ENDDECLAREMODULE")) {
      level.declaring = kNoModule;
    } else if (EqualsAnyCase(word, "MACRO")) {
      ++level.macro_depth;
    } else if (EqualsAnyCase(word, "ENDMACRO")) {
      if (level.macro_depth > 0) --level.macro_depth;
    }
  }

  void AddProcedure(Level& level, std::string_view text) {
    WalkedFile& file = result_.files[level.file];
    const std::size_t mark = file.declares.size();
    if (mark > 0) file.declares.append("\r\n");
    if (!AppendDeclareLine(text, &file.declares)) {
      file.declares.resize(mark);
      return;
    }
    if (!level.frames.empty()) file.framed.push_back({file.declare_count, level.frames});
    ++file.declare_count;
  }

  void AddModuleProcedure(const Level& level, std::size_t module, std::string_view text) {
    std::vector<ModuleBlockDeclares>& blocks = result_.files[level.file].module_blocks;
    auto block = std::find_if(blocks.begin(), blocks.end(),
                              [&](const ModuleBlockDeclares& b) { return b.module == module; });
    if (block == blocks.end()) block = blocks.insert(block, {module, {}, 0, {}});
    const std::size_t mark = block->declares.size();
    if (mark > 0) block->declares.append("\r\n");
    if (!AppendDeclareLine(text, &block->declares)) {
      block->declares.resize(mark);
      return;
    }
    if (!level.frames.empty()) block->framed.push_back({block->declare_count, level.frames});
    ++block->declare_count;
  }

  // A Declare statement of a DeclareModule block: the procedure it names
  // needs no Declare line in the module's body.
  void AddDeclared(std::size_t module, std::string_view text) {
    const std::string_view name = DeclaredName(text);
    if (!name.empty()) result_.modules[module].declared.push_back(NameKey(name));
  }

  void HandleCompiler(Level& level, const Statement& statement, std::string_view word,
                      Directive directive) {
    const bool opens = directive == Directive::kIf || directive == Directive::kSelect;
    const bool closes = directive == Directive::kEndIf || directive == Directive::kEndSelect;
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
    const std::string_view rest = AfterKeyword(statement.text, word);
    if (opens) {
      Open(level, statement, directive == Directive::kSelect, rest);
    } else if (level.constructs.empty()) {
      // a stray directive: the compiler would reject the file
    } else if (closes) {
      Close(level);
    } else {
      EndBranch(level);
      const bool otherwise = directive == Directive::kElse || directive == Directive::kDefault;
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
      event.frames = level.frames;  // the innermost is not framed
      event.path.kind = PathState::kUnknown;
      Record(level, std::move(event));
    }
    level.constructs.back().path_changes = path_changes_;
  }

  void Close(Level& level) {
    EndBranch(level);
    SetState(level, Branch::kDropped);
    level.constructs.pop_back();
  }

  void WarnStatement(RunWarning::Kind kind, Level& level, const Statement& statement,
                     std::size_t module = kNoModule) {
    Warn(kind, level.file, statement.line != 0 ? statement.line : level.statements.LineNumber(),
         statement.text);
    result_.warnings.back().module = module;
  }
  void WarnCondition(Level& level, const Statement& statement, std::size_t module) {
    WarnStatement(RunWarning::Kind::kConditionNotEvaluated, level, statement, module);
  }

  void Open(Level& level, const Statement& statement, bool select, std::string_view condition) {
    const Quiet quiet = QuietHere(level, false);
    OpenConstruct construct;
    construct.select = select;
    construct.path_changes = path_changes_;
    Condition classified = ClassifyCondition(condition, level.file == 0);
    if (select && classified.kind == ConditionKind::kDecided)
      classified.kind = ConditionKind::kUnknown;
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
        // Before its first CompilerCase a CompilerSelect holds nothing.
        state = select ? Branch::kDropped : Branch::kFramed;
        break;
      }
      case ConditionKind::kDecided:
        construct.taken = classified.holds;
        state = classified.holds ? Branch::kKept : Branch::kDropped;
        break;
      case ConditionKind::kUnknown:
        construct.unknown_seen = true;
        state = Branch::kSuppressed;
        if (!quiet.quiet) WarnCondition(level, statement, quiet.module);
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
    const bool in_main = level.file == 0;
    const auto unknown = [&] {
      construct.unknown_seen = true;
      SetState(level, Branch::kSuppressed);
      if (!quiet.quiet) WarnCondition(level, statement, quiet.module);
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
        } else if (const Condition c = ClassifyCondition(condition, in_main, construct.select);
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
        } else if (const Condition c = ClassifyCondition(condition, in_main);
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
            ClassifyCondition(condition, in_main, construct.select).kind == ConditionKind::kUnknown)
          WarnCondition(level, statement, quiet.module);
        break;
    }
  }

  void Include(Level& level, const Statement& statement, std::string_view expression, bool once);
  void TakeMarker(Level& level, const Statement& statement, FileEvent* event);
  void SetIncludePath(Level& level, const Statement& statement, std::string_view expression);
  // Keeps the event with the file being read and does it.
  void Record(Level& level, FileEvent event) {
    std::vector<FileEvent>& events = result_.files[level.file].events;
    events.push_back(std::move(event));
    Apply(level, events.size() - 1);
  }
  void Apply(Level& level, std::size_t index);
  void Reach(Level& level, const FileEvent& event, const std::string& path, Region region);

  FileSystem& files_;
  const CompilerReadingOptions& options_;
  const bool changed_is_unreadable_;
  WalkResult result_;
  Regions regions_;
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
  const std::string directory = DirectoryPart(result_.files[level.file].path);
  FileEvent event;
  if (!EvaluateName(expression, {directory, options_.pb_home}, &event.name)) {
    WarnStatement(RunWarning::Kind::kIncludeNotEvaluated, level, statement);
    return;
  }
  event.frames = level.frames;
  event.suppressed = Suppressed(level);
  event.hidden = level.macro_depth > 0 || level.suppressing > 0;
  if (level.module_depth > 0) event.module = level.open_module;
  event.once = once;
  event.declare_marker = statement.comment.find("%DECLAREFILE") != std::string_view::npos;
  if (event.declare_marker) TakeMarker(level, statement, &event);
  event.ignore_marker = statement.comment.find("%IGNOREFILE") != std::string_view::npos;
  if (!IsAbsolutePath(event.name)) {  // for a warning where the IncludePath is unknown
    event.line = statement.line != 0 ? statement.line : level.statements.LineNumber();
    event.statement = statement.text;
  }
  Record(level, std::move(event));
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
  const std::string directory = DirectoryPart(result_.files[level.file].path);
  FileEvent event;
  event.kind = FileEvent::kIncludePath;
  event.frames = level.frames;
  std::string name;
  if (!EvaluateName(expression, {directory, options_.pb_home}, &name)) {
    event.path.kind = PathState::kUnknown;
    WarnStatement(RunWarning::Kind::kIncludeNotEvaluated, level, statement);
  } else if (!name.empty()) {
    event.path = {PathState::kSet,
                  WithFinalSeparator(IsAbsolutePath(name) ? name : directory + name)};
  }
  Record(level, std::move(event));
}

void Walker::Apply(Level& level, std::size_t index) {
  // The event is copied: the walk may list files, and move the one it lies in.
  const FileEvent event = result_.files[level.file].events[index];
  Region here = regions_.And(level.region, Regions::Of(event.frames));
  if (here.empty()) return;
  if (event.kind == FileEvent::kIncludePath) {
    ++path_changes_;
    // Kept in the order set, so that the files each gives are listed so.
    std::vector<PathInForce> paths;
    bool merged = false;
    for (PathInForce& in_force : paths_) {
      Region rest = regions_.Minus(in_force.region, here);
      if (in_force.state == event.path) {
        regions_.Add(&rest, here);
        merged = true;
      }
      if (!rest.empty()) paths.push_back({std::move(rest), std::move(in_force.state)});
    }
    if (!merged) paths.push_back({std::move(here), event.path});
    paths_ = std::move(paths);
    return;
  }
  if (IsAbsolutePath(event.name)) {
    Reach(level, event, event.name, std::move(here));
    return;
  }
  const std::string directory = DirectoryPart(result_.files[level.file].path);
  // Each IncludePath in force where the statement is compiled gives a file.
  const std::vector<PathInForce> paths = paths_;
  for (const PathInForce& in_force : paths) {
    Region region = regions_.And(here, in_force.region);
    if (region.empty()) continue;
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
          std::move(region));
  }
}

void Walker::Reach(Level& level, const FileEvent& event, const std::string& path, Region region) {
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
  const bool live = level.live && !event.suppressed;
  const bool reached = level.reached && !event.hidden;
  const std::size_t body_of = !reached                    ? kNoModule
                              : event.module != kNoModule ? event.module
                                                          : level.body_of;
  // XIncludeFile compiles a file where it was not compiled yet; IncludeFile
  // compiles it again, but for the list only where it gives Declare lines
  // anew counts.
  const WalkedFile& walked = result_.files[file];
  Region fresh = regions_.Minus(region, event.once || !live ? walked.compiled : walked.live);
  if (fresh.empty()) return;
  Visit(file, std::move(fresh), live, reached, body_of);
}

}  // namespace

WalkResult Walk(FileSystem& files, const std::string& main_file,
                const CompilerReadingOptions& options, bool changed_is_unreadable) {
  return Walker(files, options, changed_is_unreadable).Run(main_file);
}

}  // namespace quorvane::compiler_reading
