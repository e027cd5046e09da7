/*
 * Reads a main file and its includes in a plain second way and gives the Declare lines that follow
 * from their procedures. Text is cut into statements, the conditions of compiler branches are
 * sorted by what can be decided, and includes are walked recursively at the place where they
 * stand. Reader records files, procedures and branches first and turns them into text after the
 * walk, since a later include can change what an earlier file needs. PlatformReader evaluates the
 * conditions for one platform and collects directly. Both carry the include path from file to
 * file, so statements must be handled in source order, and an object of either serves one run.
 */
#include "tests/compiler_reading_reference.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "tests/support/reference_rules.h"

namespace quorvane::testing {
namespace {

// Source text can hold bytes above 127. The cast to unsigned char keeps them in the range toupper
// accepts where char is signed.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Strips blanks and tabs only, so any other control character stays part of the statement.
std::string Trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return s.substr(a, b - a);
}

bool WordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The leading run of word characters, empty if the text starts with anything else. Callers
// therefore trim first: a leading blank would hide the keyword.
std::string Word(const std::string& s) {
  std::size_t n = 0;
  while (n < s.size() && WordChar(s[n])) ++n;
  return s.substr(0, n);
}

// The bytes are read unchanged, line ends and byte order mark included. nullopt means the file
// could not be opened or read.
std::optional<std::string> ReadWhole(std::string path) {
#if !defined(_WIN32)
  std::replace(path.begin(), path.end(), '\\', '/');  // as the tool's POSIX file layer reads names
#endif
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  // For an empty file this sets the fail bit of out, not of in, so the result is an empty string
  // and not nullopt.
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

// A line cut into its statements' code and its comment.
struct Cut {
  // Holds one entry or more, untrimmed, with string literals still in their quotes.
  std::vector<std::string> parts;
  std::string comment;
};

// Cuts at ':' and stops at ';', but not inside literals. The line a = 1 : b = ":" ; note gives the
// parts "a = 1 " and " b = ":" " and the comment "; note".
Cut CutLine(const std::string& line) {
  Cut cut;
  std::string part;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    // Tested ahead of the plain quote because a backslash escapes here: in ~"a\"b" the middle
    // quote does not end the string, while in a plain string a backslash means nothing.
    if (c == '~' && i + 1 < line.size() && line[i + 1] == '"') {
      part += "~\"";
      for (i += 2; i < line.size(); ++i) {
        part += line[i];
        if (line[i] == '\\' && i + 1 < line.size()) {
          part += line[++i];
        } else if (line[i] == '"') {
          break;
        }
      }
    } else if (c == '"' || c == '\'') {
      part += c;
      // A literal left open runs to the end of the line, so a ';' or ':' behind its opening quote
      // cuts nothing.
      for (++i; i < line.size(); ++i) {
        part += line[i];
        if (line[i] == c) break;
      }
    } else if (c == ';') {
      cut.comment = line.substr(i);
      break;
    } else if (c == ':' && i + 1 < line.size() && line[i + 1] == ':') {
      // The double colon joins a module and its member, as in A::B. Both characters are taken at
      // once so that neither is seen as a separator.
      part += "::";
      ++i;
    } else if (c == ':') {
      cut.parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  // Pushed even if empty. A blank line thus has one part, which ForEachStatement needs to finish a
  // statement carried over from the line before.
  cut.parts.push_back(part);
  return cut;
}

// Whether the statement goes on in the next line: the code ends in a comma, plus, bar, or one of
// the words And, Or, XOr.
bool Continues(const std::string& code) {
  std::string t = Trim(code);
  if (t.empty()) return false;
  if (t.back() == ',' || t.back() == '+' || t.back() == '|') return true;
  for (std::string w : {"AND", "OR", "XOR"}) {
    if (t.size() < w.size() || Upper(t.substr(t.size() - w.size())) != w) continue;
    // The operator stands alone on its line, so there is no character before it to look at.
    if (t.size() == w.size()) return true;
    // The word must stand by itself: "color" ends in OR behind an 'l' and does not continue, nor
    // does a constant #Or or a field \or. "a XOr" fails for OR because of the 'X' and is then
    // found as XOR.
    char before = t[t.size() - w.size() - 1];
    if (!WordChar(before) && before != '#' && before != '$' && before != '\\' && before != '.')
      return true;
  }
  return false;
}

// A leading slash or backslash, or a letter and a colon, on every system the test runs on.
bool Absolute(const std::string& p) {
  return (!p.empty() && (p[0] == '/' || p[0] == '\\')) ||
         (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0])));
}

// Keeps the trailing separator, so a name can be appended directly: "src/a.pb" gives "src/", and a
// bare "a.pb" gives the empty string.
std::string Dir(const std::string& p) {
  std::size_t slash = p.find_last_of("/\\");
  return slash == std::string::npos ? "" : p.substr(0, slash + 1);
}

// Makes spellings of one path comparable by text alone, without asking the disk: "a/./b\../c.pb"
// becomes "a/c.pb". Letter case is kept, so names that differ in case are different files here.
std::string Key(const std::string& p) {
  std::vector<std::string> parts;
  std::string part;
  bool rooted = !p.empty() && (p[0] == '/' || p[0] == '\\');
  // Runs one step past the end so that the last part is handled like those followed by a
  // separator.
  for (std::size_t i = 0; i <= p.size(); ++i) {
    if (i == p.size() || p[i] == '/' || p[i] == '\\') {
      if (part == "..") {
        // A ".." removes the part before it. With nothing left to remove, a relative path keeps it
        // and a rooted one drops it, as there is nothing above the root.
        if (!parts.empty() && parts.back() != "..") {
          parts.pop_back();
        } else if (!rooted) {
          parts.push_back(part);
        }
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      part.clear();
    } else {
      part += p[i];
    }
  }
  std::string key = rooted ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) key += (i ? "/" : "") + parts[i];
  return key;
}

// The include name: literals and the two path constants joined by '+',
// grouped by parentheses as may be (joining does not care how).
std::optional<std::string> Name(const std::string& expression, const std::string& file_dir,
                                const std::string& home) {
  // With file_dir "src/", #PB_Compiler_FilePath + "x.pbi" gives "src/x.pbi". Anything not fully
  // understood gives nullopt, so the caller treats the name as unknown instead of using a part of
  // it.
  std::string name;
  std::size_t i = 0;
  const std::string& e = expression;
  auto blanks = [&] {
    while (i < e.size() && (e[i] == ' ' || e[i] == '\t')) ++i;
  };
  int depth = 0;
  // One round reads opening parentheses, one operand and closing parentheses, then needs either
  // the end or a '+'.
  for (;;) {
    blanks();
    while (i < e.size() && e[i] == '(') {
      ++depth, ++i;
      blanks();
    }
    // Reached with an empty expression and also behind a trailing '+', where an operand is
    // missing.
    if (i >= e.size()) return std::nullopt;
    if (e[i] == '"') {
      std::size_t close = e.find('"', i + 1);
      if (close == std::string::npos) return std::nullopt;
      name += e.substr(i + 1, close - i - 1);
      i = close + 1;
    } else if (e.compare(i, 2, "~\"") == 0) {
      bool closed = false;
      for (i += 2; i < e.size(); ++i) {
        if (e[i] == '"') {
          closed = true;
          ++i;
          break;
        }
        if (e[i] == '\\' && i + 1 < e.size()) {
          char x = e[++i];
          std::map<char, char> esc{{'n', '\n'}, {'t', '\t'}, {'r', '\r'}, {'a', '\a'},
                                   {'b', '\b'}, {'f', '\f'}, {'v', '\v'}};
          // A character without an entry stands for itself, which covers the escaped quote and the
          // escaped backslash.
          name += esc.count(x) ? esc[x] : x;
        } else {
          name += e[i];
        }
      }
      if (!closed) return std::nullopt;
    } else if (e[i] == '#') {
      std::string w = Word(e.substr(i + 1));
      i += 1 + w.size();
      // With a '$' behind it this is another constant, a string one, whose value is not known
      // here.
      if (i < e.size() && e[i] == '$') return std::nullopt;
      if (Upper(w) == "PB_COMPILER_FILEPATH") {
        name += file_dir;
      } else if (Upper(w) == "PB_COMPILER_HOME" && !home.empty()) {
        name += home;
      } else {
        return std::nullopt;
      }
    } else {
      return std::nullopt;
    }
    blanks();
    while (i < e.size() && e[i] == ')') {
      // A closing parenthesis without an opening one spoils the whole name. The opposite case,
      // depth still above 0, is caught at the end of the expression.
      if (--depth < 0) return std::nullopt;
      ++i;
      blanks();
    }
    if (i == e.size()) return depth == 0 ? std::optional<std::string>(name) : std::nullopt;
    if (e[i] != '+') return std::nullopt;
    ++i;
  }
}

// 'p' platform, 'y'/'n' decided true/false, 'u' unknown. For 'p', *text is
// the condition to write: #PB_Compiler_IsMainFile / _IsIncludeFile replaced
// by #True / #False. list: a CompilerCase's values, separated by commas.
char Kind(const std::string& condition, bool main_file, bool allow_decided, bool list = false,
          std::string* text = nullptr) {
  // Constants whose value depends on the compile. A condition made of these is not evaluated but
  // written out again for the compiler to decide.
  static const std::set<std::string> platform = {"PB_COMPILER_OS",
                                                 "PB_COMPILER_PROCESSOR",
                                                 "PB_COMPILER_BACKEND",
                                                 "PB_COMPILER_EXECUTABLEFORMAT",
                                                 "PB_COMPILER_VERSION",
                                                 "PB_COMPILER_DEBUGGER",
                                                 "PB_COMPILER_THREAD",
                                                 "PB_COMPILER_UNICODE",
                                                 "PB_COMPILER_32BIT",
                                                 "PB_COMPILER_64BIT",
                                                 "PB_COMPILER_LINENUMBERING",
                                                 "PB_COMPILER_INLINEASSEMBLY",
                                                 "PB_COMPILER_OPTIMIZER",
                                                 "PB_COMPILER_DPIAWARE",
                                                 "PB_COMPILER_EXECUTABLE",
                                                 "PB_COMPILER_CONSOLE",
                                                 "PB_COMPILER_DLL"};
  // Tokens as text; "?" stands for a value only the platform knows.
  std::vector<std::string> tokens;
  // Follows the condition character by character, blanks and letter case included, and differs
  // from it only where a main-file or include-file constant is replaced.
  std::string written;
  // Only a condition that names one of those two constants can end as 'y' or 'n'. "1 = 1" stays
  // 'p' although its value is known.
  bool has_decided = false;
  const std::string& c = condition;
  for (std::size_t i = 0; i < c.size();) {
    char ch = c[i];
    if (ch == ' ' || ch == '\t') {
      written += ch;
      ++i;
    } else if (ch == '#') {
      std::string w = Upper(Word(c.substr(i + 1)));
      const std::string as_written = c.substr(i, 1 + w.size());
      i += 1 + w.size();
      if (i < c.size() && c[i] == '$') return 'u';
      if (w == "PB_COMPILER_ISMAINFILE" || w == "PB_COMPILER_ISINCLUDEFILE") {
        has_decided = true;
        // One comparison serves both names. In an included file main_file is false: IsMainFile
        // gives true == false, so 0, and IsIncludeFile gives false == false, so 1.
        const bool yes = (w == "PB_COMPILER_ISMAINFILE") == main_file;
        tokens.push_back(yes ? "1" : "0");
        written += yes ? "#True" : "#False";
        continue;
      }
      written += as_written;
      if (w == "TRUE" || w == "FALSE") {
        // The prefixed names need at least one character behind the prefix, hence the length
        // tests: "PB_OS_" alone has size 6 and is refused.
        tokens.push_back(w == "TRUE" ? "1" : "0");
      } else if (platform.count(w) || (w.rfind("PB_OS_", 0) == 0 && w.size() > 6) ||
                 (w.rfind("PB_PROCESSOR_", 0) == 0 && w.size() > 13) ||
                 (w.rfind("PB_BACKEND_", 0) == 0 && w.size() > 11)) {
        tokens.push_back("?");
      } else {
        return 'u';
      }
    } else if (std::isdigit(static_cast<unsigned char>(ch)) || ch == '$' || ch == '%') {
      // $FF is read as 255 and %101 as 5. The sign is not part of the word, so the word starts one
      // character later for these two.
      int base = ch == '$' ? 16 : ch == '%' ? 2 : 10;
      std::string w = Word(c.substr(std::isdigit(static_cast<unsigned char>(ch)) ? i : i + 1));
      if (w.empty()) return 'u';
      // The whole word must be digits of its base. In base 10, "1e3" passes the first test because
      // 'e' is a hex digit and fails the second, so floats and names glued to digits are unknown.
      for (char d : w)
        if (!std::isxdigit(static_cast<unsigned char>(d)) ||
            (base != 16 && !std::isdigit(static_cast<unsigned char>(d))) || (base == 2 && d > '1'))
          return 'u';
      // Fifteen digits fit a long long in every base used (in hex they are 60 bits), so stoll
      // below cannot throw for its range.
      if (w.size() > 15) return 'u';
      tokens.push_back(std::to_string(std::stoll(w, nullptr, base)));
      const std::size_t n = (std::isdigit(static_cast<unsigned char>(ch)) ? 0 : 1) + w.size();
      written += c.substr(i, n);
      i += n;
    } else if (ch == '(' || ch == ')' || ch == ',') {
      tokens.push_back(std::string(1, ch));
      written += ch;
      ++i;
    } else if (ch == '<' || ch == '>' || ch == '=') {
      // Takes "<=", ">=" and "<>" as one token. A ">>" is recognised just to be refused, and "<<"
      // becomes two "<" tokens, which cmp then fails to parse.
      std::size_t n =
          (ch != '=' && i + 1 < c.size() && (c[i + 1] == '=' || c[i + 1] == '>')) ? 2 : 1;
      if (c.substr(i, n) == ">>") return 'u';
      tokens.push_back(c.substr(i, n));
      written += c.substr(i, n);
      i += n;
    } else if (WordChar(ch)) {
      std::string w = Upper(Word(c.substr(i)));
      // Any other word, such as a call of Defined, makes the condition unknown.
      if (w != "AND" && w != "OR" && w != "XOR" && w != "NOT") return 'u';
      tokens.push_back(w);
      written += c.substr(i, w.size());
      i += w.size();
    } else {
      return 'u';
    }
  }
  if (tokens.empty()) return 'u';
  // Precedence climbing: NOT, comparisons, AND, OR/XOR; nullopt: the
  // platform's value.
  using V = std::optional<long long>;
  // The four functions below share this position. Once ok is false the values they return no
  // longer matter, because the result is 'u'.
  std::size_t at = 0;
  bool ok = true;
  std::function<V()> orx, andx, cmp, unary;
  // Not binds tighter than a comparison: "Not 1 = 0" is read as (Not 1) = 0, which is true.
  unary = [&]() -> V {
    if (at < tokens.size() && tokens[at] == "NOT") {
      ++at;
      V v = unary();
      return v ? V(!*v) : V();
    }
    if (at >= tokens.size()) return ok = false, V();
    std::string t = tokens[at++];
    if (t == "(") {
      V v = orx();
      if (at >= tokens.size() || tokens[at++] != ")") ok = false;
      return v;
    }
    if (t == "?") return V();
    if (!std::isdigit(static_cast<unsigned char>(t[0]))) return ok = false, V();
    return std::stoll(t);
  };
  // Takes one comparison at most. In "1 < 2 < 3" the second "<" is left over, and the check that
  // all tokens are used makes the condition unknown.
  cmp = [&]() -> V {
    V a = unary();
    if (at < tokens.size()) {
      std::string op = tokens[at];
      if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
        ++at;
        V b = unary();
        if (!a || !b) return V();
        return op == "="    ? *a == *b
               : op == "<>" ? *a != *b
               : op == "<"  ? *a < *b
               : op == ">"  ? *a > *b
               : op == "<=" ? *a <= *b
                            : *a >= *b;
      }
    }
    return a;
  };
  andx = [&]() -> V {
    V a = cmp();
    while (at < tokens.size() && tokens[at] == "AND") {
      ++at;
      V b = cmp();
      // Three-valued logic: a false side settles And even if the platform decides the other side.
      // In an included file "#PB_Compiler_IsMainFile And #PB_Compiler_OS = #PB_OS_Windows" is
      // therefore false.
      if ((a && !*a) || (b && !*b)) {
        a = 0;
      } else if (a && b) {
        a = 1;
      } else {
        a = V();
      }
    }
    return a;
  };
  orx = [&]() -> V {
    V a = andx();
    while (at < tokens.size() && (tokens[at] == "OR" || tokens[at] == "XOR")) {
      bool x = tokens[at++] == "XOR";
      V b = andx();
      if (a && b) {
        // XOr needs both sides known. Or is also settled by a single true side, which is the next
        // case.
        a = x ? (!*a != !*b) : (*a || *b);
      } else if (!x && ((a && *a) || (b && *b))) {
        a = 1;
      } else {
        a = V();
      }
    }
    return a;
  };
  V v = orx();
  // The further values of a CompilerCase are parsed just to check their form. A list has no truth
  // value of its own, so the result is set to unknown and the list is written out.
  while (list && ok && at < tokens.size() && tokens[at] == ",") {
    ++at;
    orx();
    v = V();
  }
  if (!ok || at != tokens.size()) return 'u';
  // The text goes out exactly as it came in, since nothing in it was replaced.
  if (!has_decided) {
    if (text) *text = condition;
    return 'p';
  }
  // A constant was replaced but the platform still has a say. In the main file,
  // "#PB_Compiler_IsMainFile And #PB_Compiler_Debugger" is written as "#True And
  // #PB_Compiler_Debugger".
  if (!v) {
    if (text) *text = written;
    return 'p';
  }
  // The caller cannot use a plain true or false here, for instance in a CompilerSelect or in a
  // later branch of a construct that is written out, so the condition counts as unknown.
  if (!allow_decided) return 'u';
  return *v ? 'y' : 'n';
}

// Calls handle(statement, line where it begins, comment of the line where
// it ends) for each statement of text in order; a statement continued over
// lines (not inside a macro's body) joined by single spaces.
void ForEachStatement(
    const std::string& text, const std::function<bool()>& in_macro,
    const std::function<void(const std::string&, std::size_t, const std::string&)>& handle) {
  // "Procedure A(x," followed by a line "  y)" arrives as the single statement "Procedure A(x, y)"
  // with the number of the first line. Empty statements are passed on too; the handlers fall
  // through them.
  const std::vector<std::string> lines = reference::SplitLines(text);
  std::string carried, last_comment;
  std::size_t carried_line = 0;
  bool carrying = false;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    Cut cut = CutLine(lines[n]);
    last_comment = cut.comment;
    for (std::size_t p = 0; p < cut.parts.size(); ++p) {
      std::string part = Trim(cut.parts[p]);
      std::size_t line = n + 1;
      // Only the first part of a line can complete a carried statement; what stands behind a ':'
      // is a new one.
      if (p == 0 && carrying) {
        if (!part.empty()) carried += (carried.empty() ? "" : " ") + part;
        part = carried;
        line = carried_line;
        carrying = false;
      }
      // Looks at this line's own part, not at the joined text, so a blank line ends a carried
      // statement. in_macro is asked at each such line end because handle may just have entered or
      // left a macro.
      if (p + 1 == cut.parts.size() && Continues(cut.parts[p]) && !in_macro()) {
        carrying = true;
        carried = part;
        carried_line = line;
        continue;
      }
      handle(part, line, cut.comment);
    }
  }
  // The text ended while a statement was still open; it is handled as far as it goes instead of
  // being lost.
  if (carrying) handle(carried, carried_line, last_comment);
}

// One branch of one platform construct: an index into constructs_ and the branch counted from 0.
// For a CompilerSelect, branch 0 is the first CompilerCase. Equal frames mean the same place in
// the source, not merely the same condition.
struct Frame {
  int construct, branch;
  bool operator==(const Frame&) const = default;
};
struct Construct {
  bool select;
  // The lines that begin the construct and its branches. With select set, the first is the
  // CompilerSelect itself and branch b is at b + 1, so a CompilerSelect with two cases has 3
  // statements and 2 branches.
  std::vector<std::string> statements;
  // Set when a CompilerElse or CompilerDefault was recorded: one of the branches is then taken on
  // any platform.
  bool complete = false;
  int Branches() const { return static_cast<int>(statements.size()) - (select ? 1 : 0); }
};
// One include statement that leads to a file: the file it stands in, the platform branches around
// it there, and whether it sits in a module, a macro or an undecided branch.
struct Reach {
  int parent;
  std::vector<Frame> frames;
  bool suppressed;
};
struct Proc {
  // The finished line for the list, with the procedure keyword already replaced by its Declare
  // form.
  std::string declare;
  std::vector<Frame> frames;
};
struct FileRecord {
  std::string path;
  // One entry for each include that named this file, the first included. The main file has none
  // unless something includes it.
  std::vector<Reach> reaches;
  std::vector<Proc> procs;
  bool unreadable = false;
  // Where the walk first met it: inside the body of module body_of (-1:
  // none), outside every macro and unknown branch (reached).
  int body_of = -1;
  bool reached = true;
  bool bom = false;
  std::vector<std::pair<int, Proc>> module_procs;  // in its Module blocks: (module, procedure)
  // The procedures its own Declare statements name, upper case: in its
  // Module blocks (with the module), and outside them.
  std::vector<std::pair<int, std::string>> block_declared;
  std::set<std::string> declared;
};

struct ModuleRecord {
  std::string name;
  std::string file;  // its own declare file
  // Set as soon as a marker is accepted for the module, so that a second one is warned.
  bool marked = false;
  std::set<std::string> interface;  // upper-case names its DeclareModule block declares
};

struct Open {
  bool select;
  char mode;  // p y/n(decided) u
  // Index into constructs_, given for mode 'p' alone; the other modes write no statements.
  int id = -1;
  int branch = -1;
  char state;  // F framed, K kept, D dropped, S suppressed
  // taken: an earlier branch of a decided construct held. unknown: an earlier condition could not
  // be decided, which leaves the branches behind it open as well.
  bool taken = false, unknown = false;
  int path_sets = 0;  // IncludePath statements met before its branch
  bool otherwise_seen = false;
  std::vector<std::size_t> warned;  // its conditions' warnings
};

class Reader {
 public:
  explicit Reader(std::string home) : home_(std::move(home)) {}

  ReferenceRun Run(const std::string& main) {
    // The main file must come first: index 0 is how the rest of the class recognises it.
    Add(main);
    Walk(0);
    ReferenceRun run;
    run.declare_file = declare_file_;
    run.bom = bom_;
    // Warnings about a module are dropped if no marker gave it a declare file. That is known only
    // now, because the marker may stand behind the condition.
    for (std::size_t i = 0; i < warnings_.size(); ++i)
      if (warning_modules_[i] < 0 || !modules_[warning_modules_[i]].file.empty())
        run.warnings.push_back(warnings_[i]);
    // Live files and their frames.
    std::vector<int> chosen(files_.size(), -1);
    // For each file, the reach through which the program compiles it outside modules, macros and
    // undecided branches; -1 means there is none.
    chosen[0] = 0;
    std::vector<int> order{0};
    // Repeated until nothing changes, because an include may have been recorded before its parent
    // is found live. A file is appended after the parent of its chosen reach, and the loop that
    // fills outer depends on that order.
    for (bool changed = true; changed;) {
      changed = false;
      for (auto [f, r] : reach_order_) {
        const Reach& reach = files_[f].reaches[r];
        if (chosen[f] < 0 && !reach.suppressed && chosen[reach.parent] >= 0) {
          chosen[f] = r;
          order.push_back(f);
          changed = true;
        }
      }
    }
    std::vector<std::vector<Frame>> outer(files_.size());
    for (int f : order) {
      if (f == 0) continue;
      const Reach& first = files_[f].reaches[chosen[f]];
      // The branches around the parent come first, then those around the include inside it, so
      // frames run from the outermost inwards.
      outer[f] = outer[first.parent];
      for (const Frame& fr : first.frames) {
        const Construct& c = constructs_[fr.construct];
        // A frame is left out if live includes of the file stand in all branches of a construct
        // that has a CompilerElse. With x.pbi included under both CompilerIf and CompilerElse, its
        // procedures need no condition.
        bool all = c.complete;
        for (int b = 0; all && b < c.Branches(); ++b) {
          bool found = false;
          for (const Reach& r : files_[f].reaches)
            if (!r.suppressed && chosen[r.parent] >= 0 &&
                std::find(r.frames.begin(), r.frames.end(), Frame{fr.construct, b}) !=
                    r.frames.end())
              found = true;
          all = found;
        }
        if (!all) outer[f].push_back(fr);
      }
    }
    // Every file gets a section, empty if it is unreadable or not live, so listed and sections
    // keep the same indices.
    for (std::size_t f = 0; f < files_.size(); ++f) {
      run.listed.push_back(files_[f].path);
      std::vector<std::string> lines;
      if (chosen[f] >= 0 && !files_[f].unreadable) {
        std::vector<Frame> open;
        for (const Proc& p : files_[f].procs) {
          std::vector<Frame> want = outer[f];
          want.insert(want.end(), p.frames.begin(), p.frames.end());
          Emit(&open, want, &lines);
          lines.push_back(p.declare);
        }
        // Going back to no frames closes whatever the last procedure left open.
        Emit(&open, {}, &lines);
      }
      std::string text;
      for (const std::string& l : lines) text += (text.empty() ? "" : "\r\n") + l;
      run.sections.push_back(text);
    }
    // A file met first in a module's body: the frames of that include.
    std::vector<std::vector<Frame>> context(outer);
    // The parent of a first reach was added before the file itself, so its index is smaller and
    // its context is already complete.
    for (std::size_t f = 1; f < files_.size(); ++f) {
      if (chosen[f] >= 0 || files_[f].reaches.empty()) continue;
      const Reach& first = files_[f].reaches[0];
      context[f] = context[first.parent];
      context[f].insert(context[f].end(), first.frames.begin(), first.frames.end());
    }
    for (int m = 0; m < static_cast<int>(modules_.size()); ++m) {
      const ModuleRecord& module = modules_[m];
      if (module.file.empty()) continue;
      ReferenceModule out{module.name, module.file, {}, false};
      // What the module declares by its own hand gets no line: in its
      // DeclareModule block, in its Module block, in a file its body
      // includes.
      std::set<std::string> declared = module.interface;
      for (const FileRecord& file : files_) {
        if (file.unreadable) continue;
        for (const auto& [owner, name] : file.block_declared)
          if (owner == m) declared.insert(name);
        if (file.body_of == m) declared.insert(file.declared.begin(), file.declared.end());
      }
      // Sections follow the order in which files were first met. Unlike the program's list, a file
      // that contributes no line gets no section.
      for (std::size_t f = 0; f < files_.size(); ++f) {
        const FileRecord& file = files_[f];
        if (file.unreadable || !file.reached) continue;
        std::vector<Proc> procs;
        // In a file included inside the module's body the ordinary procedures belong to the
        // module. Procedures from Module blocks come from module_procs in either case.
        if (file.body_of == m) procs = file.procs;
        for (const auto& [owner, proc] : file.module_procs)
          if (owner == m) procs.push_back(proc);
        std::vector<std::string> lines;
        std::vector<Frame> open;
        for (const Proc& p : procs) {
          if (declared.count(DeclaredName(p.declare))) continue;
          std::vector<Frame> want = context[f];
          want.insert(want.end(), p.frames.begin(), p.frames.end());
          Emit(&open, want, &lines);
          lines.push_back(p.declare);
        }
        Emit(&open, {}, &lines);
        if (lines.empty()) continue;
        std::string text;
        for (const std::string& l : lines) text += (text.empty() ? "" : "\r\n") + l;
        out.sections.emplace_back(file.path, text);
        // One contributing file with a byte order mark is enough; files without a line have no
        // influence.
        out.bom = out.bom || file.bom;
      }
      run.modules.push_back(std::move(out));
    }
    return run;
  }

 private:
  // Moves the open frames to want, writing the statements between.
  void Emit(std::vector<Frame>* open, const std::vector<Frame>& want,
            std::vector<std::string>* lines) {
    // Counts the outer frames both places share; these stay open, so neighbouring procedures under
    // one condition share one CompilerIf.
    std::size_t same = 0;
    while (same < open->size() && same < want.size() && (*open)[same] == want[same]) ++same;
    // A later branch of the same construct is reached by going on in it. An earlier branch cannot
    // be, so there the construct is closed and opened again from its start.
    bool next_branch = same < open->size() && same < want.size() &&
                       (*open)[same].construct == want[same].construct &&
                       (*open)[same].branch < want[same].branch;
    while (open->size() > same + (next_branch ? 1 : 0)) {
      lines->push_back(constructs_[open->back().construct].select ? "CompilerEndSelect"
                                                                  : "CompilerEndIf");
      open->pop_back();
    }
    auto statement = [&](const Frame& f, int b) {
      const Construct& c = constructs_[f.construct];
      return c.statements[c.select ? b + 1 : b];
    };
    if (next_branch) {
      // The branches skipped on the way are written too, though empty. Going from branch 0 to 2,
      // leaving out the statement of branch 1 would let branch 2 hold where 1 does.
      for (int b = (*open)[same].branch + 1; b <= want[same].branch; ++b)
        lines->push_back(statement(want[same], b));
      (*open)[same] = want[same];
    }
    for (std::size_t i = open->size(); i < want.size(); ++i) {
      const Construct& c = constructs_[want[i].construct];
      lines->push_back(c.statements[0]);
      // For a CompilerIf, statements[0] already is branch 0, so the count starts at 1; for a
      // CompilerSelect the cases start behind it at 0.
      for (int b = c.select ? 0 : 1; b <= want[i].branch; ++b)
        lines->push_back(statement(want[i], b));
      open->push_back(want[i]);
    }
  }

  // Does not look for an existing entry; Include does that first. Growing files_ may move its
  // records, so a reference to one must not be used after this call, and the walk passes indices
  // instead.
  int Add(const std::string& path) {
    keys_[Key(path)] = static_cast<int>(files_.size());
    files_.emplace_back().path = path;
    return static_cast<int>(files_.size()) - 1;
  }

  // The procedure a Procedure or Declare header names, upper case: the
  // keyword, then an optional return type (a dot and a word, blanks
  // anywhere between), then the name.
  static std::string DeclaredName(const std::string& header) {
    // "Declare.i Foo(x)" and "Procedure Foo(x)" both give "FOO", which is what makes a
    // hand-written Declare match its procedure.
    static const std::regex form(R"(^\w+[ \t]*(?:\.[ \t]*\w*[ \t]*)?(\w*))");
    std::smatch match;
    return std::regex_search(header, match, form) ? Upper(match[1].str()) : "";
  }

  // DeclareModule and Module blocks of one name share a record, whatever their letter case. The
  // first mention creates it, and an empty name gives -1.
  int ModuleNamed(const std::string& name) {
    if (name.empty()) return -1;
    auto [known, added] = module_keys_.emplace(Upper(name), static_cast<int>(modules_.size()));
    if (added) modules_.push_back({name, "", false, {}});
    return known->second;
  }

  // Adds to both lists together, since they are matched by index. With module -1 the warning is
  // kept in any case.
  void Warn(ReferenceWarning warning, int module = -1) {
    warnings_.push_back(std::move(warning));
    warning_modules_.push_back(module);
  }

  void Walk(int f) {
    std::optional<std::string> text = ReadWhole(files_[f].path);
    if (!text) {
      // An unreadable file keeps its place in the list and gets a warning without a line or
      // statement.
      files_[f].unreadable = true;
      Warn({0, files_[f].path, 0, ""});
      return;
    }
    // The three bytes of a UTF-8 mark are removed, or the first statement would not begin with its
    // keyword.
    if (text->rfind("\xEF\xBB\xBF", 0) == 0) {
      bom_ = files_[f].bom = true;
      text->erase(0, 3);
    }
    FileState st;
    st.file = f;
    ForEachStatement(
        *text, [&] { return st.macro > 0; },
        [&](const std::string& part, std::size_t line, const std::string& comment) {
          Handle(st, part, line, comment);
        });
    // Constructs left open end with their file.
    for (std::size_t i = st.opens.size(); i-- > 0;)
      if (st.opens[i].state == 'S' && st.opens[i].path_sets != path_sets_) {
        // A construct that was never closed may still have set the path in an undecided branch, so
        // the path is unknown for the including file as well.
        include_path_ = {2, ""};
        ++path_sets_;
      }
  }

  // State that ends with the file: a module, macro or branch left open does not reach into the
  // file that included it. The include path does, and is therefore a member of Reader.
  struct FileState {
    int file;
    std::vector<Open> opens;
    // Constructs opened inside a dropped branch are counted, not pushed. Their conditions are not
    // read, and their CompilerElse cannot be taken for that of the dropped construct.
    int dropped_nested = 0;
    int module = 0, macro = 0;
    // Indices into modules_ for the Module and the DeclareModule block the walk is in, -1 outside.
    int open_module = -1, declaring = -1;
  };

  // The innermost entry is enough to look at, because nothing is pushed onto opens while code is
  // being dropped.
  bool Dropped(const FileState& st) const {
    return st.dropped_nested > 0 || (!st.opens.empty() && st.opens.back().state == 'D');
  }
  // Code that may be compiled but gives no line in the program's own list.
  static bool Suppressed(const FileState& st, std::size_t skip_last = 0) {
    if (st.module > 0 || st.macro > 0) return true;
    for (std::size_t i = 0; i + skip_last < st.opens.size(); ++i)
      if (st.opens[i].state == 'S') return true;
    return false;
  }
  // Whether a condition here is warned: not where nothing depends on it; in
  // a module's body only for that module's own list, unless an include
  // stands in its branches (see Include). The warning is kept with the
  // construct o.
  void WarnCondition(const FileState& st, std::size_t skip_last, const std::string& path,
                     std::size_t line, const std::string& s, Open& o) {
    if (st.macro > 0) return;
    for (std::size_t i = 0; i + skip_last < st.opens.size(); ++i)
      if (st.opens[i].state == 'S') return;
    if (st.module > 0 && (st.open_module < 0 || !files_[st.file].reached)) return;
    // Stores the index the warning is about to get, so this must run before Warn.
    o.warned.push_back(warnings_.size());
    Warn({2, path, line, s}, st.module == 0 ? -1 : st.open_module);
  }

  // An include in a Module block, under a condition not decided: that
  // condition decides where a file belongs, which the program's list shows.
  void IncludeDecidedByCondition(FileState& st) {
    if (st.module == 0 || !SuppressedByBranch(st)) return;
    for (const Open& o : st.opens)
      for (std::size_t w : o.warned) warning_modules_[w] = -1;
  }

  // Only branches the platform decides become frames. A kept branch of a decided construct needs
  // no condition in the output.
  static std::vector<Frame> Frames(const FileState& st) {
    std::vector<Frame> frames;
    for (const Open& o : st.opens)
      if (o.state == 'F') frames.push_back({o.id, o.branch});
    return frames;
  }

  void Handle(FileState& st, const std::string& s, std::size_t line, const std::string& comment) {
    const std::string w = Upper(Word(s));
    const std::string rest = Trim(s.substr(Word(s).size()));
    const std::string& path = files_[st.file].path;
    const bool opens = w == "COMPILERIF" || w == "COMPILERSELECT";
    const bool closes = w == "COMPILERENDIF" || w == "COMPILERENDSELECT";
    const bool branch = w == "COMPILERELSEIF" || w == "COMPILERELSE" || w == "COMPILERCASE" ||
                        w == "COMPILERDEFAULT";
    if (opens || closes || branch) {
      // Branch statements have to be followed even in dropped code to find its end. With no nested
      // construct open, they fall through and act on the dropped construct itself.
      if (Dropped(st)) {
        if (opens) return void(++st.dropped_nested);
        if (st.dropped_nested > 0) {
          if (closes) --st.dropped_nested;
          return;
        }
      }
      bool main = st.file == 0;
      if (opens) {
        Open o;
        o.select = w == "COMPILERSELECT";
        o.branch = o.select ? -1 : 0;  // a CompilerSelect's first case is its branch 0
        o.path_sets = path_sets_;
        std::string written;
        // A CompilerSelect may not be decided: its value is compared with cases, so a plain true
        // or false does not choose a branch.
        char k = Kind(rest, main, !o.select, false, &written);
        o.mode = k == 'y' || k == 'n' ? 'd' : k;
        if (k == 'p') {
          o.id = static_cast<int>(constructs_.size());
          constructs_.push_back(
              {o.select, {(o.select ? "CompilerSelect " : "CompilerIf ") + written}});
          // Nothing between CompilerSelect and its first case is in a branch, so it is dropped
          // until a case begins.
          o.state = o.select ? 'D' : 'F';
        } else if (k == 'u') {
          o.unknown = true;
          o.state = 'S';
          WarnCondition(st, 0, path, line, s, o);
        } else {
          o.taken = k == 'y';
          o.state = o.taken ? 'K' : 'D';
        }
        st.opens.push_back(o);
        return;
      }
      if (st.opens.empty()) return;
      // An IncludePath in a branch that may or may not be compiled leaves
      // the path unknown after it.
      if (st.opens.back().state == 'S' && st.opens.back().path_sets != path_sets_) {
        include_path_ = {2, ""};
        ++path_sets_;
      }
      // The count starts anew for the next branch, so each branch answers for the paths set in it
      // alone.
      st.opens.back().path_sets = path_sets_;
      if (closes) return st.opens.pop_back();
      Open& o = st.opens.back();
      const bool otherwise = w == "COMPILERELSE" || w == "COMPILERDEFAULT";
      if (o.otherwise_seen) {  // a branch behind the CompilerElse: never compiled
        o.state = 'D';
        return;
      }
      o.otherwise_seen = otherwise;
      ++o.branch;
      // Skips the construct itself, whose state is already 'S' when this is called and would
      // otherwise silence its own warning.
      auto warn = [&] { WarnCondition(st, 1, path, line, s, o); };
      if (o.mode == 'p') {
        // Whether this branch is compiled depends on the unknown condition before it, so even a
        // readable condition or a CompilerElse does not help.
        if (o.unknown) {
          o.state = 'S';
        } else if (otherwise) {
          constructs_[o.id].statements.push_back(o.select ? "CompilerDefault" : "CompilerElse");
          constructs_[o.id].complete = true;
          o.state = 'F';
        } else if (std::string written; Kind(rest, main, false, o.select, &written) == 'p') {
          constructs_[o.id].statements.push_back((o.select ? "CompilerCase " : "CompilerElseIf ") +
                                                 written);
          o.state = 'F';
        } else {
          o.unknown = true;
          o.state = 'S';
          warn();
        }
      } else if (o.mode == 'd') {
        char k = otherwise ? 'y' : Kind(rest, main, true);
        // Comes before the test for unknown: once a branch is certain to be taken, those behind it
        // are certainly not.
        if (o.taken) {
          o.state = 'D';
        } else if (o.unknown) {
          o.state = 'S';
        } else if (k == 'y' || k == 'n') {
          o.taken = k == 'y';
          o.state = o.taken ? 'K' : 'D';
        } else {
          o.unknown = true;
          o.state = 'S';
          warn();
        }
      } else {
        o.state = 'S';
        // The branch is open anyway because of the first condition; it gets a warning of its own
        // only if its condition cannot be read either.
        if (!otherwise && Kind(rest, main, true, o.select) == 'u') warn();
      }
      return;
    }
    if (Dropped(st)) return;
    if (w == "INCLUDEFILE" || w == "XINCLUDEFILE") {
      IncludeDecidedByCondition(st);
      return Include(st, s, rest, line, comment);
    }
    if (w == "INCLUDEPATH") {
      IncludeDecidedByCondition(st);
      // Counted even if the name cannot be worked out, because the old path is no longer in force
      // after this statement.
      ++path_sets_;
      std::optional<std::string> name = Name(rest, Dir(path), home_);
      if (!name) {
        include_path_ = {2, ""};
        Warn({1, path, line, s});
      } else if (name->empty()) {
        // An empty name takes the path back: relative includes start from the including file's
        // directory again.
        include_path_ = {0, ""};
      } else {
        // In "src/a.pb", IncludePath "lib" gives "src/lib/". The separator added follows the style
        // of the path, a backslash if it already has one.
        std::string dir = Absolute(*name) ? *name : Dir(path) + *name;
        if (dir.back() != '/' && dir.back() != '\\')
          dir += dir.find('\\') != std::string::npos ? '\\' : '/';
        include_path_ = {1, dir};
      }
      return;
    }
    if (w == "MODULE") {
      // Only the outermost Module outside a macro is named; the depth is counted in either case so
      // that each EndModule finds its partner.
      if (st.module++ == 0 && st.macro == 0) {
        st.open_module = ModuleNamed(Word(rest));
        // The spelling at the Module statement replaces that of the DeclareModule which may have
        // created the record.
        if (st.open_module >= 0) modules_[st.open_module].name = Word(rest);
      }
      return;
    }
    if (w == "ENDMODULE") {
      st.module = std::max(0, st.module - 1);
      if (st.module == 0) st.open_module = -1;
      return;
    }
    if (w == "DECLAREMODULE") {
      if (st.macro == 0) st.declaring = ModuleNamed(Word(rest));
      return;
    }
    if (w == "ENDDECLAREMODULE") return void(st.declaring = -1);
    if (w == "MACRO") return void(++st.macro);
    if (w == "ENDMACRO") return void(st.macro = std::max(0, st.macro - 1));
    if (w == "DECLARE" || w == "DECLAREC" || w == "DECLAREDLL" || w == "DECLARECDLL") {
      // The name is filed by where the Declare stands: the module's interface, its Module block,
      // or the file. Run uses the last only for a module whose body includes that file.
      const std::string n = DeclaredName(s);
      if (st.macro > 0 || n.empty()) return;
      if (st.declaring >= 0) {
        modules_[st.declaring].interface.insert(n);
      } else if (st.module > 0) {
        if (st.open_module >= 0) files_[st.file].block_declared.emplace_back(st.open_module, n);
      } else {
        files_[st.file].declared.insert(n);
      }
      return;
    }
    // Procedures in a Module block are suppressed for the program's list but collected for the
    // module's, unless an undecided branch surrounds them.
    const bool in_block =
        st.module > 0 && st.macro == 0 && st.open_module >= 0 && !SuppressedByBranch(st);
    if (Suppressed(st) && !in_block) return;
    std::string head = s;
    // Runtime may stand before the procedure keyword and is no part of a declaration; 7 is its
    // length.
    if (w == "RUNTIME") head = Trim(s.substr(7));
    const std::string kw = Upper(Word(head));
    const std::map<std::string, std::string> kinds{{"PROCEDURE", "Declare"},
                                                   {"PROCEDUREC", "DeclareC"},
                                                   {"PROCEDUREDLL", "DeclareDLL"},
                                                   {"PROCEDURECDLL", "DeclareCDLL"}};
    if (!kinds.count(kw) || head.size() == kw.size()) return;
    char after = head[kw.size()];
    // The keyword must be followed by a blank or by the dot of a return type.
    if (after != ' ' && after != '\t' && after != '.') return;
    // "ProcedureC.i Add(a, b)" becomes "DeclareC.i Add(a, b)": just the keyword changes, and
    // parameters and defaults stay as written.
    Proc proc{kinds.at(kw) + head.substr(kw.size()), Frames(st)};
    if (in_block) {
      files_[st.file].module_procs.emplace_back(st.open_module, std::move(proc));
    } else {
      files_[st.file].procs.push_back(std::move(proc));
    }
  }

  void Include(FileState& st, const std::string& s, const std::string& expression, std::size_t line,
               const std::string& comment) {
    const std::string& holder = files_[st.file].path;
    std::optional<std::string> name = Name(expression, Dir(holder), home_);
    // An absolute name does not need the include path, so it is followed even while that path is
    // unknown.
    if (!name || (!Absolute(*name) && include_path_.first == 2)) {
      Warn({1, holder, line, s});
      return;
    }
    // A marker in a module's body names the module's own declare file; in a
    // macro or a DeclareModule block, or a second one in a module, it is
    // warned and the include read as such.
    int marks = -2;  // -2: no marker taken; -1: the program's
    if (comment.find("%DECLAREFILE") != std::string::npos) {
      // In a file included by a module's body there is no open Module block, so the module is
      // taken from the file's record. The result -1 stands for the program.
      const int m = st.module > 0 ? st.open_module : files_[st.file].body_of;
      if (st.macro > 0 || st.declaring >= 0 || (m >= 0 && modules_[m].marked)) {
        Warn({3, holder, line, s});
      } else {
        if (m >= 0) modules_[m].marked = true;
        marks = m;
      }
    }
    std::string path =
        Absolute(*name) ? *name
                        : (include_path_.first == 1 ? include_path_.second : Dir(holder)) + *name;
    Reach reach{st.file, Frames(st), Suppressed(st)};
    auto known = keys_.find(Key(path));
    // A file is walked once. Further includes just add a reach, which may make it live or cover
    // another branch. As the key is entered before the walk, this also ends circular includes.
    if (known != keys_.end()) {
      reach_order_.push_back(
          {known->second, static_cast<int>(files_[known->second].reaches.size())});
      files_[known->second].reaches.push_back(reach);
      return;
    }
    if (marks != -2) {
      // The file is remembered by key and not read, so a later include of it without a marker is
      // left out too.
      declare_files_.insert(Key(path));
      if (marks >= 0) return void(modules_[marks].file = path);
      return void(declare_file_ = path);
    }
    if (declare_files_.count(Key(path))) return;  // a declare file stays out of the scan
    if (comment.find("%IGNOREFILE") != std::string::npos) return;
    const bool hidden = st.macro > 0 || SuppressedByBranch(st);
    const bool reached = files_[st.file].reached && !hidden;
    // The module passes down through nested includes: a file included by a file of the module's
    // body belongs to the body as well.
    const int body_of = !reached ? -1 : st.module > 0 ? st.open_module : files_[st.file].body_of;
    int f = Add(path);
    files_[f].body_of = body_of;
    files_[f].reached = reached;
    // Entered before the walk, so reach_order_ has this include ahead of those inside the file.
    reach_order_.push_back({f, 0});
    files_[f].reaches.push_back(reach);
    Walk(f);
  }

  // Looks at branches alone, where Suppressed also counts modules and macros.
  static bool SuppressedByBranch(const FileState& st) {
    for (const Open& o : st.opens)
      if (o.state == 'S') return true;
    return false;
  }

  std::string home_;
  std::vector<FileRecord> files_;
  std::vector<ModuleRecord> modules_;
  std::map<std::string, int> module_keys_;
  std::vector<int> warning_modules_;     // per warning: the module it is about, -1: none
  std::set<std::string> declare_files_;  // the keys of the files markers named
  // From Key(path) to the index in files_, so two spellings of a path find one record.
  std::map<std::string, int> keys_;
  // The platform constructs of all files together; frames refer to them by index, so entries are
  // not removed.
  std::vector<Construct> constructs_;
  // Pairs of a file and an index into its reaches, in the order the walk met the includes.
  std::vector<std::pair<int, int>> reach_order_;
  std::vector<ReferenceWarning> warnings_;
  std::pair<int, std::string> include_path_{0, ""};  // 0 none, 1 set, 2 unknown
  // Counts changes of the include path. A branch compares it with the count at its start to see
  // whether the path was set inside it.
  int path_sets_ = 0;
  std::string declare_file_;
  bool bom_ = false;
};

// One platform's compile: conditions of the platform's constants are
// evaluated, the rest as the reading decides them.
class PlatformReader {
 public:
  // Keeps a reference to the platform, which must outlive the reader.
  PlatformReader(std::string home, const Platform& platform)
      : home_(std::move(home)), platform_(platform) {}

  // The main file is entered as compiled and live beforehand, so an include that leads back to it
  // is skipped. The result is moved out at the end.
  std::map<std::string, std::vector<std::string>> Run(const std::string& main) {
    main_ = Key(main);
    compiled_.insert(main_);
    live_.insert(main_);
    Compile(main, true);
    return std::move(declares_);
  }

 private:
  struct Open {
    char mode;   // p platform, d decided, u unknown
    char state;  // K compiled, D not compiled, S unknown whether
    bool taken = false, otherwise_seen = false;
    // The value of the CompilerSelect on this platform, with which the cases are compared.
    long long operand = 0;
    int path_sets = 0;
  };
  struct State {
    std::string path;
    // False if the file was included in a module, a macro or an undecided branch, or by a file
    // that is not live itself. Its includes are still followed, but its procedures are not
    // collected.
    bool live;
    std::vector<Open> opens;
    int dropped_nested = 0, module = 0, macro = 0;
  };

  static bool Dropped(const State& st) {
    return st.dropped_nested > 0 || (!st.opens.empty() && st.opens.back().state == 'D');
  }
  static bool Suppressed(const State& st) {
    if (st.module > 0 || st.macro > 0) return true;
    for (const Open& o : st.opens)
      if (o.state == 'S') return true;
    return false;
  }
  // A failure is remembered in failed_ for the whole run; the value returned then means nothing.
  long long Value(const std::string& text) {
    long long value = 0;
    if (!EvaluateCondition(text, platform_, &value)) failed_ = true;
    return value;
  }
  // With the operand 2, the list "1, 2" holds at its second value. Values behind a match are not
  // evaluated.
  bool CaseHolds(const std::string& values, long long operand) {
    std::istringstream list(values);
    for (std::string value; std::getline(list, value, ',');)
      if (Value(value) == operand) return true;
    return false;
  }
  // Must run before the state of the branch changes, because it is the state of the branch being
  // left that tells whether its IncludePath is certain.
  void EndBranch(Open& o) {
    if (o.state == 'S' && o.path_sets != path_sets_) {
      include_path_ = {2, ""};
      ++path_sets_;
    }
    o.path_sets = path_sets_;
  }

  void Compile(const std::string& path, bool live) {
    std::optional<std::string> text = ReadWhole(path);
    // An unreadable file adds no procedures and does not make the run fail.
    if (!text) return;
    if (text->rfind("\xEF\xBB\xBF", 0) == 0) text->erase(0, 3);
    State st{path, live, {}, 0, 0, 0};
    ForEachStatement(
        *text, [&] { return st.macro > 0; },
        [&](const std::string& s, std::size_t, const std::string& comment) {
          Handle(st, s, comment);
        });
    for (std::size_t i = st.opens.size(); i-- > 0;) EndBranch(st.opens[i]);
  }

  void Handle(State& st, const std::string& s, const std::string& comment) {
    const std::string w = Upper(Word(s));
    const std::string rest = Trim(s.substr(Word(s).size()));
    const bool main = Key(st.path) == main_;
    const bool opens = w == "COMPILERIF" || w == "COMPILERSELECT";
    const bool closes = w == "COMPILERENDIF" || w == "COMPILERENDSELECT";
    if (opens || closes || w == "COMPILERELSEIF" || w == "COMPILERELSE" || w == "COMPILERCASE" ||
        w == "COMPILERDEFAULT") {
      if (Dropped(st)) {
        if (opens) return void(++st.dropped_nested);
        if (st.dropped_nested > 0) {
          if (closes) --st.dropped_nested;
          return;
        }
      }
      if (opens) {
        const bool select = w == "COMPILERSELECT";
        // Starts as unknown, which stands if Kind gives 'u'; the other results overwrite it.
        Open o{'u', 'S'};
        o.path_sets = path_sets_;
        std::string written;
        const char k = Kind(rest, main, !select, false, &written);
        if (k == 'p') {
          o.mode = 'p';
          // Evaluates the written form, in which the main-file and include-file constants are
          // already #True or #False.
          const long long value = Value(written);
          if (select) {
            o.operand = value;
            o.state = 'D';
          } else {
            o.taken = value != 0;
            o.state = o.taken ? 'K' : 'D';
          }
        } else if (k == 'y' || k == 'n') {
          o.mode = 'd';
          o.taken = k == 'y';
          o.state = o.taken ? 'K' : 'D';
        }
        st.opens.push_back(o);
        return;
      }
      if (st.opens.empty()) return;
      Open& o = st.opens.back();
      EndBranch(o);
      if (closes) return st.opens.pop_back();
      const bool otherwise = w == "COMPILERELSE" || w == "COMPILERDEFAULT";
      if (o.otherwise_seen) {
        o.state = 'D';
        return;
      }
      o.otherwise_seen = otherwise;
      // For a platform construct, the state 'S' can come only from an earlier unreadable condition
      // and stays for all branches behind it.
      if (o.mode == 'u' || (o.mode != 'd' && o.state == 'S')) {
        o.state = 'S';
        return;
      }
      if (o.mode == 'd' && (o.taken || o.state == 'S')) {
        if (o.taken) o.state = 'D';
        return;
      }
      std::string written;
      // A CompilerElse or CompilerDefault has no condition to read and counts as true, so it is
      // taken exactly if no branch before it was.
      const char k = otherwise ? 'y'
                               : Kind(rest, main, o.mode == 'd',
                                      o.mode == 'p' && w == "COMPILERCASE", &written);
      if (o.mode == 'p' && k != 'y' && k != 'p') {
        o.state = 'S';
        return;
      }
      if (o.mode == 'd' && k != 'y' && k != 'n') {
        o.state = 'S';
        return;
      }
      bool holds = k == 'y';
      // Done before looking at taken, so a condition this platform cannot evaluate is noticed even
      // behind a branch that was already compiled.
      if (o.mode == 'p' && !otherwise)
        holds = w == "COMPILERCASE" ? CaseHolds(written, o.operand) : Value(written) != 0;
      if (o.taken) {
        o.state = 'D';
      } else {
        o.taken = holds;
        o.state = holds ? 'K' : 'D';
      }
      return;
    }
    if (Dropped(st)) return;
    if (w == "INCLUDEFILE" || w == "XINCLUDEFILE") {
      std::optional<std::string> name = Name(rest, Dir(st.path), home_);
      if (!name || (!Absolute(*name) && include_path_.first == 2)) return;
      const std::string path =
          Absolute(*name)
              ? *name
              : (include_path_.first == 1 ? include_path_.second : Dir(st.path)) + *name;
      const std::string key = Key(path);
      // Marked files stay out of the compile, unless the file was already compiled through an
      // include without a marker.
      if (!compiled_.count(key) && (comment.find("%DECLAREFILE") != std::string::npos ||
                                    comment.find("%IGNOREFILE") != std::string::npos))
        return;
      const bool live = st.live && !Suppressed(st);
      // XIncludeFile skips a file met before in any way. A live IncludeFile skips only one already
      // compiled live, so a file first met inside a module is read again here and its procedures
      // are then collected.
      if (w == "XINCLUDEFILE" || !live ? compiled_.count(key) != 0 : live_.count(key) != 0) return;
      // Entered before the file is compiled, which ends the recursion if it includes itself.
      compiled_.insert(key);
      if (live) live_.insert(key);
      return Compile(path, live);
    }
    if (w == "INCLUDEPATH") {
      ++path_sets_;
      std::optional<std::string> name = Name(rest, Dir(st.path), home_);
      if (!name) {
        include_path_ = {2, ""};
      } else if (name->empty()) {
        include_path_ = {0, ""};
      } else {
        std::string dir = Absolute(*name) ? *name : Dir(st.path) + *name;
        if (dir.back() != '/' && dir.back() != '\\')
          dir += dir.find('\\') != std::string::npos ? '\\' : '/';
        include_path_ = {1, dir};
      }
      return;
    }
    if (w == "MODULE") return void(++st.module);
    if (w == "ENDMODULE") return void(st.module = std::max(0, st.module - 1));
    if (w == "MACRO") return void(++st.macro);
    if (w == "ENDMACRO") return void(st.macro = std::max(0, st.macro - 1));
    if (!st.live || Suppressed(st)) return;
    std::string head = s;
    if (w == "RUNTIME") head = Trim(s.substr(7));
    const std::string kw = Upper(Word(head));
    const std::map<std::string, std::string> kinds{{"PROCEDURE", "Declare"},
                                                   {"PROCEDUREC", "DeclareC"},
                                                   {"PROCEDUREDLL", "DeclareDLL"},
                                                   {"PROCEDURECDLL", "DeclareCDLL"}};
    if (!kinds.count(kw) || head.size() == kw.size()) return;
    const char after = head[kw.size()];
    if (after != ' ' && after != '\t' && after != '.') return;
    // Filed under the key, so one file named by different paths has one list, in compile order.
    declares_[Key(st.path)].push_back(kinds.at(kw) + head.substr(kw.size()));
  }

  std::string home_;
  const Platform& platform_;
  std::string main_;
  // compiled_ has every file entered so far, live_ those whose procedures count; what is in live_
  // is in compiled_ too.
  std::set<std::string> compiled_, live_;
  std::map<std::string, std::vector<std::string>> declares_;
  std::pair<int, std::string> include_path_{0, ""};
  int path_sets_ = 0;

 public:
  bool failed_ = false;  // a condition the platform could not evaluate
};

}  // namespace

ReferenceRun ReferenceCompilerReading(const std::string& main_file, const std::string& pb_home) {
  return Reader(pb_home).Run(main_file);
}

// Returns false if some condition could not be evaluated; declares is overwritten even then and
// should not be relied on.
bool ReferencePlatformDeclares(const std::string& main_file, const std::string& pb_home,
                               const Platform& platform,
                               std::map<std::string, std::vector<std::string>>* declares) {
  PlatformReader reader(pb_home, platform);
  *declares = reader.Run(main_file);
  return !reader.failed_;
}

// Gives callers the key under which the map of ReferencePlatformDeclares files a path.
std::string ReferenceFileKey(const std::string& path) { return Key(path); }

}  // namespace quorvane::testing
