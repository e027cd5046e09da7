#include "core/compiler_reading/walk.h"

#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>

#include "core/compiler_reading/conditions.h"
#include "core/compiler_reading/include_name.h"
#include "core/compiler_reading/paths.h"
#include "core/compiler_reading/procedures.h"
#include "core/compiler_reading/statement_stream.h"
#include "core/compiler_reading/statements.h"
#include "core/text.h"

namespace quorvane::compiler_reading {
namespace {

constexpr std::size_t kNoConstruct = static_cast<std::size_t>(-1);

// The IncludePath in force. Every CompilerIf keeps the one in force where
// it began: its directory is kept once, in the walker's list, and named by
// its place there.
struct IncludePath {
  enum State { kNone, kSet, kUnknown } state = kNone;
  std::size_t directory = 0;  // kSet: in include_directories_, ending with a separator
};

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
  bool taken = false;         // decided: an earlier branch is compiled
  bool unknown_seen = false;  // an unknown condition at or before this branch
  IncludePath include_path;   // in force where it began
};

// One file being read, and where the walk stands in its blocks.
struct Level {
  std::size_t file = 0;
  StatementStream statements;
  std::vector<OpenConstruct> constructs;
  std::size_t dropped_depth = 0;  // constructs opened inside a dropped branch
  int module_depth = 0, macro_depth = 0;
  // Whether a construct's branch suppresses what stands here: asked for
  // every statement, found again only after a directive (-1: not known).
  mutable int constructs_suppress = -1;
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
      : files_(files), options_(options), changed_is_unreadable_(changed_is_unreadable) {}

  WalkResult Run(const std::string& main_file) {
    List(main_file);
    Enter(0);
    while (!levels_.empty()) {
      Level& level = levels_.back();
      Statement statement;
      const Interest interest = Dropped(level)      ? Interest::kDirectivesOnly
                                : Suppressed(level) ? Interest::kAllButProcedures
                                                    : Interest::kEverything;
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

  // Opens a listed file and makes it the one being read; false when it
  // cannot be opened.
  bool Enter(std::size_t file) {
    // The files an include chain passes through stay open up to a depth;
    // beyond it each waits with its rest in memory.
    if (levels_.size() >= kMostOpenFiles) levels_.back().statements.Detach();
    std::unique_ptr<ByteSource> source = files_.OpenForReading(result_.files[file].path);
    if (!source) {
      result_.files[file].unreadable = true;
      Warn(RunWarning::Kind::kUnreadableFile, file, 0, {});
      return false;
    }
    // Declare lines take a few bytes in a hundred of source: for a big file,
    // room for about that many at once, so that its list seldom grows by
    // copying into fresh memory. (A small one's list grows a few times only.)
    constexpr std::int64_t kBigFile = 1 << 20;
    if (const std::int64_t size = source->Size(); size >= kBigFile)
      result_.files[file].declares.reserve(static_cast<std::size_t>(size / 32));
    Level& level = levels_.emplace_back();
    level.file = file;
    level.statements.Open(std::move(source), options_.read_block_size);
    return true;
  }

  void Leave() {
    Level& level = levels_.back();
    WalkedFile& file = result_.files[level.file];
    file.begins_with_bom = level.statements.reader().begins_with_bom();
    const bool changed = level.statements.reader().changed();
    if (changed) result_.changed = true;
    if (level.statements.reader().failed() || (changed && changed_is_unreadable_)) {
      file.unreadable = true;
      file.declares.clear();
      file.framed.clear();
      Warn(RunWarning::Kind::kUnreadableFile, level.file, 0, {});
    }
    // A construct left open at the end of its file ends there.
    if (!level.constructs.empty()) include_path_ = level.constructs.front().include_path;
    levels_.pop_back();
  }

  bool Dropped(const Level& level) const {
    return level.dropped_depth > 0 ||
           (!level.constructs.empty() && level.constructs.back().state == Branch::kDropped);
  }

  // Whether what stands here gives no Declare line, in this file and in the
  // files it includes from here.
  static bool Suppressed(const Level& level) {
    if (level.module_depth > 0 || level.macro_depth > 0) return true;
    if (level.constructs_suppress < 0) {
      level.constructs_suppress = 0;
      for (const OpenConstruct& construct : level.constructs)
        if (construct.state == Branch::kSuppressed) level.constructs_suppress = 1;
    }
    return level.constructs_suppress != 0;
  }

  static FramePath FramesOf(const Level& level) {
    FramePath frames;
    for (const OpenConstruct& construct : level.constructs)
      if (construct.state == Branch::kFramed) frames.push_back({construct.id, construct.branch});
    return frames;
  }

  void Handle(Level& level, const Statement& statement) {
    const std::string_view text = statement.text;
    const std::string_view word = FirstWord(text);
    if (word.size() < 5) return;  // the shortest keyword: Macro
    const char first = static_cast<char>(word[0] | 0x20);
    // Most statements here are procedure headers: none of the other
    // keywords begins with their letter.
    if (first == 'p' || first == 'r') {
      if (!Dropped(level) && !Suppressed(level)) AddProcedure(level, text);
      return;
    }
    if (first == 'c') {
      if (const Directive directive = DirectiveOf(word); directive != Directive::kNone) {
        HandleCompiler(level, statement, word, directive);
        level.constructs_suppress = -1;
        return;
      }
    }
    if (Dropped(level)) return;
    if (EqualsAnyCase(word, "INCLUDEFILE") || EqualsAnyCase(word, "XINCLUDEFILE")) {
      Include(level, statement, AfterKeyword(text, word));
    } else if (EqualsAnyCase(word, "INCLUDEPATH")) {
      SetIncludePath(level, statement, AfterKeyword(text, word));
    } else if (EqualsAnyCase(word, "MODULE")) {
      ++level.module_depth;
    } else if (EqualsAnyCase(word, "ENDMODULE")) {
      if (level.module_depth > 0) --level.module_depth;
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
    if (FramePath frames = FramesOf(level); !frames.empty())
      file.framed.push_back({file.declare_count, std::move(frames)});
    ++file.declare_count;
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
      include_path_ = level.constructs.back().include_path;
      level.constructs.pop_back();
    } else {
      include_path_ =
          level.constructs.back().include_path;  // an IncludePath holds to its branch's end
      const bool otherwise = directive == Directive::kElse || directive == Directive::kDefault;
      NextBranch(level, statement, otherwise, rest);
    }
  }

  void WarnStatement(RunWarning::Kind kind, Level& level, const Statement& statement) {
    Warn(kind, level.file, statement.line != 0 ? statement.line : level.statements.LineNumber(),
         statement.text);
  }
  void WarnCondition(Level& level, const Statement& statement) {
    WarnStatement(RunWarning::Kind::kConditionNotEvaluated, level, statement);
  }

  void Open(Level& level, const Statement& statement, bool select, std::string_view condition) {
    const bool quiet = Suppressed(level);  // no Declare line depends on it
    OpenConstruct construct;
    construct.select = select;
    construct.include_path = include_path_;
    Condition classified = ClassifyCondition(condition, level.file == 0);
    if (select && classified.kind == ConditionKind::kDecided)
      classified.kind = ConditionKind::kUnknown;
    construct.mode = classified.kind;
    switch (classified.kind) {
      case ConditionKind::kPlatform: {
        construct.id = result_.constructs.size();
        Construct& record = result_.constructs.emplace_back();
        record.select = select;
        AddStatement(&record, &result_.construct_statements,
                     select ? "CompilerSelect " : "CompilerIf ", condition);
        // Before its first CompilerCase a CompilerSelect holds nothing.
        construct.state = select ? Branch::kDropped : Branch::kFramed;
        break;
      }
      case ConditionKind::kDecided:
        construct.taken = classified.holds;
        construct.state = classified.holds ? Branch::kKept : Branch::kDropped;
        break;
      case ConditionKind::kUnknown:
        construct.unknown_seen = true;
        construct.state = Branch::kSuppressed;
        if (!quiet) WarnCondition(level, statement);
        break;
    }
    if (select) construct.branch = static_cast<std::size_t>(-1);  // the first case is branch 0
    level.constructs.push_back(std::move(construct));
  }

  void NextBranch(Level& level, const Statement& statement, bool otherwise,
                  std::string_view condition) {
    OpenConstruct& construct = level.constructs.back();
    ++construct.branch;
    const bool quiet = SuppressedOutside(level);
    const bool in_main = level.file == 0;
    auto unknown = [&] {
      construct.unknown_seen = true;
      construct.state = Branch::kSuppressed;
      if (!quiet) WarnCondition(level, statement);
    };
    switch (construct.mode) {
      case ConditionKind::kPlatform: {
        Construct& record = result_.constructs[construct.id];
        if (construct.unknown_seen) {
          construct.state = Branch::kSuppressed;
        } else if (otherwise) {
          AddStatement(&record, &result_.construct_statements,
                       construct.select ? "CompilerDefault" : "CompilerElse");
          record.complete = true;
          construct.state = Branch::kFramed;
        } else if (ClassifyCondition(condition, in_main).kind == ConditionKind::kPlatform) {
          AddStatement(&record, &result_.construct_statements,
                       construct.select ? "CompilerCase " : "CompilerElseIf ", condition);
          construct.state = Branch::kFramed;
        } else {
          unknown();
        }
        break;
      }
      case ConditionKind::kDecided: {
        if (construct.taken) {
          construct.state = Branch::kDropped;
        } else if (construct.unknown_seen) {
          construct.state = Branch::kSuppressed;
        } else if (otherwise) {
          construct.taken = true;
          construct.state = Branch::kKept;
        } else if (const Condition c = ClassifyCondition(condition, in_main);
                   c.kind == ConditionKind::kDecided) {
          construct.taken = c.holds;
          construct.state = c.holds ? Branch::kKept : Branch::kDropped;
        } else {
          unknown();
        }
        break;
      }
      case ConditionKind::kUnknown:
        construct.state = Branch::kSuppressed;
        if (!otherwise && !quiet &&
            ClassifyCondition(condition, in_main).kind == ConditionKind::kUnknown)
          WarnCondition(level, statement);
        break;
    }
  }

  static bool SuppressedOutside(const Level& level) {
    if (level.module_depth > 0 || level.macro_depth > 0) return true;
    for (std::size_t i = 0; i + 1 < level.constructs.size(); ++i)
      if (level.constructs[i].state == Branch::kSuppressed) return true;
    return false;
  }

  void Include(Level& level, const Statement& statement, std::string_view expression);
  void SetIncludePath(Level& level, const Statement& statement, std::string_view expression);

  FileSystem& files_;
  const CompilerReadingOptions& options_;
  const bool changed_is_unreadable_;
  WalkResult result_;
  std::unordered_map<std::string, std::size_t> keys_;
  std::deque<Level> levels_;
  IncludePath include_path_;
  std::vector<std::string> include_directories_;
};

void Walker::Include(Level& level, const Statement& statement, std::string_view expression) {
  const std::string& holder = result_.files[level.file].path;
  const std::string directory = DirectoryPart(holder);
  std::string name;
  if (!EvaluateName(expression, {directory, options_.pb_home}, &name)) {
    WarnStatement(RunWarning::Kind::kIncludeNotEvaluated, level, statement);
    return;
  }
  std::string path;
  if (IsAbsolutePath(name)) {
    path = name;
  } else if (include_path_.state == IncludePath::kUnknown) {
    WarnStatement(RunWarning::Kind::kIncludeNotEvaluated, level, statement);
    return;
  } else {
    path = (include_path_.state == IncludePath::kSet ? include_directories_[include_path_.directory]
                                                     : directory) +
           name;
  }
  const Reach reach{level.file, FramesOf(level), Suppressed(level)};
  const auto known = keys_.find(FileKey(path, options_.case_blind));
  if (known != keys_.end()) {  // listed once, where first met; a marker here changes nothing
    WalkedFile& file = result_.files[known->second];
    result_.reach_order.emplace_back(known->second, file.reaches.size());
    file.reaches.push_back(reach);
    return;
  }
  if (statement.comment.find("%DECLAREFILE") != std::string_view::npos) {
    result_.declare_file = path;
    return;
  }
  if (statement.comment.find("%IGNOREFILE") != std::string_view::npos) return;
  const std::size_t file = List(path);
  result_.reach_order.emplace_back(file, 0);
  result_.files[file].reaches.push_back(reach);
  Enter(file);
}

void Walker::SetIncludePath(Level& level, const Statement& statement, std::string_view expression) {
  const std::string directory = DirectoryPart(result_.files[level.file].path);
  std::string name;
  if (!EvaluateName(expression, {directory, options_.pb_home}, &name)) {
    include_path_ = {IncludePath::kUnknown, {}};
    WarnStatement(RunWarning::Kind::kIncludeNotEvaluated, level, statement);
  } else if (name.empty()) {
    include_path_ = {};
  } else {
    include_directories_.push_back(
        WithFinalSeparator(IsAbsolutePath(name) ? name : directory + name));
    include_path_ = {IncludePath::kSet, include_directories_.size() - 1};
  }
}

}  // namespace

WalkResult Walk(FileSystem& files, const std::string& main_file,
                const CompilerReadingOptions& options, bool changed_is_unreadable) {
  return Walker(files, options, changed_is_unreadable).Run(main_file);
}

}  // namespace quorvane::compiler_reading
