/*
 * Feeds small PureBasic programs held in memory to RunCompilerReading and compares the
 * DeclarationRun it returns with expected files, Declare lines, warnings, byte-order marks and
 * module lists. Most cases are table rows: a Project row is run once against its expected values
 * and again in small read blocks, a ModuleProject row goes through a test of its own. Texts are
 * compared byte for byte, and where a row names platforms the joined list is also evaluated for
 * them, so a frame is tested by its wording and by its effect. The tests at the end build their
 * programs in loops, for depth, size, failing reads and files that change while they are read. A
 * test fills its own file system before the run, so no state passes from one test to another.
 */
#include "core/compiler_reading/compiler_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/scan/walk_files.h"
#include "tests/support/declare_file_rule.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/platform_eval.h"
#include "tests/temp_dir.h"

#include <filesystem>

namespace quorvane {
namespace {

using Lines = std::vector<std::string>;

// Filled by position in the tables: the path, then the bytes exactly as the reading gets them.
// Line ends and byte-order marks are written out in the text because rows differ in them on
// purpose: LF, CR LF, a lone CR, and a last line without an end are all in use.
struct File {
  std::string path;
  std::string text;
};
// One file's part of an expected list. Empty lines still demand a section: a file that gives no
// Declare line, or that could not be read, stands in the run with an empty text. The path is
// compared as the run spells it, without normalising: an include of "../common.pbi" from /p/app is
// expected as /p/app/../common.pbi, and "./a.pbi" from /p as /p/./a.pbi.
struct Section {
  std::string path;
  Lines lines;
  // Needed where two listed files share a name, and then on both of them: y.pbi and inc/y.pbi get
  // a heading each, while abs/w.pbi beside them keeps the empty default. GiveTheExactList compares
  // this field; the module test does not.
  std::string heading = {};  // what the file comment line names, when not the file's name
};
struct Warning {
  RunWarning::Kind kind;
  std::string path;
  std::size_t line;
  std::string statement;
};
// The Declare lines of the whole list as one platform compiles it.
struct PlatformList {
  // A reference, so a row must be given one of the named platform constants, which outlive the
  // table; a temporary would leave it dangling. It also makes the struct impossible to assign,
  // though it can still be copied into a vector.
  const testing::Platform& platform;
  // In the order of the joined list, section after section, which can differ from the order in
  // which the compiler meets the procedures: lines of the main file come before those of a file it
  // includes at its top.
  Lines declares;
};
// A row of the tables, filled by position, so the order of the fields is part of every row and a
// new field belongs at the end with a default. Rows that need a late field write {} or false for
// the ones before it. An explicit {} replaces the default written here: for pb_home it would give
// an empty string and not "/pb/", which is why the rows that go on to the given constants spell
// "/pb/" out.
struct Project {
  const char* name;
  std::vector<File> files;        // the first is the main file
  std::vector<Section> sections;  // in list order: the list and its Declare lines
  std::vector<Warning> warnings = {};
  // Whether the list must begin with a byte-order mark. A mark in an included file is enough: in
  // the row about parenthesised names a.pbi has one and main.pb has none, and true is expected.
  bool bom = false;
  // The path that a %DECLAREFILE marker outside any module names, resolved to its full form; empty
  // where no such marker stands. The file it names gets no section, so it must not be put in the
  // sections of the row.
  std::string declare_file = {};
  // The joined list as evaluated for chosen platforms, beside the comparison of its text. Left
  // empty, that evaluation is skipped; a row lists the platforms that tell its branches apart and
  // need not name them all.
  std::vector<PlatformList> platforms = {};
  // Reads of a file that fail once so many bytes have been handed out.
  std::vector<std::pair<std::string, std::size_t>> failing_reads = {};
  // The main file as given, and the working directory it is taken from.
  std::string given_main = {};
  // Goes with given_main: "./d/main.pb" taken from /home/u must be listed as /home/u/d/main.pb,
  // and the relative home "pbh/" leads to /home/u/pbh/h.pbi in the same row.
  std::string working_directory = {};
  // Ends with a separator, as the options ask, because a program appends a name to it directly:
  // #PB_Compiler_Home + "res/home.pbi" becomes /pb/res/home.pbi.
  std::string pb_home = "/pb/";
  // Constants given from outside, NAME=VALUE.
  std::vector<std::string> given = {};
};

// The constants a project gives from outside, as the options take them.
std::vector<compiler_reading::GivenConstant> Given(const Project& project) {
  // Filled in the order of the row, one entry per given string, so the options hold as many
  // constants as the row names.
  std::vector<compiler_reading::GivenConstant> constants;
  for (const std::string& given : project.given) {
    // Declared inside the loop so that nothing parsed from one string can stay behind in the
    // constant made from the next.
    compiler_reading::GivenConstant constant;
    std::string error;
    // EXPECT and not ASSERT, since a fatal assertion can only stand in a function that returns
    // void. A string that does not parse therefore fails the test, with the string shown, and the
    // loop goes on. Names may come with or without the leading #: "CompileWindows=1" and "#DEMO=1"
    // are both expected to parse.
    EXPECT_TRUE(compiler_reading::ParseGivenConstant(given, &constant, &error)) << given;
    constants.push_back(constant);
  }
  return constants;
}

// Expected for an XIncludeFile or IncludeFile whose name cannot be worked out, and for an
// IncludePath as well. After such an IncludePath a relative include gets the same warning, since
// its directory is unknown, while an absolute name is still followed.
constexpr auto kInclude = RunWarning::Kind::kIncludeNotEvaluated;
// Expected for a condition the reading cannot decide, CompilerElseIf and CompilerSelect included.
// The procedures in such a branch give no Declare line, yet files included there are still listed,
// with an empty section unless another include surely compiles them.
constexpr auto kCondition = RunWarning::Kind::kConditionNotEvaluated;
// Stands for a file that cannot be opened and for one whose read fails part way; both give a
// section with no text.
constexpr auto kUnreadable = RunWarning::Kind::kUnreadableFile;
// Expected where a %DECLAREFILE marker stands in a place that takes none: a second one in a
// module, one in a DeclareModule block or one in a macro's body.
constexpr auto kMarker = RunWarning::Kind::kMarkerNotTaken;
using testing::kLinuxX64;
using testing::kMacArm64;
using testing::kWindowsX64;
using testing::kWindowsX86;

// Compared letter by letter as the first line of many expected frames and also pasted into
// generated programs, so a change of a blank here changes input and expectation together in the
// second case but only the expectation in the first.
constexpr const char* kIfWindows = "CompilerIf #PB_Compiler_OS = #PB_OS_Windows";

// Gives the text a section must have: CR LF between the lines and none after the last. {"Declare
// A()", "Declare B()"} becomes "Declare A()", CR LF, "Declare B()"; an empty list becomes the
// empty string, which is what a file without lines must give.
std::string Join(const Lines& lines) {
  std::string text;
  // The separator goes in front of a line once something has been gathered, which is what keeps
  // the end of the text free of it. This relies on the first line not being empty; the expected
  // lines are Declare lines and frame lines, so it holds.
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  return text;
}

// Repeats a text for rows that need many copies of one construct inside an initializer. A count of
// 0 gives the empty string.
std::string Times(std::size_t count, const std::string& text) {
  std::string all;
  for (std::size_t i = 0; i < count; ++i) all += text;
  return all;
}

// The expectations follow the compiler's rules for includes, branches, modules and macros. In the
// first row "/p/" + "/a.pbi" and "a.pbi" are one file, as are "/p/b.pbi" and "sub/../b.pbi", so
// five statements give two sections beside the main file's. Sections stand in the order in which
// files are first met, also when they give no line. Both tests of the suite run each row, and a
// row is known by its index, so one put in the middle renumbers those after it.
const Project kProjects[] = {
    {"XIncludeFile twice, one file under two spellings, #PB_Compiler_FilePath",
     {{"/p/main.pb",
       "XIncludeFile \"a.pbi\"\n"
       "XIncludeFile \"a.pbi\"\n"
       "IncludeFile #PB_Compiler_FilePath + \"/a.pbi\"\n"
       "xincludefile #PB_Compiler_FilePath + \"b.pbi\"\n"
       "XIncludeFile \"sub/../b.pbi\"\n"},
      {"/p/a.pbi", "Procedure A()\nEndProcedure\n"},
      {"/p/b.pbi", "Procedure B()\nEndProcedure\n"}},
     {{"/p/main.pb", {}}, {"/p/a.pbi", {"Declare A()"}}, {"/p/b.pbi", {"Declare B()"}}}},

    {"names relative to the file that holds the statement",
     {{"/p/main.pb", "XIncludeFile \"lib/a.pbi\"\n"},
      {"/p/lib/a.pbi", "XIncludeFile \"b.pbi\"\nProcedure A()\nEndProcedure\n"},
      {"/p/lib/b.pbi", "Procedure B()\nEndProcedure\n"}},
     {{"/p/main.pb", {}}, {"/p/lib/a.pbi", {"Declare A()"}}, {"/p/lib/b.pbi", {"Declare B()"}}}},

    {"IncludePath set in one file, used in another, ended by IncludePath \"\"",
     {{"/p/main.pb",
       "XIncludeFile \"setup.pbi\"\n"
       "XIncludeFile \"x.pbi\"\n"
       "IncludePath \"\"\n"
       "XIncludeFile \"y.pbi\"\n"},
      {"/p/setup.pbi", "IncludePath \"inc\"\n"},
      {"/p/inc/x.pbi", "Procedure X()\nEndProcedure\n"},
      {"/p/y.pbi", "Procedure Y()\nEndProcedure\n"}},
     {{"/p/main.pb", {}},
      {"/p/setup.pbi", {}},
      {"/p/inc/x.pbi", {"Declare X()"}},
      {"/p/y.pbi", {"Declare Y()"}}}},

    {"an IncludePath inside a branch holds after it, where the branch is compiled; one not "
     "evaluated stops relative names",
     {{"/p/main.pb",
       "CompilerIf #PB_Compiler_OS = #PB_OS_Linux\n"
       "  IncludePath \"inc\"\n"
       "CompilerEndIf\n"
       "XIncludeFile \"y.pbi\"\n"
       "IncludePath #Dir\n"
       "XIncludeFile \"z.pbi\"\n"
       "XIncludeFile \"/abs/w.pbi\"\n"},
      {"/p/inc/y.pbi", "Procedure IncY()\nEndProcedure\n"},
      {"/p/y.pbi", "Procedure Y()\nEndProcedure\n"},
      {"/abs/w.pbi", "Procedure W()\nEndProcedure\n"}},
     {{"/p/main.pb", {}},
      {"/p/y.pbi",
       {"CompilerIf #PB_Compiler_OS = #PB_OS_Linux", "CompilerElse", "Declare Y()",
        "CompilerEndIf"},
       "y.pbi"},
      {"/p/inc/y.pbi",
       {"CompilerIf #PB_Compiler_OS = #PB_OS_Linux", "Declare IncY()", "CompilerEndIf"},
       "inc/y.pbi"},
      {"/abs/w.pbi", {"Declare W()"}}},
     {{kInclude, "/p/main.pb", 5, "IncludePath #Dir"},
      {kInclude, "/p/main.pb", 6, "XIncludeFile \"z.pbi\""}},
     false,
     {},
     {{kWindowsX64, {"Declare Y()", "Declare W()"}},
      {kLinuxX64, {"Declare IncY()", "Declare W()"}}}},  // the paths in force, in the order set

    {"statements after ':' and tabs; literals holding ';' and ':'; '::'; a label",
     {{"/p/main.pb",
       "\tXIncludeFile \"a.pbi\" : x = 1 : XIncludeFile \"b.pbi\"\n"
       "Debug \"; XIncludeFile c.pbi\" : Debug \"a:b\" : Procedure One(t.s = \"x;y:z\") ; comment\n"
       "x = M::Get() : Procedure.i Two()\n"
       "Start: Procedure Three()\n"
       "c = ';' : Procedure Four()\n"
       "s$ = ~\"a\\\"; Procedure Fake()\" : Procedure Five()\n"
       "; Procedure Commented()\n"},
      {"/p/a.pbi", ""},
      {"/p/b.pbi", ""}},
     {{"/p/main.pb",
       {"Declare One(t.s = \"x;y:z\")", "Declare.i Two()", "Declare Three()", "Declare Four()",
        "Declare Five()"}},
      {"/p/a.pbi", {}},
      {"/p/b.pbi", {}}}},

    {"keywords in comments and inside longer words; a comment behind code that goes on",
     {{"/p/main.pb",
       "; Procedure InComment()\n"
       "x = 1 ; IncludeFile \"c.pbi\" : Procedure AlsoInComment()\n"
       "Call(a, ; Procedure NotAStatement()\n"
       "     b) : Procedure AfterTheCall()\n"
       "Foo(c, ; Module M\n"
       "Procedure PartOfTheCall()\n"
       "ModuleEx::Set() : Macros = 1 : Procedure AfterModuleEx()\n"
       "IncludeBinary \"x.png\" : Procedure AfterBinary()\n"
       "x = #PB_Compiler_Version : Compilers = 2 : Procedure AfterCompilers()\n"}},
     {{"/p/main.pb",
       {"Declare AfterTheCall()", "Declare AfterModuleEx()", "Declare AfterBinary()",
        "Declare AfterCompilers()"}}}},

    {"ProcedureIndex, ProcedureReturn, Runtime, the kinds, a continued header",
     {{"/p/main.pb",
       "ProcedureIndex = 1\n"
       "Procedure(x)\n"
       "Runtime Procedure R()\n"
       "  ProcedureReturn 1\n"
       "procedurec.l C()\n"
       "ProcedureDLL\tD()\n"
       "ProcedureCDLL E()   \n"
       "Procedure Long(a.i,   ; first\n"
       "               b.i = 2 |\n"
       "               4, c.s = \"x\" +\n"
       "               \"y\")\n"
       "Procedure.s Cond(a = 1 And\n"
       "  b = 2)\n"}},
     {{"/p/main.pb",
       {"Declare R()", "DeclareC.l C()", "DeclareDLL\tD()", "DeclareCDLL E()",
        "Declare Long(a.i, b.i = 2 | 4, c.s = \"x\" + \"y\")",
        "Declare.s Cond(a = 1 And b = 2)"}}}},

    {"a module, a file included inside it, a macro; DeclareModule and UseModule open no block",
     {{"/p/main.pb",
       "DeclareModule M\n  Declare Pub()\nEndDeclareModule\n"
       "Module M\n"
       "  XIncludeFile \"inner.pbi\"\n"
       "  Procedure Pub()\n  EndProcedure\n"
       "EndModule\n"
       "UseModule M\n"
       "Macro Make(n)\n  Procedure n()\n  EndProcedure\nEndMacro\n"
       "Macro Comma\n,\nEndMacro\n"
       "Macro Join\n  a = b +\nEndMacro\n"
       "Procedure Global()\nEndProcedure\n"},
      {"/p/inner.pbi", "Procedure Inner()\nEndProcedure\n"}},
     {{"/p/main.pb", {"Declare Global()"}}, {"/p/inner.pbi", {}}}},

    {"procedures in both branches of a CompilerIf and in one CompilerCase",
     {{"/p/main.pb",
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows\n"
       "  Procedure Open()\n  EndProcedure\n"
       "CompilerElse\n"
       "  Procedure Open()\n  EndProcedure\n"
       "CompilerEndIf\n"
       "CompilerSelect #PB_Compiler_OS\n"
       "  CompilerCase #PB_OS_Windows\n"
       "  CompilerCase #PB_OS_Linux\n"
       "    Procedure Tux()\n    EndProcedure\n"
       "  CompilerDefault\n"
       "CompilerEndSelect\n"
       "Procedure After()\nEndProcedure\n"}},
     {{"/p/main.pb",
       {"CompilerIf #PB_Compiler_OS = #PB_OS_Windows", "Declare Open()", "CompilerElse",
        "Declare Open()", "CompilerEndIf", "CompilerSelect #PB_Compiler_OS",
        "CompilerCase #PB_OS_Windows", "CompilerCase #PB_OS_Linux", "Declare Tux()",
        "CompilerEndSelect", "Declare After()"}}}},

    {"a file included only in a CompilerElse branch, one through every branch, a one-line guard",
     {{"/p/main.pb",
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows\n"
       "  XIncludeFile \"win.pbi\"\n"
       "  XIncludeFile \"both.pbi\"\n"
       "CompilerElse\n"
       "  XIncludeFile \"other.pbi\"\n"
       "  XIncludeFile \"both.pbi\"\n"
       "CompilerEndIf\n"
       "CompilerIf #PB_Compiler_Processor = #PB_Processor_x64 : XIncludeFile \"x64.pbi\" : "
       "CompilerEndIf\n"},
      {"/p/win.pbi", "Procedure Win()\nEndProcedure\n"},
      {"/p/both.pbi", "Procedure Both()\nEndProcedure\n"},
      {"/p/other.pbi", "Procedure Other()\nEndProcedure\n"},
      {"/p/x64.pbi", "Procedure Wide()\nEndProcedure\n"}},
     {{"/p/main.pb", {}},
      {"/p/win.pbi",
       {"CompilerIf #PB_Compiler_OS = #PB_OS_Windows", "Declare Win()", "CompilerEndIf"}},
      {"/p/both.pbi", {"Declare Both()"}},
      {"/p/other.pbi",
       {"CompilerIf #PB_Compiler_OS = #PB_OS_Windows", "CompilerElse", "Declare Other()",
        "CompilerEndIf"}},
      {"/p/x64.pbi",
       {"CompilerIf #PB_Compiler_Processor = #PB_Processor_x64", "Declare Wide()",
        "CompilerEndIf"}}}},

    {"#PB_Compiler_IsMainFile decided by the tool in the main and in an included file",
     {{"/p/main.pb",
       "XIncludeFile \"lib.pbi\"\n"
       "CompilerIf #PB_Compiler_IsMainFile\n"
       "  Procedure MainOnly()\n  EndProcedure\n"
       "CompilerElse\n"
       "  XIncludeFile \"never.pbi\"\n"
       "CompilerEndIf\n"},
      {"/p/lib.pbi",
       "Procedure Lib()\nEndProcedure\n"
       "CompilerIf #PB_Compiler_IsMainFile\n"
       "  CompilerIf #Whatever\n  CompilerEndIf\n"
       "  Procedure Test()\n  EndProcedure\n"
       "CompilerEndIf\n"
       "CompilerIf Not #PB_Compiler_IsMainFile And #True\n"
       "  Procedure Included()\n  EndProcedure\n"
       "CompilerEndIf\n"},
      {"/p/never.pbi", "Procedure Never()\nEndProcedure\n"}},
     {{"/p/main.pb", {"Declare MainOnly()"}},
      {"/p/lib.pbi", {"Declare Lib()", "Declare Included()"}}}},

    {"a Defined(...) condition and a program constant: no Declare line, and a warning",
     {{"/p/main.pb",
       "CompilerIf Defined(Helper, #PB_Procedure)\n"
       "  Procedure A()\n  EndProcedure\n"
       "  XIncludeFile \"only.pbi\"\n"
       "CompilerElse\n"
       "  Procedure A()\n  EndProcedure\n"
       "CompilerEndIf\n"
       "CompilerIf #PB_Compiler_OS = #PB_OS_Linux\n"
       "  Procedure L()\n  EndProcedure\n"
       "CompilerElseIf #MyFlag ; set by the program\n"
       "  Procedure F()\n  EndProcedure\n"
       "CompilerEndIf\n"},
      {"/p/only.pbi", "Procedure Only()\nEndProcedure\n"}},
     {{"/p/main.pb", {"CompilerIf #PB_Compiler_OS = #PB_OS_Linux", "Declare L()", "CompilerEndIf"}},
      {"/p/only.pbi", {}}},
     {{kCondition, "/p/main.pb", 1, "CompilerIf Defined(Helper, #PB_Procedure)"},
      {kCondition, "/p/main.pb", 12, "CompilerElseIf #MyFlag"}}},

    {"byte-order marks: the first line's include is seen, and the list begins with a mark",
     {{"/p/main.pb", "\xEF\xBB\xBFXIncludeFile \"a.pbi\"\r\n"},
      {"/p/a.pbi", "\xEF\xBB\xBFProcedure A()\r\nEndProcedure"}},
     {{"/p/main.pb", {}}, {"/p/a.pbi", {"Declare A()"}}},
     {},
     true},

    {"names not evaluated; #PB_Compiler_Home; markers; a file that cannot be read",
     {{"/p/main.pb",
       "XIncludeFile #MySources + \"x.pb\" ; mine\n"
       "x = 1\r\n"
       "IncludeFile Path() + \"y.pbi\"\r"
       "XIncludeFile #PB_Compiler_Home + \"res/home.pbi\"\n"
       "XIncludeFile \"decl.pbi\" ; %DECLAREFILE\n"
       "XIncludeFile \"skip.pbi\" ; %IGNOREFILE\n"
       "XIncludeFile \"missing.pbi\"\n"},
      {"/pb/res/home.pbi", "Procedure Home()\nEndProcedure\n"},
      {"/p/skip.pbi", "Procedure Skip()\nEndProcedure\n"}},
     {{"/p/main.pb", {}}, {"/pb/res/home.pbi", {"Declare Home()"}}, {"/p/missing.pbi", {}}},
     {{kInclude, "/p/main.pb", 1, "XIncludeFile #MySources + \"x.pb\""},
      {kInclude, "/p/main.pb", 3, "IncludeFile Path() + \"y.pbi\""},
      {kUnreadable, "/p/missing.pbi", 0, ""}},
     false,
     "/p/decl.pbi"},

    {"one file included under the middle branch of thirty constructs, then everywhere",
     {{"/p/main.pb", "CompilerIf #UseExtras\n" +
                         Times(30,
                               "  CompilerIf #PB_Compiler_OS = #PB_OS_Windows\n"
                               "  CompilerElseIf #PB_Compiler_OS = #PB_OS_Linux\n"
                               "    XIncludeFile \"a.pbi\"\n"
                               "  CompilerElse\n"
                               "  CompilerEndIf\n") +
                         "CompilerEndIf\n"
                         "IncludeFile \"a.pbi\"\n"
                         "Procedure Main()\nEndProcedure\n"},
      {"/p/a.pbi", "Procedure A()\nEndProcedure\n"}},
     {{"/p/main.pb", {"Declare Main()"}}, {"/p/a.pbi", {"Declare A()"}}},
     {{kCondition, "/p/main.pb", 1, "CompilerIf #UseExtras"}}},

    {"warnings name the line where the statement begins, also behind an include and over lines",
     {{"/p/main.pb", std::string(300000, '\n') +  // more than the reader holds at once
                         "XIncludeFile \"a.pbi\" : XIncludeFile #X\n"
                         "XIncludeFile #PB_Compiler_FilePath +\n"
                         "             #Y ; two lines\n"
                         "CompilerIf #PB_Compiler_OS = #PB_OS_Linux And\n"
                         "           #Custom\n"
                         "CompilerEndIf\n"},
      {"/p/a.pbi", std::string(300000, '\n') + "Procedure A()\nEndProcedure\n"}},
     {{"/p/main.pb", {}}, {"/p/a.pbi", {"Declare A()"}}},
     {{kInclude, "/p/main.pb", 300001, "XIncludeFile #X"},
      {kInclude, "/p/main.pb", 300002, "XIncludeFile #PB_Compiler_FilePath + #Y"},
      {kCondition, "/p/main.pb", 300004, "CompilerIf #PB_Compiler_OS = #PB_OS_Linux And #Custom"}}},

    {"a line continued from a line that holds no keyword is not a statement start",
     {{"/p/main.pb",
       "x = Sum(1,\n"
       "Procedure NotOne())\n"
       "y = 2 +\n"
       "    3 : Procedure Real()\n"}},
     {{"/p/main.pb", {"Declare Real()"}}}},

    // XIncludeFile compiles a file where it is first met: inside a module
    // (or a macro's body) there, its procedures are the module's.
    {"a file first met inside a Module or a Macro, then at the top level",
     {{"/p/main.pb",
       "Module M\n  XIncludeFile \"shared.pbi\"\nEndModule\n"
       "Macro Paste()\n  XIncludeFile \"pasted.pbi\"\nEndMacro\n"
       "XIncludeFile \"shared.pbi\"\nXIncludeFile \"pasted.pbi\"\n"},
      {"/p/shared.pbi", "Procedure Shared()\nEndProcedure\n"},
      {"/p/pasted.pbi", "Procedure Pasted()\nEndProcedure\n"}},
     {{"/p/main.pb", {}}, {"/p/shared.pbi", {}}, {"/p/pasted.pbi", {}}}},

    {"a file first met inside a Module on one platform, then at the top level",
     {{"/p/main.pb",
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows\n"
       "  Module M\n    XIncludeFile \"shared.pbi\"\n  EndModule\n"
       "CompilerEndIf\n"
       "XIncludeFile \"shared.pbi\"\n"},
      {"/p/shared.pbi", "XIncludeFile \"deeper.pbi\"\nProcedure Shared()\nEndProcedure\n"},
      {"/p/deeper.pbi", "Procedure Deeper()\nEndProcedure\n"}},
     {{"/p/main.pb", {}},
      {"/p/shared.pbi", {kIfWindows, "CompilerElse", "Declare Shared()", "CompilerEndIf"}},
      {"/p/deeper.pbi", {kIfWindows, "CompilerElse", "Declare Deeper()", "CompilerEndIf"}}},
     {},
     false,
     {},
     {{kWindowsX64, {}},
      {kLinuxX64, {"Declare Shared()", "Declare Deeper()"}},
      {kMacArm64, {"Declare Shared()", "Declare Deeper()"}}}},

    // IncludeFile compiles the file again: at the top level it defines the
    // global procedure too.
    {"IncludeFile inside a Module, then at the top level",
     {{"/p/main.pb",
       "Module M\n  IncludeFile \"twice.pbi\"\nEndModule\nIncludeFile \"twice.pbi\"\n"},
      {"/p/twice.pbi", "Procedure Twice()\nEndProcedure\n"}},
     {{"/p/main.pb", {}}, {"/p/twice.pbi", {"Declare Twice()"}}}},

    {"IncludePath set in both branches holds after them: each platform includes its own file",
     {{"/p/main.pb",
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows\n"
       "  IncludePath \"win\"\n"
       "CompilerElse\n"
       "  IncludePath \"lin\"\n"
       "CompilerEndIf\n"
       "XIncludeFile \"impl.pbi\"\n"},
      {"/p/win/impl.pbi", "Procedure WinImpl()\nEndProcedure\n"},
      {"/p/lin/impl.pbi", "XIncludeFile \"part.pbi\"\nProcedure LinImpl()\nEndProcedure\n"},
      {"/p/lin/part.pbi", "Procedure LinPart()\nEndProcedure\n"},
      {"/p/impl.pbi", "Procedure OldImpl()\nEndProcedure\n"}},
     {{"/p/main.pb", {}},
      {"/p/win/impl.pbi", {kIfWindows, "Declare WinImpl()", "CompilerEndIf"}, "win/impl.pbi"},
      {"/p/lin/impl.pbi",
       {kIfWindows, "CompilerElse", "Declare LinImpl()", "CompilerEndIf"},
       "lin/impl.pbi"},
      {"/p/lin/part.pbi", {kIfWindows, "CompilerElse", "Declare LinPart()", "CompilerEndIf"}}},
     {},
     false,
     {},
     {{kWindowsX64, {"Declare WinImpl()"}},
      {kLinuxX64, {"Declare LinImpl()", "Declare LinPart()"}},
      {kMacArm64, {"Declare LinImpl()", "Declare LinPart()"}}}},

    {"an IncludePath in a branch whose condition is unknown leaves the path unknown after it",
     {{"/p/main.pb",
       "CompilerIf #Custom\n"
       "  IncludePath \"custom\"\n"
       "  XIncludeFile \"in.pbi\"\n"
       "CompilerEndIf\n"
       "XIncludeFile \"after.pbi\"\n"
       "IncludePath \"\"\n"
       "XIncludeFile \"reset.pbi\"\n"},
      {"/p/custom/in.pbi", "Procedure In()\nEndProcedure\n"},
      {"/p/reset.pbi", "Procedure Reset()\nEndProcedure\n"}},
     {{"/p/main.pb", {}}, {"/p/custom/in.pbi", {}}, {"/p/reset.pbi", {"Declare Reset()"}}},
     {{kCondition, "/p/main.pb", 1, "CompilerIf #Custom"},
      {kInclude, "/p/main.pb", 5, "XIncludeFile \"after.pbi\""}}},

    // The compiler's #PB_Compiler_FilePath is always a full path; a relative
    // --pb-home is taken from the working directory too.
    {"a main file and a home given relative to the working directory",
     {{"/home/u/d/main.pb",
       "XIncludeFile #PB_Compiler_FilePath + \"lib/a.pbi\"\n"
       "IncludePath #PB_Compiler_FilePath + \"inc\"\n"
       "XIncludeFile \"c.pbi\"\n"
       "XIncludeFile #PB_Compiler_Home + \"h.pbi\"\n"},
      {"/home/u/d/lib/a.pbi", "XIncludeFile \"b.pbi\"\nProcedure A()\nEndProcedure\n"},
      {"/home/u/d/lib/b.pbi", "Procedure B()\nEndProcedure\n"},
      {"/home/u/d/inc/c.pbi", "Procedure C()\nEndProcedure\n"},
      {"/home/u/pbh/h.pbi", "Procedure H()\nEndProcedure\n"}},
     {{"/home/u/d/main.pb", {}},
      {"/home/u/d/lib/a.pbi", {"Declare A()"}},
      {"/home/u/d/lib/b.pbi", {"Declare B()"}},
      {"/home/u/d/inc/c.pbi", {"Declare C()"}},
      {"/home/u/pbh/h.pbi", {"Declare H()"}}},
     {},
     false,
     {},
     {},
     {},
     "./d/main.pb",
     "/home/u",
     "pbh/"},

    {"a file reached under two branches stands under both",
     {{"/p/main.pb",
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows\n  XIncludeFile \"c.pbi\"\nCompilerEndIf\n"
       "CompilerIf #PB_Compiler_OS = #PB_OS_Linux\n  XIncludeFile \"c.pbi\"\nCompilerEndIf\n"
       "CompilerIf #PB_Compiler_Processor = #PB_Processor_x86\n  XIncludeFile \"d.pbi\"\n"
       "CompilerEndIf\n"
       "XIncludeFile \"d.pbi\"\n"},
      {"/p/c.pbi", "Procedure C()\nEndProcedure\n"},
      {"/p/d.pbi", "Procedure D()\nEndProcedure\n"}},
     {{"/p/main.pb", {}},
      {"/p/c.pbi",
       {kIfWindows, "Declare C()", "CompilerElse", "CompilerIf #PB_Compiler_OS = #PB_OS_Linux",
        "Declare C()", "CompilerEndIf", "CompilerEndIf"}},
      {"/p/d.pbi", {"Declare D()"}}},  // reached where the condition holds and where it does not
     {},
     false,
     {},
     {{kWindowsX64, {"Declare C()", "Declare D()"}},
      {kWindowsX86, {"Declare C()", "Declare D()"}},
      {kLinuxX64, {"Declare C()", "Declare D()"}},
      {kMacArm64, {"Declare D()"}}}},

    {"parenthesised names are followed",
     {{"/p/main.pb",
       "XIncludeFile(\"./a.pbi\")\n"
       "IncludeFile (#PB_Compiler_FilePath + \"b.pbi\") ; b\n"
       "XIncludeFile ((\"c\") + (\".pbi\"))\n"
       "XIncludeFile (\"open.pbi\"\n"
       "XIncludeFile \"shut.pbi\")\n"},
      {"/p/a.pbi", "\xEF\xBB\xBFProcedure A()\nEndProcedure\n"},
      {"/p/b.pbi", "Procedure B()\nEndProcedure\n"},
      {"/p/c.pbi", "Procedure C()\nEndProcedure\n"}},
     {{"/p/main.pb", {}},
      {"/p/./a.pbi", {"Declare A()"}},
      {"/p/b.pbi", {"Declare B()"}},
      {"/p/c.pbi", {"Declare C()"}}},
     {{kInclude, "/p/main.pb", 4, "XIncludeFile (\"open.pbi\""},
      {kInclude, "/p/main.pb", 5, "XIncludeFile \"shut.pbi\")"}},
     true},

    {"the compiler's reserved constants, and a condition of decided and platform parts",
     {{"/p/main.pb",
       "XIncludeFile \"lib.pbi\"\n"
       "CompilerIf #PB_Compiler_64Bit\n  Procedure Wide()\n  EndProcedure\nCompilerEndIf\n"
       "CompilerIf #PB_Compiler_IsMainFile And #PB_Compiler_OS = #PB_OS_Windows\n"
       "  Procedure MainWin()\n  EndProcedure\n"
       "CompilerEndIf\n"},
      {"/p/lib.pbi",
       "CompilerIf #PB_Compiler_IsMainFile And #PB_Compiler_OS = #PB_OS_Windows\n"
       "  Procedure Never()\n  EndProcedure\n"
       "CompilerElseIf #PB_Compiler_IsIncludeFile Or #PB_Compiler_Processor = 9\n"
       "  Procedure Always()\n  EndProcedure\n"
       "CompilerEndIf\n"}},
     {{"/p/main.pb",
       {"CompilerIf #PB_Compiler_64Bit", "Declare Wide()", "CompilerEndIf",
        "CompilerIf #True And #PB_Compiler_OS = #PB_OS_Windows", "Declare MainWin()",
        "CompilerEndIf"}},
      {"/p/lib.pbi", {"Declare Always()"}}},
     {},
     false,
     {},
     {{kWindowsX64, {"Declare Wide()", "Declare MainWin()", "Declare Always()"}},
      {kWindowsX86, {"Declare MainWin()", "Declare Always()"}},
      {kLinuxX64, {"Declare Wide()", "Declare Always()"}}}},

    {"two listed files with one name: their comment lines name them from the main file",
     {{"/p/app/main.pb",
       "XIncludeFile \"common.pbi\"\nXIncludeFile \"../common.pbi\"\n"
       "XIncludeFile \"lib/common.pbi\"\nXIncludeFile \"/other/COMMON.pbi\"\n"
       "XIncludeFile \"only.pbi\"\n"},
      {"/p/app/common.pbi", ""},
      {"/p/common.pbi", ""},
      {"/p/app/lib/common.pbi", ""},
      {"/other/COMMON.pbi", ""},
      {"/p/app/only.pbi", ""}},
     {{"/p/app/main.pb", {}},
      {"/p/app/common.pbi", {}, "common.pbi"},
      {"/p/app/../common.pbi", {}, "../common.pbi"},
      {"/p/app/lib/common.pbi", {}, "lib/common.pbi"},
      {"/other/COMMON.pbi", {}},  // another name where letter case counts
      {"/p/app/only.pbi", {}}}},

    // The read fails after the file gave its procedures: the file counts as
    // unreadable, and the rest of the run goes on.
    {"a read that fails part way in a file under a platform branch",
     {{"/p/main.pb",
       "CompilerIf #PB_Compiler_OS = #PB_OS_Linux\n"
       "  XIncludeFile \"two.pbi\"\n  XIncludeFile \"one.pbi\"\n"
       "CompilerEndIf\n"
       "Procedure After()\nEndProcedure\n"},
      {"/p/two.pbi", "Procedure One()\nEndProcedure\nProcedure Two()\nEndProcedure\n" +
                         std::string(600000, 'x') + "\n"},
      {"/p/one.pbi", "Procedure One()\nEndProcedure\n" + std::string(600000, 'x') + "\n"}},
     {{"/p/main.pb", {"Declare After()"}}, {"/p/two.pbi", {}}, {"/p/one.pbi", {}}},
     {{kUnreadable, "/p/two.pbi", 0, ""}, {kUnreadable, "/p/one.pbi", 0, ""}},
     false,
     {},
     {{kLinuxX64, {"Declare After()"}}},
     {{"/p/two.pbi", 300000}, {"/p/one.pbi", 300000}}},

    {"conditions that do not parse, and an empty one, are unknown; a branch behind the "
     "CompilerElse is none",
     {{"/p/main.pb",
       "CompilerIf =\n  Procedure A()\n  EndProcedure\nCompilerEndIf\n"
       "CompilerIf )(\n  Procedure B()\n  EndProcedure\nCompilerEndIf\n"
       "CompilerIf 1 1\n  Procedure C()\n  EndProcedure\nCompilerEndIf\n"
       "CompilerIf\n  Procedure D()\n  EndProcedure\nCompilerEndIf\n"
       "CompilerIf #PB_Compiler_OS = #PB_OS_Linux\nCompilerElseIf #PB_Compiler_OS =\n"
       "  Procedure E()\n  EndProcedure\nCompilerEndIf\n"
       "CompilerIf #PB_Compiler_OS = #PB_OS_Linux\nCompilerElse\n  Procedure G()\n"
       "CompilerElseIf #PB_Compiler_64Bit\n  Procedure H()\nCompilerEndIf\n"}},
     {{"/p/main.pb",
       {"CompilerIf #PB_Compiler_OS = #PB_OS_Linux", "CompilerElse", "Declare G()",
        "CompilerEndIf"}}},
     {{kCondition, "/p/main.pb", 1, "CompilerIf ="},
      {kCondition, "/p/main.pb", 5, "CompilerIf )("},
      {kCondition, "/p/main.pb", 9, "CompilerIf 1 1"},
      {kCondition, "/p/main.pb", 13, "CompilerIf"},
      {kCondition, "/p/main.pb", 18, "CompilerElseIf #PB_Compiler_OS ="}}},

    {"conditions in a module's body that decide whether a file is first compiled there or at "
     "the top level are warned, though the module has no list of its own; one around a "
     "procedure only is not",
     {{"/p/main.pb",
       "Module M\n"
       "  CompilerIf Defined(X, #PB_Constant)\n"
       "    XIncludeFile \"a.pbi\"\n"
       "  CompilerEndIf\n"
       "  CompilerIf #UseLog\n"
       "    Procedure Log() : EndProcedure\n"
       "  CompilerEndIf\n"
       "  CompilerIf #Quiet\n"
       "    Procedure Quiet() : EndProcedure\n"
       "  CompilerElseIf #Verbose\n"
       "    XIncludeFile \"b.pbi\"\n"
       "  CompilerEndIf\n"
       "EndModule\n"
       "XIncludeFile \"a.pbi\"\n"
       "XIncludeFile \"b.pbi\"\n"},
      {"/p/a.pbi", "Procedure FromA() : EndProcedure\n"},
      {"/p/b.pbi", "Procedure FromB() : EndProcedure\n"}},
     {{"/p/main.pb", {}}, {"/p/a.pbi", {}}, {"/p/b.pbi", {}}},
     {{kCondition, "/p/main.pb", 2, "CompilerIf Defined(X, #PB_Constant)"},
      {kCondition, "/p/main.pb", 8, "CompilerIf #Quiet"},
      {kCondition, "/p/main.pb", 10, "CompilerElseIf #Verbose"}}},

    {"a file first met under a condition the tool cannot decide, then at the top level, is "
     "compiled at the top level whichever way it goes: its Declare line unframed",
     {{"/p/main.pb",
       "CompilerIf SizeOf(Unknowable) = 8 : XIncludeFile \"a.pbi\" : CompilerEndIf\n"
       "XIncludeFile \"a.pbi\"\n"},
      {"/p/a.pbi", "Procedure FromA()\nEndProcedure\n"}},
     {{"/p/main.pb", {}}, {"/p/a.pbi", {"Declare FromA()"}}},
     {{kCondition, "/p/main.pb", 1, "CompilerIf SizeOf(Unknowable) = 8"}},
     false,
     {},
     {{kWindowsX64, {"Declare FromA()"}}, {kLinuxX64, {"Declare FromA()"}}}},

    {"first met under a Linux x64 middle branch inside an undecided branch, then at the top "
     "level: every platform compiles it at the top level or in the branch",
     {{"/p/main.pb",
       "CompilerIf SizeOf(Unknowable) = 8\n"
       "  CompilerIf #PB_Compiler_OS = #PB_OS_Windows\n"
       "  CompilerElseIf #PB_Compiler_OS = #PB_OS_Linux And #PB_Compiler_Processor = "
       "#PB_Processor_x64\n"
       "    XIncludeFile \"a.pbi\"\n"
       "  CompilerElse\n"
       "  CompilerEndIf\n"
       "CompilerEndIf\n"
       "XIncludeFile \"a.pbi\"\n"},
      {"/p/a.pbi", "Procedure FromA()\nEndProcedure\n"}},
     {{"/p/main.pb", {}}, {"/p/a.pbi", {"Declare FromA()"}}},
     {{kCondition, "/p/main.pb", 1, "CompilerIf SizeOf(Unknowable) = 8"}},
     false,
     {},
     {{kWindowsX64, {"Declare FromA()"}},
      {kLinuxX64, {"Declare FromA()"}},
      {kMacArm64, {"Declare FromA()"}}}},

    {"first met under an undecided branch, then under a Windows branch: only Windows surely "
     "compiles it; under the undecided branch alone nothing does",
     {{"/p/main.pb",
       "CompilerIf #Feature : XIncludeFile \"a.pbi\" : XIncludeFile \"b.pbi\" : CompilerEndIf\n"
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows : XIncludeFile \"a.pbi\" : CompilerEndIf\n"},
      {"/p/a.pbi", "Procedure FromA()\nEndProcedure\n"},
      {"/p/b.pbi", "Procedure FromB()\nEndProcedure\n"}},
     {{"/p/main.pb", {}},
      {"/p/a.pbi", {kIfWindows, "Declare FromA()", "CompilerEndIf"}},
      {"/p/b.pbi", {}}},
     {{kCondition, "/p/main.pb", 1, "CompilerIf #Feature"}},
     false,
     {},
     {{kWindowsX64, {"Declare FromA()"}}, {kLinuxX64, {}}}},

    {"many constructs one after another under an undecided branch, each including the file in "
     "its middle branch, then the file at the top level: one Declare line",
     {{"/p/main.pb", "CompilerIf SizeOf(Unknowable) = 8\n" +
                         [] {
                           // A lambda called on the spot, so that a loop can build part of a text
                           // in the middle of the table's initializer.
                           std::string constructs;
                           // The numbers grow with i so that no two constructs share a condition:
                           // the first tests 500 and then 600, the last 511 and then 611. The file
                           // sits in the middle branch, reached where the version is at least 500
                           // + i and below 600 + i. The include after the undecided branch
                           // compiles the file for whatever did not meet it before, so one
                           // unframed line is expected in spite of the twelve conditional
                           // includes.
                           for (int i = 0; i < 12; ++i)
                             constructs +=
                                 std::string("CompilerIf #PB_Compiler_Version < ") +
                                 std::to_string(500 + i) +
                                 "\nCompilerElseIf #PB_Compiler_Version < " +
                                 std::to_string(600 + i) +
                                 "\nXIncludeFile \"a.pbi\"\nCompilerElse\nCompilerEndIf\n";
                           // A std::string by value, which lets the + on either side of the call
                           // join it to plain literals.
                           return constructs;
                         }() +
                         "CompilerEndIf\nXIncludeFile \"a.pbi\"\n"},
      {"/p/a.pbi", "Procedure A()\nEndProcedure\n"}},
     {{"/p/main.pb", {}}, {"/p/a.pbi", {"Declare A()"}}},
     {{kCondition, "/p/main.pb", 1, "CompilerIf SizeOf(Unknowable) = 8"}}},

    {"a chain of files, each including the next under a Windows branch and again after it: "
     "one section each, no frame",
     {{"/p/main.pb", "XIncludeFile \"f1.pbi\"\n"},
      {"/p/f1.pbi",
       "Procedure F1() : EndProcedure\n"
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows : XIncludeFile \"f2.pbi\" : CompilerEndIf : "
       "XIncludeFile \"f2.pbi\"\n"},
      {"/p/f2.pbi",
       "Procedure F2() : EndProcedure\n"
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows : XIncludeFile \"f3.pbi\" : CompilerEndIf : "
       "XIncludeFile \"f3.pbi\"\n"},
      {"/p/f3.pbi", "Procedure F3() : EndProcedure\n"}},
     {{"/p/main.pb", {}},
      {"/p/f1.pbi", {"Declare F1()"}},
      {"/p/f2.pbi", {"Declare F2()"}},
      {"/p/f3.pbi", {"Declare F3()"}}}},

    {"a file included under a Windows branch and again after it sets an IncludePath: on "
     "Windows the second include comes after it and names another file",
     {{"/p/main.pb",
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows : XIncludeFile \"setup.pbi\" : "
       "CompilerEndIf\n"
       "XIncludeFile \"setup.pbi\"\n"},
      {"/p/setup.pbi", "IncludePath \"inc\"\nProcedure Setup()\nEndProcedure\n"},
      {"/p/inc/setup.pbi", "Procedure IncSetup()\nEndProcedure\n"}},
     {{"/p/main.pb", {}},
      {"/p/setup.pbi", {"Declare Setup()"}, "setup.pbi"},
      {"/p/inc/setup.pbi", {kIfWindows, "Declare IncSetup()", "CompilerEndIf"}, "inc/setup.pbi"}},
     {},
     false,
     {},
     {{kWindowsX64, {"Declare Setup()", "Declare IncSetup()"}}, {kLinuxX64, {"Declare Setup()"}}}},

    // An IncludePath between the two includes: one that leaves the path as
    // it is lets them be one visit, but where the file sets another path it
    // still ends it before the second include.
    {"a file included under a Windows branch, then IncludePath \"\" and the file again: the "
     "path the file sets is ended before the second include",
     {{"/p/main.pb",
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows : XIncludeFile \"setup.pbi\" : "
       "CompilerEndIf\n"
       "IncludePath \"\"\n"
       "XIncludeFile \"setup.pbi\"\n"},
      {"/p/setup.pbi", "IncludePath \"inc\"\nProcedure Setup()\nEndProcedure\n"},
      {"/p/inc/setup.pbi", "Procedure IncSetup()\nEndProcedure\n"}},
     {{"/p/main.pb", {}}, {"/p/setup.pbi", {"Declare Setup()"}}},
     {},
     false,
     {},
     {{kWindowsX64, {"Declare Setup()"}}, {kLinuxX64, {"Declare Setup()"}}}},

    {"an IncludePath between a file's include under a Windows branch and its include after "
     "it: the second names another file",
     {{"/p/main.pb",
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows : XIncludeFile \"a.pbi\" : CompilerEndIf\n"
       "IncludePath \"inc\"\n"
       "XIncludeFile \"a.pbi\"\n"},
      {"/p/a.pbi", "Procedure A()\nEndProcedure\n"},
      {"/p/inc/a.pbi", "Procedure IncA()\nEndProcedure\n"}},
     {{"/p/main.pb", {}},
      {"/p/a.pbi", {kIfWindows, "Declare A()", "CompilerEndIf"}, "a.pbi"},
      {"/p/inc/a.pbi", {"Declare IncA()"}, "inc/a.pbi"}},
     {},
     false,
     {},
     {{kWindowsX64, {"Declare A()", "Declare IncA()"}}, {kLinuxX64, {"Declare IncA()"}}}},

    {"IncludePath \"\" after an IncludePath, between a file's include under a Windows branch "
     "and its include after it: the two name two files",
     {{"/p/main.pb",
       "IncludePath \"inc\"\n"
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows : XIncludeFile \"a.pbi\" : CompilerEndIf\n"
       "IncludePath \"\"\n"
       "XIncludeFile \"a.pbi\"\n"},
      {"/p/a.pbi", "Procedure A()\nEndProcedure\n"},
      {"/p/inc/a.pbi", "Procedure IncA()\nEndProcedure\n"}},
     {{"/p/main.pb", {}},
      {"/p/inc/a.pbi", {kIfWindows, "Declare IncA()", "CompilerEndIf"}, "inc/a.pbi"},
      {"/p/a.pbi", {"Declare A()"}, "a.pbi"}},
     {},
     false,
     {},
     {{kWindowsX64, {"Declare IncA()", "Declare A()"}}, {kLinuxX64, {"Declare A()"}}}},

    {"nested Windows branches, each with a procedure before the next level",
     {{"/p/main.pb",
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows\nProcedure P0() : EndProcedure\n"
       "CompilerIf #PB_Compiler_Processor = #PB_Processor_x64\nProcedure P1() : EndProcedure\n"
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows\nProcedure P2() : EndProcedure\n"
       "CompilerEndIf\nProcedure P3() : EndProcedure\nCompilerEndIf\nCompilerEndIf\n"}},
     {{"/p/main.pb",
       {kIfWindows, "Declare P0()", "CompilerIf #PB_Compiler_Processor = #PB_Processor_x64",
        "Declare P1()", kIfWindows, "Declare P2()", "CompilerEndIf", "Declare P3()",
        "CompilerEndIf", "CompilerEndIf"}}},
     {},
     false,
     {},
     {{kWindowsX64, {"Declare P0()", "Declare P1()", "Declare P2()", "Declare P3()"}},
      {kWindowsX86, {"Declare P0()"}},
      {kLinuxX64, {}}}},

    {"the same Windows condition opening constructs in several files: a file met under it "
     "again is compiled there already, a file its CompilerElse includes is where Windows is "
     "not, a file under a CompilerElseIf of another file's construct only beyond Windows",
     {{"/p/main.pb",
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows : XIncludeFile \"a.pbi\" : CompilerEndIf\n"
       "XIncludeFile \"b.pbi\"\n"
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows\nCompilerElse\nXIncludeFile \"n.pbi\"\n"
       "CompilerEndIf\n"},
      {"/p/b.pbi",
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows : XIncludeFile \"a.pbi\" : CompilerEndIf\n"
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows\nXIncludeFile \"x.pbi\"\nCompilerElse\n"
       "XIncludeFile \"l.pbi\"\nCompilerEndIf\n"
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows\n"
       "CompilerElseIf #PB_Compiler_OS = #PB_OS_MacOS\nXIncludeFile \"m.pbi\"\nCompilerEndIf\n"},
      {"/p/a.pbi", "Procedure A()\nEndProcedure\n"},
      {"/p/x.pbi", "Procedure X()\nEndProcedure\n"},
      {"/p/l.pbi",
       "Procedure L()\nEndProcedure\n"
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows\nXIncludeFile \"m.pbi\"\nCompilerEndIf\n"},
      {"/p/m.pbi", "Procedure M()\nEndProcedure\n"},
      {"/p/n.pbi",
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows\nProcedure NW()\nEndProcedure\n"
       "CompilerEndIf\nProcedure N()\nEndProcedure\n"}},
     {{"/p/main.pb", {}},
      {"/p/a.pbi", {kIfWindows, "Declare A()", "CompilerEndIf"}},
      {"/p/b.pbi", {}},
      {"/p/x.pbi", {kIfWindows, "Declare X()", "CompilerEndIf"}},
      {"/p/l.pbi", {kIfWindows, "CompilerElse", "Declare L()", "CompilerEndIf"}},
      {"/p/m.pbi",
       {kIfWindows, "CompilerElse", kIfWindows, "CompilerElseIf #PB_Compiler_OS = #PB_OS_MacOS",
        "Declare M()", "CompilerEndIf", "CompilerEndIf"}},
      {"/p/n.pbi",
       {kIfWindows, "CompilerElse", kIfWindows, "Declare NW()", "CompilerEndIf", "Declare N()",
        "CompilerEndIf"}}},
     {},
     false,
     {},
     {{kWindowsX64, {"Declare A()", "Declare X()"}},
      {kWindowsX86, {"Declare A()", "Declare X()"}},
      {kLinuxX64, {"Declare L()", "Declare N()"}},
      {kMacArm64, {"Declare L()", "Declare M()", "Declare N()"}}}},
};

// Holds no state; it ties the row type to the tests below. The tables for plain projects, given
// constants and the program's own constants are all instantiated on it, so a check added to one of
// its tests applies to the rows of the three tables.
class CompilerReadingProjects : public ::testing::TestWithParam<Project> {};

// Runs a row once with its own settings and compares the parts of the result in turn: files,
// sections, the list as platforms compile it, warnings, mark and declare file. Sizes are asserted
// before an index is used, so a run with too few sections or warnings stops there and does not
// read past the end; other differences are collected, so that one run shows them together.
TEST_P(CompilerReadingProjects, GiveTheExactList) {
  // Refers to the row held by the test framework for as long as the test runs, which is why
  // nothing is copied here.
  const Project& project = GetParam();
  testing::MemoryFileSystem files;
  // Files the row expects to be unreadable, such as /p/missing.pbi, are simply not added.
  for (const File& file : project.files) files.AddFile(file.path, file.text);
  // Follows the loop that adds the files, so the failing read is set on a file that is already
  // there. In the one row that uses it both files hold their procedures in the first bytes and
  // fail at byte 300,000, after those have been handed out.
  for (const auto& [path, offset] : project.failing_reads) files.FailReadAt(path, offset);
  // Empty for rows whose paths are all absolute; it matters to the row that gives its main file
  // and its home as relative names.
  files.working_directory = project.working_directory;
  CompilerReadingOptions options;
  options.pb_home = project.pb_home;
  // Set outright because the default depends on the system the tests are built for: with the value
  // true that Windows gets, a row such as the one with common.pbi and COMMON.pbi would be read by
  // other rules there.
  options.case_blind = false;
  // Handed over before the run, since given constants count as defined before the first line of
  // the program.
  options.constants = Given(project);
  // The main file is the first file of the row unless the row gives another spelling of it:
  // "./d/main.pb" stands for the file added as /home/u/d/main.pb, and the sections must then name
  // it by the full path.
  const DeclarationRun run = RunCompilerReading(
      files, project.given_main.empty() ? project.files[0].path : project.given_main, options);

  // The expected file list is taken from the sections and not written a second time in the row,
  // which also states the rule that a listed file and a section go together, in the same order.
  std::vector<std::string> listed;
  for (const Section& section : project.sections) listed.push_back(section.path);
  // Catches a file that was read though it should not have been, such as never.pbi in a branch the
  // main-file test rules out, or skip.pbi behind an %IGNOREFILE marker.
  EXPECT_EQ(run.listed_files, listed);
  // Fatal, as the loop below indexes both lists by the run's size.
  ASSERT_EQ(run.sections.size(), project.sections.size());
  for (std::size_t i = 0; i < run.sections.size(); ++i) {
    // Compared again although the file list agreed, because listed_files and the sections' paths
    // are separate fields of the run and could drift apart.
    EXPECT_EQ(run.sections[i].path, project.sections[i].path);
    // The whole text, frames included. A branch that gives no line is left out behind the last one
    // that does, while the earlier branch lines stay: a procedure in the CompilerElse alone is
    // expected as CompilerIf, CompilerElse, Declare, CompilerEndIf, since the CompilerElse means
    // nothing without its CompilerIf.
    EXPECT_EQ(run.sections[i].text, Join(project.sections[i].lines)) << project.sections[i].path;
    // A second look at the same text by a checker that does not know the row, so an expectation
    // written wrongly in the table cannot pass merely because the run agrees with it.
    EXPECT_TRUE(testing::PassesDeclareListCheck(run.sections[i].text)) << run.sections[i].text;
    // Shows which name the comment line gets: with common.pbi, ../common.pbi and lib/common.pbi in
    // one list the bare name would not tell them apart, so the path from the main file is
    // expected.
    EXPECT_EQ(run.sections[i].heading, project.sections[i].heading) << project.sections[i].path;
  }
  // The sections joined as one text, because a platform compiles the whole list and a procedure
  // declared in two sections would show up only here.
  std::string list;
  // Sections without text add no separator. Texts "", "Declare A()", "" and "Declare B()" give two
  // lines with one CR LF between them, and no empty line in front or in the middle.
  for (const RunSection& section : run.sections)
    list += (list.empty() || section.text.empty() ? "" : "\r\n") + section.text;
  // Tests what the frames do and not how they are worded. In the row where IncludePath differs by
  // branch, Windows x64 must be left with WinImpl alone, and Linux x64 and macOS with LinImpl and
  // LinPart.
  for (const PlatformList& platform : project.platforms) {
    // Made anew for each platform, so lines evaluated for one cannot be counted for the next.
    Lines declares;
    // A false result means the list could not be evaluated for this platform at all; the whole
    // list is printed then, since a single section may look right by itself.
    EXPECT_TRUE(testing::CompiledDeclares(list, platform.platform, &declares)) << list;
    // Compares order and number as well, so a procedure declared twice on one platform fails here
    // even if each of its frames is well formed.
    EXPECT_EQ(declares, platform.declares) << platform.platform.name;
  }
  // An extra warning is as much a failure as one too few: a condition that the constants decide,
  // or one in a module without a marker that frames procedures alone, must stay silent.
  ASSERT_EQ(run.warnings.size(), project.warnings.size());
  // The index is printed with a failure, as the warnings of a row often share a path and a kind.
  for (std::size_t i = 0; i < run.warnings.size(); ++i) {
    EXPECT_EQ(run.warnings[i].kind, project.warnings[i].kind) << i;
    EXPECT_EQ(run.warnings[i].path, project.warnings[i].path) << i;
    EXPECT_EQ(run.warnings[i].line, project.warnings[i].line) << i;
    // The statement alone, without what follows a colon or a semicolon: "CompilerElseIf #MyFlag ;
    // set by the program" is expected as "CompilerElseIf #MyFlag".
    EXPECT_EQ(run.warnings[i].statement, project.warnings[i].statement) << i;
  }
  EXPECT_EQ(run.begins_with_bom, project.bom);
  // Empty in most rows. Where a marker stands, the path is resolved like an include's name
  // although the file itself need not exist: /p/decl.pbi is expected in a row that adds no such
  // file, and without an unreadable warning.
  EXPECT_EQ(run.declare_file, project.declare_file);
  // Holds for the rows of the three tables, as none of them has a marker inside a module. Rows
  // with such markers belong in the module table, whose test compares the lists.
  EXPECT_TRUE(run.modules.empty());  // no module names a declare file of its own
}

// The reader's blocks end anywhere, inside a line, a CR LF or the mark: the
// list and the warnings, line numbers included, do not change.
TEST_P(CompilerReadingProjects, EveryBlockSizeGivesTheSameRun) {
  // The row's expected values are not used here; the run in one block size is measured against the
  // run in another. A row therefore takes part even if its settings differ from those of the first
  // test.
  const Project& project = GetParam();
  testing::MemoryFileSystem files;
  for (const File& file : project.files) files.AddFile(file.path, file.text);
  CompilerReadingOptions options;
  // Fixed, and the main file is taken by its full path below, so the row with a relative home is
  // read with a home where its h.pbi does not lie. That is no matter here, as both runs being
  // compared see the same.
  options.pb_home = "/pb/";
  options.case_blind = false;
  options.constants = Given(project);
  // The yardstick, read with the default block size. It must be made before read_block_size is
  // changed in the loop, as the same options object is used again.
  const DeclarationRun whole = RunCompilerReading(files, project.files[0].path, options);
  // With 1 every byte comes alone, so the three bytes of a mark and the two of a CR LF are split
  // for sure; 2 and 7 put the ends at shifting places within words and literals; 64 cuts longer
  // lines now and then.
  for (std::size_t block : {1, 2, 7, 64}) {
    // Adds the block size to the message of a failure inside the loop; without it the four rounds
    // could not be told apart.
    SCOPED_TRACE(block);
    options.read_block_size = block;
    const DeclarationRun run = RunCompilerReading(files, project.files[0].path, options);
    EXPECT_EQ(run.listed_files, whole.listed_files);
    // Fatal for the same reason as in the test above: the texts are compared by index.
    ASSERT_EQ(run.sections.size(), whole.sections.size());
    // The texts cover what a cut could spoil most visibly: a keyword, a literal holding a
    // semicolon or a header continued over several lines.
    for (std::size_t i = 0; i < run.sections.size(); ++i)
      EXPECT_EQ(run.sections[i].text, whole.sections[i].text) << i;
    ASSERT_EQ(run.warnings.size(), whole.warnings.size());
    for (std::size_t i = 0; i < run.warnings.size(); ++i) {
      // A CR LF split between two blocks and counted as two line ends would move every later
      // number, so this comparison is the one that catches it.
      EXPECT_EQ(run.warnings[i].line, whole.warnings[i].line) << i;
      // Joined from several lines where the statement is continued, so a block that ends within
      // the continuation must not leave a mark on the text.
      EXPECT_EQ(run.warnings[i].statement, whole.warnings[i].statement) << i;
    }
    // The mark is three bytes long and with a block of 1 or 2 never arrives whole, yet it must be
    // recognised all the same.
    EXPECT_EQ(run.begins_with_bom, whole.begins_with_bom);
  }
}

// The table is handed to both tests of the suite, so each row gives two test cases. The prefix is
// part of their names and must differ from the other instantiations of this suite.
INSTANTIATE_TEST_SUITE_P(Table, CompilerReadingProjects, ::testing::ValuesIn(kProjects),
                         [](const ::testing::TestParamInfo<Project>& info) {
                           // The framework takes letters, digits and underscores in a test name,
                           // while the rows are named in prose with blanks and quotes. The index
                           // counts from 0: Project0 is the row about XIncludeFile twice.
                           return "Project" + std::to_string(info.index);
                         });

// Constants given from outside decide the main code's conditions, where
// they stand in a condition or give an include's name; a module's body may
// not see them.
const Project kGivenConstantProjects[] = {
    {"given constants decide",
     {{"/p/main.pb",
       "CompilerIf #CompileWindows\n"
       "  Procedure OnWindows()\n  EndProcedure\n"
       "CompilerElse\n"
       "  Procedure Elsewhere()\n  EndProcedure\n"
       "CompilerEndIf\n"
       "CompilerIf Defined(DEMO, #PB_Constant) = 0 : #DEMO = 0 : CompilerEndIf\n"
       "CompilerIf #DEMO And #PB_Compiler_OS = #PB_OS_Linux\n"
       "  Procedure DemoOnLinux()\n  EndProcedure\n"
       "CompilerEndIf\n"
       "CompilerIf #BUILD_DIRECTORY = \"..\\Build\\x64\\ide\\\"\n"
       "  XIncludeFile \"a.pbi\"\n"
       "CompilerEndIf\n"},
      {"/p/a.pbi", "Procedure FromA()\nEndProcedure\n"}},
     {{"/p/main.pb",
       {"Declare OnWindows()", "CompilerIf 1 And #PB_Compiler_OS = #PB_OS_Linux",
        "Declare DemoOnLinux()", "CompilerEndIf"}},
      {"/p/a.pbi", {"Declare FromA()"}}},
     {},
     false,
     {},
     {{kLinuxX64, {"Declare OnWindows()", "Declare DemoOnLinux()", "Declare FromA()"}},
      {kWindowsX64, {"Declare OnWindows()", "Declare FromA()"}}},
     {},
     {},
     {},
     "/pb/",
     {"CompileWindows=1", "#DEMO=1", "BUILD_DIRECTORY=..\\Build\\x64\\ide\\"}},
    {"not in a module's body",
     {{"/p/main.pb",
       "Module M\n"
       "  CompilerIf #X\n    Procedure InModule()\n    EndProcedure\n  CompilerEndIf\n"
       "EndModule\n"
       "CompilerIf #X = 1\n  Procedure Main()\n  EndProcedure\nCompilerEndIf\n"}},
     {{"/p/main.pb", {"Declare Main()"}}},
     {},
     false,
     {},
     {},
     {},
     {},
     {},
     "/pb/",
     {"X=1"}},
    {"a value the tool cannot fold",
     {{"/p/main.pb",
       "CompilerIf #SIZE = 8\n  Procedure Wide()\n  EndProcedure\nCompilerEndIf\n"
       "CompilerIf #NAME$ = \"x\"\n  Procedure Named()\n  EndProcedure\nCompilerEndIf\n"}},
     {{"/p/main.pb", {"Declare Named()"}}},
     {{kCondition, "/p/main.pb", 1, "CompilerIf #SIZE = 8"}},
     false,
     {},
     {},
     {},
     {},
     {},
     "/pb/",
     {"SIZE=SizeOf(Integer)", "NAME$=\"x\""}},
    {"include names from given strings",
     {{"/p/main.pb",
       "XIncludeFile \"sub\" + #Separator + \"b.pbi\"\n"
       "IncludePath #Sources$\n"
       "XIncludeFile \"c.pbi\"\n"
       "Module M\n  XIncludeFile #Sources$ + \"d.pbi\"\nEndModule\n"},
      {"/p/sub/b.pbi", "Procedure FromB()\nEndProcedure\n"},
      {"/p/src/c.pbi", "Procedure FromC()\nEndProcedure\n"},
      {"/p/src/d.pbi", "Procedure FromD()\nEndProcedure\n"}},
     {{"/p/main.pb", {}}, {"/p/sub/b.pbi", {"Declare FromB()"}}, {"/p/src/c.pbi", {"Declare FromC()"}}},
     {{kInclude, "/p/main.pb", 5, "XIncludeFile #Sources$ + \"d.pbi\""}},
     false,
     {},
     {},
     {},
     {},
     {},
     "/pb/",
     {"Separator=/", "Sources$=src/"}},
};
// Rows that fill the last field of Project. In the first, DEMO is given as 1, so the default 0
// behind Defined() is not taken, and "#DEMO And #PB_Compiler_OS = #PB_OS_Linux" is expected as "1
// And #PB_Compiler_OS = #PB_OS_Linux": the known part is filled in and the platform part stays. A
// given value that cannot be folded, SizeOf(Integer), leaves its condition undecided and warned.
INSTANTIATE_TEST_SUITE_P(Given, CompilerReadingProjects, ::testing::ValuesIn(kGivenConstantProjects),
                         [](const ::testing::TestParamInfo<Project>& info) {
                           // The index starts again at 0 for this table; the prefix Given keeps
                           // these names apart from those of the first table.
                           return "Project" + std::to_string(info.index);
                         });

// The program's own constants, in compile order and per platform: a
// condition they decide alike everywhere gives no frame; one they decide
// per platform is written as the platform condition under which it holds.
const std::string kFlagsFile =
    "CompilerSelect #PB_Compiler_OS\n"
    "  CompilerCase #PB_OS_Windows\n"
    "    #CompileWindows = 1\n    #CompileLinux = 0\n    #CompileMac = 0\n"
    "  CompilerCase #PB_OS_Linux\n"
    "    #CompileWindows = 0\n    #CompileLinux = 1\n    #CompileMac = 0\n"
    "  CompilerDefault\n"
    "    #CompileWindows = 0\n    #CompileLinux = 0\n    #CompileMac = 1\n"
    "CompilerEndSelect\n"
    "CompilerIf Defined(DEMO, #PB_Constant) = 0 : #DEMO = 0 : CompilerEndIf\n"
    "CompilerIf Defined(SpiderBasic, #PB_Constant) = 0\n  #SpiderBasic = 0\nCompilerEndIf\n";
// Reads the flags the file above defines, in every way the rows need. CompileMac | CompileLinux is
// 0 | 0 on Windows, 0 | 1 on Linux and 1 | 0 in the default case, so Unix must be framed. DEMO is
// 0 unless given from outside, so Demo drops out without a warning, and Not #SpiderBasic is true
// everywhere, so Full needs no frame. Like its neighbours it must stand above the table, whose
// rows copy it when they are initialised.
const std::string kFlagsMain =
    "XIncludeFile \"CompilerFlags.pb\"\n"
    "CompilerIf #CompileWindows\n  Procedure WinOnly()\n  EndProcedure\n"
    "CompilerElse\n  Procedure NotWindows()\n  EndProcedure\nCompilerEndIf\n"
    "CompilerIf #CompileMac | #CompileLinux\n  Procedure Unix()\n  EndProcedure\nCompilerEndIf\n"
    "CompilerIf #DEMO\n  Procedure Demo()\n  EndProcedure\nCompilerEndIf\n"
    "CompilerIf Not #SpiderBasic\n  Procedure Full()\n  EndProcedure\nCompilerEndIf\n";
// The condition expected for CompileMac | CompileLinux. It joins with Or the two branches of the
// CompilerSelect in which the value is not 0: the Linux case, reached when the Windows case did
// not match, and the default, reached when neither did. On Windows both halves are false, on Linux
// the first holds, on macOS the second. A shorter condition would mean the same, but the text is
// compared as it stands.
const std::string kNotWindowsOrLinux =
    "CompilerIf (Not (#PB_Compiler_OS = #PB_OS_Windows) And (#PB_Compiler_OS = #PB_OS_Linux)) Or "
    "(Not (#PB_Compiler_OS = #PB_OS_Windows) And Not (#PB_Compiler_OS = #PB_OS_Linux))";

const Project kProgramConstantProjects[] = {
    {"a flags file under CompilerSelect #PB_Compiler_OS, with defaults a build may override",
     {{"/p/main.pb", kFlagsMain}, {"/p/CompilerFlags.pb", kFlagsFile}},
     {{"/p/main.pb",
       {kIfWindows, "Declare WinOnly()", "CompilerElse", "Declare NotWindows()", "CompilerEndIf",
        kNotWindowsOrLinux, "Declare Unix()", "CompilerEndIf", "Declare Full()"}},
      {"/p/CompilerFlags.pb", {}}},
     {},
     false,
     {},
     {{kWindowsX64, {"Declare WinOnly()", "Declare Full()"}},
      {kWindowsX86, {"Declare WinOnly()", "Declare Full()"}},
      {kLinuxX64, {"Declare NotWindows()", "Declare Unix()", "Declare Full()"}},
      {kMacArm64, {"Declare NotWindows()", "Declare Unix()", "Declare Full()"}}}},

    {"the same flags file with --constant DEMO=1: the given value wins over the default",
     {{"/p/main.pb", kFlagsMain}, {"/p/CompilerFlags.pb", kFlagsFile}},
     {{"/p/main.pb",
       {kIfWindows, "Declare WinOnly()", "CompilerElse", "Declare NotWindows()", "CompilerEndIf",
        kNotWindowsOrLinux, "Declare Unix()", "CompilerEndIf", "Declare Demo()", "Declare Full()"}},
      {"/p/CompilerFlags.pb", {}}},
     {},
     false,
     {},
     {{kWindowsX64, {"Declare WinOnly()", "Declare Demo()", "Declare Full()"}},
      {kLinuxX64, {"Declare NotWindows()", "Declare Unix()", "Declare Demo()", "Declare Full()"}}},
     {},
     {},
     {},
     "/pb/",
     {"DEMO=1"}},

    {"compile order: a constant before its definition, one defined under an undecided branch, "
     "Enumeration blocks, a module's constants, Defined() of procedures and modules",
     {{"/p/main.pb",
       "CompilerIf #Later\n  Procedure Early()\n  EndProcedure\nCompilerEndIf\n"          // 1
       "#Later = 1\n"                                                                      // 5
       "CompilerIf #Later\n  Procedure AfterIt()\n  EndProcedure\nCompilerEndIf\n"        // 6
       "Enumeration\n  #A\n  #B\n  #C = 10\n  #D\nEndEnumeration\n"                       // 10
       "CompilerIf #D = 11 And #B = 1\n  Procedure Counted()\n  EndProcedure\nCompilerEndIf\n"  // 16
       "EnumerationBinary\n  #F1\n  #F2\n  #F3\nEndEnumeration\n"                         // 20
       "CompilerIf #F3 = 4\n  Procedure Binary()\n  EndProcedure\nCompilerEndIf\n"       // 25
       "CompilerIf SizeOf(Integer) = 8\n  #Maybe = 1\nCompilerEndIf\n"                    // 29
       "CompilerIf #Maybe\n  Procedure Perhaps()\n  EndProcedure\nCompilerEndIf\n"       // 32
       "DeclareModule M\n  #Public = 2\nEndDeclareModule\n"                                // 36
       "Module M\n  #Private = 3\nEndModule\n"                                             // 39
       "CompilerIf M::#Public = 2\n  Procedure Qualified()\n  EndProcedure\nCompilerEndIf\n"  // 42
       "CompilerIf Defined(Private, #PB_Constant)\n  Procedure SeesPrivate()\n  EndProcedure\n"
       "CompilerEndIf\n"                                                                   // 46
       "Procedure Helper()\nEndProcedure\n"                                                // 50
       "CompilerIf Defined(Helper, #PB_Procedure) And Defined(M, #PB_Module)\n"           // 52
       "  Procedure AfterHelper()\n  EndProcedure\nCompilerEndIf\n"
       "CompilerIf Defined(Nobody, #PB_Procedure)\n  Procedure IfListed()\n  EndProcedure\n"  // 56
       "CompilerEndIf\n"}},
     {{"/p/main.pb",
       {"Declare AfterIt()", "Declare Counted()", "Declare Binary()", "Declare Qualified()",
        "Declare Helper()", "Declare AfterHelper()"}}},
     {{kCondition, "/p/main.pb", 1, "CompilerIf #Later"},
      {kCondition, "/p/main.pb", 29, "CompilerIf SizeOf(Integer) = 8"},
      {kCondition, "/p/main.pb", 32, "CompilerIf #Maybe"},
      {kCondition, "/p/main.pb", 56, "CompilerIf Defined(Nobody, #PB_Procedure)"}}},

    {"a string constant with a value per platform, compared",
     {{"/p/main.pb",
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows\n  #Separator$ = \"\\\"\n"
       "CompilerElse\n  #Separator$ = \"/\"\nCompilerEndIf\n"
       "CompilerIf #Separator$ = \"/\"\n  Procedure Slashes()\n  EndProcedure\nCompilerEndIf\n"
       "CompilerIf #Separator$ <> \"\"\n  Procedure Everywhere()\n  EndProcedure\nCompilerEndIf\n"}},
     {{"/p/main.pb",
       {"CompilerIf Not (#PB_Compiler_OS = #PB_OS_Windows)", "Declare Slashes()", "CompilerEndIf",
        "Declare Everywhere()"}}},
     {},
     false,
     {},
     {{kWindowsX86, {"Declare Everywhere()"}},
      {kLinuxX64, {"Declare Slashes()", "Declare Everywhere()"}},
      {kMacArm64, {"Declare Slashes()", "Declare Everywhere()"}}}},

    {"a file the constants decide in, met again on other platforms with other values",
     {{"/p/main.pb",
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows\n  #Mode = 1\n  XIncludeFile \"a.pbi\"\n"
       "CompilerElse\n  #Mode = 2\nCompilerEndIf\n"
       "XIncludeFile \"a.pbi\"\n"},
      {"/p/a.pbi", "CompilerIf #Mode = 1\n  Procedure ModeOne()\n  EndProcedure\nCompilerEndIf\n"}},
     {{"/p/main.pb", {}}, {"/p/a.pbi", {kIfWindows, "Declare ModeOne()", "CompilerEndIf"}}},
     {},
     false,
     {},
     {{kWindowsX64, {"Declare ModeOne()"}}, {kLinuxX64, {}}, {kMacArm64, {}}}},

    {"include names and an IncludePath built from a string constant with a value per platform",
     {{"/p/main.pb",
       "XIncludeFile \"flags.pbi\"\n"
       "XIncludeFile #Dir$ + \"common.pbi\"\n"
       "IncludePath \"inc-\" + #Dir$\n"
       "XIncludeFile \"x.pbi\"\n"},
      {"/p/flags.pbi",
       "CompilerIf #PB_Compiler_OS = #PB_OS_Windows\n  #Dir$ = \"win/\"\n"
       "CompilerElse\n  #Dir$ = \"unix/\"\nCompilerEndIf\n"},
      {"/p/win/common.pbi", "Procedure WinCommon()\nEndProcedure\n"},
      {"/p/unix/common.pbi", "Procedure UnixCommon()\nEndProcedure\n"},
      {"/p/inc-win/x.pbi", "Procedure WinX()\nEndProcedure\n"},
      {"/p/inc-unix/x.pbi", "Procedure UnixX()\nEndProcedure\n"}},
     {{"/p/main.pb", {}},
      {"/p/flags.pbi", {}},
      {"/p/win/common.pbi", {kIfWindows, "Declare WinCommon()", "CompilerEndIf"}, "win/common.pbi"},
      {"/p/unix/common.pbi",
       {kIfWindows, "CompilerElse", "Declare UnixCommon()", "CompilerEndIf"},
       "unix/common.pbi"},
      {"/p/inc-win/x.pbi", {kIfWindows, "Declare WinX()", "CompilerEndIf"}, "inc-win/x.pbi"},
      {"/p/inc-unix/x.pbi",
       {kIfWindows, "CompilerElse", "Declare UnixX()", "CompilerEndIf"},
       "inc-unix/x.pbi"}},
     {},
     false,
     {},
     {{kWindowsX64, {"Declare WinCommon()", "Declare WinX()"}},
      {kLinuxX64, {"Declare UnixCommon()", "Declare UnixX()"}},
      {kMacArm64, {"Declare UnixCommon()", "Declare UnixX()"}}}},

    {"CompilerSelect on a constant the same everywhere, and on one with a value per platform",
     {{"/p/main.pb",
       "#Example = 2\n"
       "CompilerSelect #Example\n"
       "  CompilerCase 1\n    Procedure One()\n    EndProcedure\n"
       "  CompilerCase 2, 3\n    Procedure TwoOrThree()\n    EndProcedure\n"
       "  CompilerDefault\n    Procedure Other()\n    EndProcedure\n"
       "CompilerEndSelect\n"                                                            // 12
       "CompilerSelect #Example * 10\n  CompilerCase 5\n"
       "  CompilerDefault\n    Procedure NotFive()\n    EndProcedure\nCompilerEndSelect\n"  // 13
       "CompilerIf #PB_Compiler_OS = #PB_OS_Linux : #Mode = 1 : CompilerElse : #Mode = 2 : "
       "CompilerEndIf\n"                                                                // 19
       "CompilerSelect #Mode\n  CompilerCase 1\n    Procedure ModeOne()\n    EndProcedure\n"
       "CompilerEndSelect\n"}},                                                         // 20
     {{"/p/main.pb", {"Declare TwoOrThree()", "Declare NotFive()"}}},
     {{kCondition, "/p/main.pb", 20, "CompilerSelect #Mode"}},
     false,
     {},
     {{kWindowsX64, {"Declare TwoOrThree()", "Declare NotFive()"}},
      {kLinuxX64, {"Declare TwoOrThree()", "Declare NotFive()"}}}},
};
// The same two tests again, now for rows in which the program's own definitions decide. They rely
// on program_constants keeping its default of true, which neither test changes.
INSTANTIATE_TEST_SUITE_P(Program, CompilerReadingProjects,
                         ::testing::ValuesIn(kProgramConstantProjects),
                         [](const ::testing::TestParamInfo<Project>& info) {
                           // Project0 and Project1 here are the flags file without and with DEMO
                           // given; they share their sources and differ in the expected Demo line.
                           return "Project" + std::to_string(info.index);
                         });

// A module's own declare file.
struct ModuleList {
  // Spelled as in the Module statement and not as in DeclareModule: a block "DeclareModule Shapes"
  // followed by "Module shapes" is expected as "shapes".
  std::string name;
  // The full path the marker inside the module names. It also tells the reading which file to
  // leave out of the scan, even where a later include without a marker meets it again.
  std::string declare_file;
  // Unlike the program's sections, which hold a file even if it gives nothing, so a file can stand
  // in that list with an empty text and be absent here. A module whose body gives no line keeps
  // its entry with no sections at all.
  std::vector<Section> sections;  // only the files that give a line
  // Expected true in the row where the included store_impl.pbi begins with a mark although main.pb
  // has none; the program's own list begins with one there too.
  bool bom = false;
};

// Projects with markers in modules: the program's list as it stays, the
// warnings, and each module's list.
struct ModuleProject {
  // Prose that states the rule under test; the test case itself is named by the row's index.
  const char* name;
  std::vector<File> files;        // the first is the main file
  // Paths and lines as in Project. Files included by a module stay listed here, with an empty text
  // where the module alone compiles them.
  std::vector<Section> sections;  // the program's list
  std::vector<Warning> warnings = {};
  // Stands for the program's list alone; a module has its own flag in ModuleList.
  bool bom = false;
  // The program's own, from a marker outside the modules. A marker within a module must leave this
  // empty.
  std::string declare_file = {};
  // In the order in which the run gives them, for modules that have a marker. A module without one
  // must not appear, whatever its body holds.
  std::vector<ModuleList> modules = {};
};

// A module's list holds the procedures of its body that nothing declares yet. In the first row the
// DeclareModule block declares Area, NAME and Ratio, which cover Area, Name and ratio whatever the
// letter case, so Helper and Exported remain; InMacro is a macro's text and Main belongs to the
// program. A Declare written by hand in the body counts as well, under a platform branch or an
// undecided one, but not within a macro or in a branch that is never compiled, as the last row
// shows.
const ModuleProject kModuleProjects[] = {
    {"a module with public and private procedures: the DeclareModule block's, in any letter "
     "case, are declared already",
     {{"/p/main.pb",
       "DeclareModule Shapes\n"
       "  Declare Area(w, h)\n"
       "  Declare.s NAME(id) : DeclareC.d Ratio()\n"
       "EndDeclareModule\n"
       "Module shapes\n"
       "  XIncludeFile \"shapes_declares.pbi\" ; %DECLAREFILE\n"
       "  Procedure Area(w, h)\n    ProcedureReturn Helper(w) * h\n  EndProcedure\n"
       "  Procedure.s Name(id) : EndProcedure\n"
       "  ProcedureC.d ratio() : EndProcedure\n"
       "  Procedure Helper(w, scale = 2) ; private\n    ProcedureReturn w\n  EndProcedure\n"
       "  Runtime ProcedureDLL.s Exported(a,\n      b)\n  EndProcedure\n"
       "  Macro Twice(x) : Procedure InMacro() : EndProcedure : EndMacro\n"
       "EndModule\n"
       "Procedure Main()\nEndProcedure\n"}},
     {{"/p/main.pb", {"Declare Main()"}}},
     {},
     false,
     {},
     {{"shapes",
       "/p/shapes_declares.pbi",
       {{"/p/main.pb", {"Declare Helper(w, scale = 2)", "DeclareDLL.s Exported(a, b)"}}}}}},

    {"a module whose body includes a file: the file's procedures are the module's, its own "
     "sections in list order; the DeclareModule block in another file",
     {{"/p/main.pb",
       "XIncludeFile \"iface.pbi\"\n"
       "Module Store\n"
       "  XIncludeFile \"store_declares.pbi\" ; %DECLAREFILE\n"
       "  Procedure Open() : EndProcedure\n"
       "  XIncludeFile \"impl/store_impl.pbi\"\n"
       "  Procedure Later() : EndProcedure\n"
       "EndModule\n"},
      {"/p/iface.pbi", "DeclareModule Store\n  Declare Open()\nEndDeclareModule\n"},
      {"/p/impl/store_impl.pbi",
       "\xEF\xBB\xBFXIncludeFile \"deeper.pbi\"\nProcedure Load(file.s) : EndProcedure\n"},
      {"/p/impl/deeper.pbi", "Procedure Deep() : EndProcedure\n"}},
     {{"/p/main.pb", {}},
      {"/p/iface.pbi", {}},
      {"/p/impl/store_impl.pbi", {}},
      {"/p/impl/deeper.pbi", {}}},
     {},
     true,
     {},
     {{"Store",
       "/p/store_declares.pbi",
       {{"/p/main.pb", {"Declare Later()"}},
        {"/p/impl/store_impl.pbi", {"Declare Load(file.s)"}},
        {"/p/impl/deeper.pbi", {"Declare Deep()"}}},
       true}}},

    {"two modules with a file each, and the program's own declare file",
     {{"/p/main.pb",
       "XIncludeFile \"declares.pbi\" ; %DECLAREFILE\n"
       "XIncludeFile \"a.pbi\"\n"
       "XIncludeFile \"b.pbi\"\n"
       "Procedure Main() : EndProcedure\n"},
      {"/p/a.pbi",
       "Module A\n  XIncludeFile \"a_declares.pbi\" ; %DECLAREFILE\n"
       "  Procedure Run() : EndProcedure\nEndModule\n"
       "Procedure GlobalA() : EndProcedure\n"},
      {"/p/b.pbi",
       "Module B\n  IncludeFile #PB_Compiler_FilePath + \"b_declares.pbi\" ; %DECLAREFILE\n"
       "  Procedure Run() : EndProcedure\nEndModule\n"}},
     {{"/p/main.pb", {"Declare Main()"}}, {"/p/a.pbi", {"Declare GlobalA()"}}, {"/p/b.pbi", {}}},
     {},
     false,
     "/p/declares.pbi",
     {{"A", "/p/a_declares.pbi", {{"/p/a.pbi", {"Declare Run()"}}}},
      {"B", "/p/b_declares.pbi", {{"/p/b.pbi", {"Declare Run()"}}}}}},

    {"frames in a module: platform branches around the module, the include and the procedure; "
     "an unknown condition warned and left out; the main-file test decided",
     {{"/p/main.pb",
       "CompilerIf #PB_Compiler_OS <> #PB_OS_MacOS\n"
       "Module Sys\n"
       "  XIncludeFile \"sys_declares.pbi\" ; %DECLAREFILE\n"
       "  CompilerIf #PB_Compiler_OS = #PB_OS_Windows\n"
       "    Procedure WinOnly() : EndProcedure\n"
       "  CompilerElse\n"
       "    XIncludeFile \"posix.pbi\"\n"
       "  CompilerEndIf\n"
       "  CompilerIf #UseLog\n"
       "    Procedure Log() : EndProcedure\n"
       "  CompilerEndIf\n"
       "  CompilerIf #PB_Compiler_IsMainFile\n"
       "    Procedure Test() : EndProcedure\n"
       "  CompilerEndIf\n"
       "  Procedure Both() : EndProcedure\n"
       "EndModule\n"
       "CompilerEndIf\n"},
      {"/p/posix.pbi", "Procedure Posix() : EndProcedure\n"}},
     {{"/p/main.pb", {}}, {"/p/posix.pbi", {}}},
     {{kCondition, "/p/main.pb", 9, "CompilerIf #UseLog"}},
     false,
     {},
     {{"Sys",
       "/p/sys_declares.pbi",
       {{"/p/main.pb",
         {"CompilerIf #PB_Compiler_OS <> #PB_OS_MacOS",
          "CompilerIf #PB_Compiler_OS = #PB_OS_Windows", "Declare WinOnly()", "CompilerEndIf",
          "Declare Test()", "Declare Both()", "CompilerEndIf"}},
        {"/p/posix.pbi",
         {"CompilerIf #PB_Compiler_OS <> #PB_OS_MacOS",
          "CompilerIf #PB_Compiler_OS = #PB_OS_Windows", "CompilerElse", "Declare Posix()",
          "CompilerEndIf", "CompilerEndIf"}}}}}},

    {"without a marker a module changes nothing: no list of its own, no warning from its body",
     {{"/p/main.pb",
       "Module Quiet\n"
       "  CompilerIf #UseLog\n    Procedure Log() : EndProcedure\n  CompilerEndIf\n"
       "  Procedure Hidden() : EndProcedure\n"
       "EndModule\n"}},
     {{"/p/main.pb", {}}}},

    {"a second marker in one module, one in a DeclareModule block, one in a macro: warned, and "
     "each read as a plain include",
     {{"/p/main.pb",
       "DeclareModule M\n  XIncludeFile \"in_iface.pbi\" ; %DECLAREFILE\nEndDeclareModule\n"
       "Module M\n"
       "  XIncludeFile \"m_declares.pbi\" ; %DECLAREFILE\n"
       "  XIncludeFile \"again.pbi\" ; %DECLAREFILE\n"
       "  Macro Mac() : XIncludeFile \"in_macro.pbi\" ; %DECLAREFILE\n  EndMacro\n"
       "  Procedure P() : EndProcedure\n"
       "EndModule\n"},
      {"/p/in_iface.pbi", "Declare FromIface()\n"},
      {"/p/again.pbi", "Procedure Again() : EndProcedure\n"},
      {"/p/in_macro.pbi", "Procedure InMacro() : EndProcedure\n"}},
     {{"/p/main.pb", {}}, {"/p/in_iface.pbi", {}}, {"/p/again.pbi", {}}, {"/p/in_macro.pbi", {}}},
     {{kMarker, "/p/main.pb", 2, "XIncludeFile \"in_iface.pbi\""},
      {kMarker, "/p/main.pb", 6, "XIncludeFile \"again.pbi\""},
      {kMarker, "/p/main.pb", 7, "XIncludeFile \"in_macro.pbi\""}},
     false,
     {},
     {{"M",
       "/p/m_declares.pbi",
       {{"/p/main.pb", {"Declare P()"}}, {"/p/again.pbi", {"Declare Again()"}}}}}},

    {"a module's file that cannot be read gives no line; a module whose body gives none has a "
     "list without sections",
     {{"/p/main.pb",
       "Module M\n"
       "  XIncludeFile \"m_declares.pbi\" ; %DECLAREFILE\n"
       "  XIncludeFile \"missing.pbi\"\n"
       "EndModule\n"}},
     {{"/p/main.pb", {}}, {"/p/missing.pbi", {}}},
     {{kUnreadable, "/p/missing.pbi", 0, ""}},
     false,
     {},
     {{"M", "/p/m_declares.pbi", {}}}},

    {"a file first met in a module's body belongs to the module; where only some platforms "
     "meet it there first, the others' program list has it",
     {{"/p/main.pb",
       "Module M\n"
       "  XIncludeFile \"m_declares.pbi\" ; %DECLAREFILE\n"
       "  XIncludeFile \"shared.pbi\"\n"
       "  CompilerIf #PB_Compiler_OS = #PB_OS_Windows\n    XIncludeFile \"win.pbi\"\n"
       "  CompilerEndIf\n"
       "EndModule\n"
       "XIncludeFile \"shared.pbi\"\n"
       "XIncludeFile \"win.pbi\"\n"},
      {"/p/shared.pbi", "Procedure Shared() : EndProcedure\n"},
      {"/p/win.pbi", "Procedure Win() : EndProcedure\n"}},
     {{"/p/main.pb", {}},
      {"/p/shared.pbi", {}},
      {"/p/win.pbi",
       {"CompilerIf #PB_Compiler_OS = #PB_OS_Windows", "CompilerElse", "Declare Win()",
        "CompilerEndIf"}}},
     {},
     false,
     {},
     {{"M",
       "/p/m_declares.pbi",
       {{"/p/shared.pbi", {"Declare Shared()"}},
        {"/p/win.pbi",
         {"CompilerIf #PB_Compiler_OS = #PB_OS_Windows", "Declare Win()", "CompilerEndIf"}}}}}},

    {"a file a marker names stays out of the scan where an include meets it again",
     {{"/p/main.pb",
       "XIncludeFile \"declares.pbi\" ; %DECLAREFILE\n"
       "Module M\n  XIncludeFile \"m_declares.pbi\" ; %DECLAREFILE\n"
       "  Procedure P() : EndProcedure\nEndModule\n"
       "XIncludeFile \"m_declares.pbi\"\nIncludeFile \"declares.pbi\"\n"},
      {"/p/m_declares.pbi", "Declare P()\n"},
      {"/p/declares.pbi", "Declare Old()\n"}},
     {{"/p/main.pb", {}}},
     {},
     false,
     "/p/declares.pbi",
     {{"M", "/p/m_declares.pbi", {{"/p/main.pb", {"Declare P()"}}}}}},

    {"IncludeFile in a module's body and again at the top: the file's procedures are compiled "
     "twice, the module's and the program's, and each list declares its own",
     {{"/p/main.pb",
       "Module M\n  XIncludeFile \"m_declares.pbi\" ; %DECLAREFILE\n"
       "  IncludeFile \"twice.pbi\"\nEndModule\n"
       "IncludeFile \"twice.pbi\"\n"},
      {"/p/twice.pbi", "Procedure Twice() : EndProcedure\n"}},
     {{"/p/main.pb", {}}, {"/p/twice.pbi", {"Declare Twice()"}}},
     {},
     false,
     {},
     {{"M", "/p/m_declares.pbi", {{"/p/twice.pbi", {"Declare Twice()"}}}}}},

    {"only Declare statements of a DeclareModule block declare: a Define there names no "
     "procedure",
     {{"/p/main.pb",
       "DeclareModule M\n  Define Helper = 1\n  DeclareCDLL Pub()\nEndDeclareModule\n"
       "Module M\n  XIncludeFile \"m_declares.pbi\" ; %DECLAREFILE\n"
       "  ProcedureCDLL Pub() : EndProcedure\n  Procedure Helper() : EndProcedure\nEndModule\n"}},
     {{"/p/main.pb", {}}},
     {},
     false,
     {},
     {{"M", "/p/m_declares.pbi", {{"/p/main.pb", {"Declare Helper()"}}}}}},

    {"a module's body met twice (one file under two spellings): the second marker is warned, "
     "and the file it names stays out of the scan",
     {{"/p/main.pb", "XIncludeFile \"m.pbi\"\nXIncludeFile \"M.PBI\"\n"},
      {"/p/m.pbi",
       "Module M\n  XIncludeFile \"m_declares.pbi\" ; %DECLAREFILE\n"
       "  Procedure P() : EndProcedure\nEndModule\n"},
      {"/p/M.PBI",
       "Module M\n  XIncludeFile \"m_declares.pbi\" ; %DECLAREFILE\n"
       "  Procedure P() : EndProcedure\nEndModule\n"}},
     {{"/p/main.pb", {}}, {"/p/m.pbi", {}}, {"/p/M.PBI", {}}},
     {{kMarker, "/p/M.PBI", 2, "XIncludeFile \"m_declares.pbi\""}},
     false,
     {},
     {{"M", "/p/m_declares.pbi", {{"/p/m.pbi", {"Declare P()"}}, {"/p/M.PBI", {"Declare P()"}}}}}},
    {"a blank after the return type's dot, in the DeclareModule block and in the body: the "
     "names are the procedures', not their types",
     {{"/p/main.pb",
       "DeclareModule Dates\n"
       "  Declare. s Other(x)\n"
       "  Declare.q AddDateA(DateA.q, Days.i)\n"
       "EndDeclareModule\n"
       "Module Dates\n"
       "  XIncludeFile \"dates_declares.pbi\" ; %DECLAREFILE\n"
       "  Procedure.s Other(x) : EndProcedure\n"
       "  Procedure. q AddDateA (DateA. q, Days.i) : EndProcedure\n"
       "  Procedure. i Private (a. i) : EndProcedure\n"
       "EndModule\n"
       "Procedure. s Top (a. s) : EndProcedure\n"}},
     {{"/p/main.pb", {"Declare. s Top (a. s)"}}},
     {},
     false,
     {},
     {{"Dates", "/p/dates_declares.pbi", {{"/p/main.pb", {"Declare. i Private (a. i)"}}}}}},
    {"a procedure the body declares by hand gets no line in the module's list: each kind of "
     "Declare, before and after the marker, under a platform branch or one not decided, in a "
     "file the body includes; one in a macro or in a branch never compiled declares nothing, "
     "and the program's list is as it was",
     {{"/p/main.pb",
       "DeclareModule M\n"
       "  Declare Pub()\n"
       "EndDeclareModule\n"
       "Module M\n"
       "  Declare Early(a)\n"
       "  XIncludeFile \"m_declares.pbi\" ; %DECLAREFILE\n"
       "  DeclareC.i Late(b) : DeclareDLL. s Exported()\n"
       "  CompilerIf #PB_Compiler_OS = #PB_OS_Windows\n"
       "    declarecdll Win()\n"
       "  CompilerEndIf\n"
       "  CompilerIf #UseLog\n"
       "    Declare Logged()\n"
       "  CompilerEndIf\n"
       "  CompilerIf #PB_Compiler_IsIncludeFile\n"
       "    Declare Never()\n"
       "  CompilerEndIf\n"
       "  Macro Mac() : Declare InMacro() : EndMacro\n"
       "  XIncludeFile \"body.pbi\"\n"
       "  Procedure Pub() : EndProcedure\n"
       "  Procedure Early(a) : EndProcedure\n"
       "  ProcedureC.i Late(b) : EndProcedure\n"
       "  ProcedureDLL.s Exported() : EndProcedure\n"
       "  ProcedureCDLL Win() : EndProcedure\n"
       "  Procedure Logged() : EndProcedure\n"
       "  Procedure Never() : EndProcedure\n"
       "  Procedure InMacro() : EndProcedure\n"
       "  Procedure FromFile() : EndProcedure\n"
       "  Procedure Plain() : EndProcedure\n"
       "EndModule\n"
       "Declare Top()\n"
       "Procedure Top() : EndProcedure\n"},
      {"/p/body.pbi", "Declare FromFile()\nProcedure InFile() : EndProcedure\n"}},
     {{"/p/main.pb", {"Declare Top()"}}, {"/p/body.pbi", {}}},
     {{kCondition, "/p/main.pb", 11, "CompilerIf #UseLog"}},
     false,
     {},
     {{"M",
       "/p/m_declares.pbi",
       {{"/p/main.pb", {"Declare Never()", "Declare InMacro()", "Declare Plain()"}},
        {"/p/body.pbi", {"Declare InFile()"}}}}}},
};

// Kept apart from CompilerReadingProjects because its rows are of another type and its test
// compares the modules, which the other expects to be empty.
class ModuleProjects : public ::testing::TestWithParam<ModuleProject> {};

// Compares the program's list first and the modules' lists after it, since a marker in a module
// must give the module its lines without changing the program's. Platform evaluation is left to
// the other suite; here the frames are compared as text and passed through the list check.
TEST_P(ModuleProjects, GiveTheExactLists) {
  const ModuleProject& project = GetParam();
  testing::MemoryFileSystem files;
  for (const File& file : project.files) files.AddFile(file.path, file.text);
  CompilerReadingOptions options;
  // The row that includes m.pbi and M.PBI needs the two to count as two files, so that the
  // module's body is met twice and the second marker is warned; with names compared case blind the
  // second include would be dropped.
  options.case_blind = false;
  // No home and no given constants are set, so rows of this table cannot lean on either.
  const DeclarationRun run = RunCompilerReading(files, project.files[0].path, options);

  // As in the other suite, the expected file list comes from the program's sections. It is also
  // the check that a file named by a marker was kept out of the scan.
  std::vector<std::string> listed;
  for (const Section& section : project.sections) listed.push_back(section.path);
  EXPECT_EQ(run.listed_files, listed);
  // Fatal, since the next loop reads the row's sections by the run's index.
  ASSERT_EQ(run.sections.size(), project.sections.size());
  for (std::size_t i = 0; i < run.sections.size(); ++i)
    EXPECT_EQ(run.sections[i].text, Join(project.sections[i].lines)) << project.sections[i].path;
  // Covers the difference a marker makes: an undecided condition around a procedure in a module's
  // body is warned when the module has a list, and silent when it has none, because then no line
  // depends on it.
  ASSERT_EQ(run.warnings.size(), project.warnings.size());
  for (std::size_t i = 0; i < run.warnings.size(); ++i) {
    // Tells a marker that was not taken from an include whose name could not be worked out, which
    // would show the same path, line and statement.
    EXPECT_EQ(run.warnings[i].kind, project.warnings[i].kind) << i;
    EXPECT_EQ(run.warnings[i].path, project.warnings[i].path) << i;
    EXPECT_EQ(run.warnings[i].line, project.warnings[i].line) << i;
    EXPECT_EQ(run.warnings[i].statement, project.warnings[i].statement) << i;
  }
  // Checked apart from the modules' flags below, as each list is a file of its own and begins with
  // its own mark or none.
  EXPECT_EQ(run.begins_with_bom, project.bom);
  // Guards against a module's marker being taken for the program's; most rows have a marker in a
  // module and expect nothing here.
  EXPECT_EQ(run.declare_file, project.declare_file);
  // Also fails where a module without a marker was given a list, as in the row with the module
  // Quiet, which expects none.
  ASSERT_EQ(run.modules.size(), project.modules.size());
  for (std::size_t m = 0; m < run.modules.size(); ++m) {
    // Taken by reference with the wanted entry beside it. Both are matched by position and not by
    // name, so an exchange of two modules shows up as wrong names.
    const ModuleDeclarations& got = run.modules[m];
    const ModuleList& want = project.modules[m];
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.declare_file, want.declare_file);
    // The module's name is printed with the failures from here on, as a row may have several
    // modules and the index alone would not say which.
    EXPECT_EQ(got.begins_with_bom, want.bom) << want.name;
    // Fatal within the test, so the modules after this one are not compared once a section count
    // differs.
    ASSERT_EQ(got.sections.size(), want.sections.size()) << want.name;
    for (std::size_t i = 0; i < got.sections.size(); ++i) {
      // The paths have to be compared here, since a module's files, unlike the program's, have no
      // separate list that was checked before.
      EXPECT_EQ(got.sections[i].path, want.sections[i].path) << want.name;
      // Holds the frames of the whole way to the procedure: in the row with the module Sys, the
      // condition around the module itself comes first, then the one around the include within its
      // body, and each is closed by its own CompilerEndIf.
      EXPECT_EQ(got.sections[i].text, Join(want.sections[i].lines)) << want.sections[i].path;
      // A module's list is written to a file of its own, so each of its sections must pass the
      // check without leaning on the program's list.
      EXPECT_TRUE(testing::PassesDeclareListCheck(got.sections[i].text)) << got.sections[i].text;
    }
  }
}

// Table may be used again as the prefix because the suite is another one.
INSTANTIATE_TEST_SUITE_P(Table, ModuleProjects, ::testing::ValuesIn(kModuleProjects),
                         [](const ::testing::TestParamInfo<ModuleProject>& info) {
                           // Counts from 0 over kModuleProjects; a failure of Project0 concerns
                           // the module Shapes.
                           return "Project" + std::to_string(info.index);
                         });

// Runs one program under both settings, with the flag given each time so that the outcome does not
// depend on the system. The file system holds the two spellings as two files, which makes the
// difference visible: a second file in the list means the names were told apart.
TEST(CompilerReading, NamesCompareCaseBlindWhereTheSystemDoes) {
  testing::MemoryFileSystem files;
  files.AddFile("/p/main.pb", "XIncludeFile \"A.pbi\"\nXIncludeFile \"a.PBI\"\n");
  files.AddFile("/p/A.pbi", "Procedure A()\nEndProcedure\n");
  // Has a procedure of its own, so that it is a different file and not a second copy of the first.
  files.AddFile("/p/a.PBI", "Procedure Other()\nEndProcedure\n");
  CompilerReadingOptions options;
  options.case_blind = true;
  // The spelling met first is the one listed; the second include then names a file already
  // compiled and is passed over.
  EXPECT_EQ(RunCompilerReading(files, "/p/main.pb", options).listed_files,
            (std::vector<std::string>{"/p/main.pb", "/p/A.pbi"}));
  // The same file system serves again, as nothing in it was changed by the first run.
  options.case_blind = false;
  EXPECT_EQ(RunCompilerReading(files, "/p/main.pb", options).listed_files,
            (std::vector<std::string>{"/p/main.pb", "/p/A.pbi", "/p/a.PBI"}));
}

// The main file itself is the one that fails here, where the table's row has the failure in
// included files.
TEST(CompilerReading, AReadFailingMidwayMakesTheFileUnreadable) {
  testing::MemoryFileSystem files;
  // The procedure ends within the first 27 bytes and the long line of x fills the rest, so the
  // failure at byte 300,000 comes after the procedure was handed out and before the file's end.
  files.AddFile("/p/main.pb", "Procedure A()\nEndProcedure\n" + std::string(600000, 'x') + "\n");
  files.FailReadAt("/p/main.pb", 300000);
  const DeclarationRun run = RunCompilerReading(files, "/p/main.pb", {});
  // Reported in unreadable_files as well as by a warning; the table's rows look at the warning.
  EXPECT_EQ(run.unreadable_files, (std::vector<std::string>{"/p/main.pb"}));
  // The file keeps its section, but the line for A, though read in full, is dropped with the rest.
  // The call to at throws if the section is absent, where plain indexing would read past the end.
  EXPECT_EQ(run.sections.at(0).text, "");
}

// A chain far deeper than the files kept open, each level resumed after its
// nested include (a second include on its line, a procedure and a third
// include behind it): the files
// beyond the depth wait with their rest in memory, and every level still
// gives its lines, in every block size. (The main file's include of last.pbi
// keeps it open while the chain is walked: a file whose includes all wait
// to its end is read to its end and closed first.)
TEST(CompilerReading, AChainDeeperThanTheFilesKeptOpen) {
  // The depth lies well above the 20 files the lower limit allows, and the exact count checked
  // below shows that it also reaches kMostOpenFiles.
  constexpr int kDepth = 300;
  testing::MemoryFileSystem files;
  // Gives the full path under which a level is added; the include statements use the bare name,
  // resolved against the directory of the file they stand in.
  auto name = [](int i) { return "/p/f" + std::to_string(i) + ".pbi"; };
  // Main's own procedure stands behind the first include, so its line can only come out right if
  // the file is resumed after the 300 levels below it.
  files.AddFile("/p/main.pb",
                "XIncludeFile \"f0.pbi\"\nProcedure Main()\nEndProcedure\n"
                "XIncludeFile \"last.pbi\"\n");
  for (int i = 0; i < kDepth; ++i) {
    // The last level, 299, includes main.pb: a way back to a file that is already being read,
    // which XIncludeFile must pass over and not follow round again.
    const std::string next =
        i + 1 < kDepth ? std::string("f") + std::to_string(i + 1) + ".pbi" : "main.pb";
    // Level 0 reads: include f1.pbi and last.pbi on one line, then Procedure P0, then last.pbi
    // once more. The nested file thus interrupts a line in its middle, and the rest of that line
    // and of the file must be kept until the walk comes back.
    files.AddFile(name(i), "XIncludeFile \"" + next +
                               "\" : XIncludeFile \"last.pbi\"\r\nProcedure P" + std::to_string(i) +
                               "()\r\nEndProcedure\r\nXIncludeFile \"last.pbi\"\r\n");
  }
  // First met at the deepest level, right behind the include of main.pb, and so listed after the
  // whole chain; the many later includes of it add nothing.
  files.AddFile("/p/last.pbi", "Procedure Last()\nEndProcedure\n");
  // And under a limit on open files lower than the walk's own (0: none).
  const std::pair<std::size_t, std::size_t> settings[] = {
      {7, 0}, {kReadBlockSize, 0}, {7, 20}, {kReadBlockSize, 20}};
  // Both block sizes meet both limits, since with 7 bytes a block a file is left with most of its
  // text unread, while the default block may hold a small file whole.
  for (const auto& [block, limit] : settings) {
    SCOPED_TRACE(std::to_string(block) + " bytes a block, open files limited to " +
                 std::to_string(limit));
    // A copy made before the run. The counts of open files belong to the object, so the next round
    // has to start from one that has not been read.
    testing::MemoryFileSystem fresh = files;
    // Set after the copy, so the copy keeps the setting it had and the limit of one round does not
    // reach the next.
    files.open_limit = limit;
    CompilerReadingOptions options;
    options.read_block_size = block;
    const DeclarationRun run = RunCompilerReading(files, "/p/main.pb", options);
    // Main, the 300 levels and last.pbi make 302. Fatal, as the loop below reads 300 sections
    // after the first.
    ASSERT_EQ(run.sections.size(), std::size_t{kDepth + 2});
    // Main's line must be that of its own procedure alone, with nothing from the files read in
    // between.
    EXPECT_EQ(run.sections[0].text, "Declare Main()");
    // Section 0 is main's, so level i is found at 1 + i: the files are listed in the order in
    // which the chain goes down.
    for (int i = 0; i < kDepth; ++i)
      EXPECT_EQ(run.sections[1 + i].text, "Declare P" + std::to_string(i) + "()") << i;
    // Shows that last.pbi keeps the place where it was first met, although main.pb names it too.
    EXPECT_EQ(run.sections.back().path, "/p/last.pbi");
    // Reaching the limit on open files must not be taken for a file that cannot be read: the walk
    // has to close one and go on.
    EXPECT_TRUE(run.unreadable_files.empty());
    // An exact count: the walk goes right up to its own bound when the system sets none, and with
    // a limit of 20 it gets along with those 20.
    EXPECT_EQ(files.MostOpenAtOnce(), limit == 0 ? kMostOpenFiles : limit);
    // Files closed and taken up again are the likely ones to be left open, so the count after the
    // run must be back at none.
    EXPECT_EQ(files.OpenNow(), 0u);
    // Puts the unread copy back, and with it the open limit and the counts as they were before
    // this round.
    files = fresh;
  }
}

// Shapes that once took memory or time doubling with their size, at sizes
// where that would not end: the lists they give, which stay small.
TEST(CompilerReading, ShapesThatOnceGrewByPowersGiveTheirSmallLists) {
  {
    // The row with 12 constructs at a larger size. If the ways through the constructs were kept
    // apart, two outcomes for each of 64 would already make 2 to the power of 64.
    SCOPED_TRACE("64 constructs one after another under an undecided branch");
    testing::MemoryFileSystem files;
    // The condition around everything cannot be decided, so whether any of the includes below it
    // is compiled stays open until the one at the top level settles it.
    std::string main = "CompilerIf SizeOf(Unknowable) = 8\n";
    // The conditions differ from round to round, 500 and 600 in the first, 563 and 663 in the
    // last, so they cannot be treated as one condition repeated.
    for (int i = 0; i < 64; ++i)
      main += std::string("CompilerIf #PB_Compiler_Version < ") + std::to_string(500 + i) +
              "\nCompilerElseIf #PB_Compiler_Version < " + std::to_string(600 + i) +
              "\nXIncludeFile \"a.pbi\"\nCompilerElse\nCompilerEndIf\n";
    files.AddFile("/p/main.pb", main + "CompilerEndIf\nXIncludeFile \"a.pbi\"\n");
    files.AddFile("/p/a.pbi", "Procedure A()\nEndProcedure\n");
    const DeclarationRun run = RunCompilerReading(files, "/p/main.pb", {});
    ASSERT_EQ(run.sections.size(), 2u);
    // No frame, as every platform compiles the file either in one of the branches or at the top
    // level.
    EXPECT_EQ(run.sections[1].text, "Declare A()");
  }
  {
    // Each file names the next one twice, under Windows and again after it. Walking the next file
    // anew at each include would double the work at each of the 999 steps.
    SCOPED_TRACE("a chain of 1,000 files, each included twice by the one before");
    constexpr int kFiles = 1000;
    testing::MemoryFileSystem files;
    const auto name = [](int i) { return std::string("f") + std::to_string(i) + ".pbi"; };
    files.AddFile("/p/main.pb", "XIncludeFile \"f1.pbi\"\n");
    // Counted from 1 so that file i is found in section i, main being section 0.
    for (int i = 1; i <= kFiles; ++i) {
      std::string text = std::string("Procedure F") + std::to_string(i) + "()\nEndProcedure\n";
      // The last file includes nothing, which ends the chain; without this test it would name a
      // file that was not added.
      if (i < kFiles)
        text += std::string(kIfWindows) + " : XIncludeFile \"" + name(i + 1) +
                "\" : CompilerEndIf : XIncludeFile \"" + name(i + 1) + "\"\n";
      files.AddFile("/p/" + name(i), text);
    }
    const DeclarationRun run = RunCompilerReading(files, "/p/main.pb", {});
    ASSERT_EQ(run.sections.size(), std::size_t{kFiles + 1});
    // Each line must come without a frame: the second include covers whatever platform the Windows
    // branch leaves out.
    for (int i = 1; i <= kFiles; ++i)
      EXPECT_EQ(run.sections[i].text, std::string("Declare F") + std::to_string(i) + "()") << i;
  }
  {
    // Three includes of the next file in place of two: Windows meets it at the first, Linux at the
    // second and macOS at the third. Walked anew at each, the work would grow threefold at every
    // step.
    SCOPED_TRACE("a chain of 1,000 files, each included under Windows, under Linux and after");
    constexpr int kFiles = 1000;
    testing::MemoryFileSystem files;
    const auto name = [](int i) { return std::string("f") + std::to_string(i) + ".pbi"; };
    files.AddFile("/p/main.pb", "XIncludeFile \"f1.pbi\"\n");
    for (int i = 1; i <= kFiles; ++i) {
      std::string text = std::string("Procedure F") + std::to_string(i) + "()\nEndProcedure\n";
      // Holds for the files up to 999; file 1,000 has its procedure and no include.
      if (i < kFiles) {
        // One text used three times, so the three includes name the same file in the same words
        // and differ in nothing but the branch around them.
        const std::string include = "XIncludeFile \"" + name(i + 1) + "\"";
        text += std::string(kIfWindows) + " : " + include + " : CompilerEndIf\n" +
                "CompilerIf #PB_Compiler_OS = #PB_OS_Linux : " + include + " : CompilerEndIf\n" +
                include + "\n";
      }
      files.AddFile("/p/" + name(i), text);
    }
    const DeclarationRun run = RunCompilerReading(files, "/p/main.pb", {});
    ASSERT_EQ(run.sections.size(), std::size_t{kFiles + 1});
    // The three conditions together cover every platform, so the frames have to cancel out at each
    // of the 1,000 levels and not pile up along the chain.
    for (int i = 1; i <= kFiles; ++i)
      EXPECT_EQ(run.sections[i].text, std::string("Declare F") + std::to_string(i) + "()") << i;
  }
  {
    // An IncludePath stands between the two includes here. As no path is in force, setting the
    // empty one changes nothing, and both includes still name the same file; the run must see that
    // and not treat them as two different visits.
    SCOPED_TRACE("a chain of 1,000 files, each included twice by the one before, with an "
                 "IncludePath \"\" between");
    constexpr int kFiles = 1000;
    testing::MemoryFileSystem files;
    const auto name = [](int i) { return std::string("f") + std::to_string(i) + ".pbi"; };
    files.AddFile("/p/main.pb", "XIncludeFile \"f1.pbi\"\n");
    for (int i = 1; i <= kFiles; ++i) {
      // The procedure stands before the includes, so a file's own line does not depend on how its
      // nested files are walked.
      std::string text = std::string("Procedure F") + std::to_string(i) + "()\nEndProcedure\n";
      if (i < kFiles)
        text += std::string(kIfWindows) + " : XIncludeFile \"" + name(i + 1) +
                "\" : CompilerEndIf\nIncludePath \"\"\nXIncludeFile \"" + name(i + 1) + "\"\n";
      files.AddFile("/p/" + name(i), text);
    }
    const DeclarationRun run = RunCompilerReading(files, "/p/main.pb", {});
    ASSERT_EQ(run.sections.size(), std::size_t{kFiles + 1});
    // As in the chain without the IncludePath, one unframed line per file: a path that stays as it
    // was must leave no trace in the list.
    for (int i = 1; i <= kFiles; ++i)
      EXPECT_EQ(run.sections[i].text, std::string("Declare F") + std::to_string(i) + "()") << i;
  }
  {
    // Here the ways cross. L0a names L1a under Windows, then L1b, then L1a again, and L0b does the
    // same with the letters exchanged, so the number of ways to a layer grows by a factor at each
    // one while there are only two files in it.
    SCOPED_TRACE("40 layers of two files, each including both of the next layer, its own "
                 "first under Windows, then the other, then its own again");
    constexpr int kLayers = 40;
    testing::MemoryFileSystem files;
    // Layer 12 and the letter b give "L12b.pbi"; the expected lines below are cut out of such
    // names again, so the pattern must stay as it is.
    const auto name = [](int layer, char which) {
      return std::string("L") + std::to_string(layer) + which + ".pbi";
    };
    files.AddFile("/p/main.pb", "XIncludeFile \"L0a.pbi\"\nXIncludeFile \"L0b.pbi\"\n");
    // Runs up to kLayers itself, which makes 41 layers and 82 files beside main.pb.
    for (int i = 0; i <= kLayers; ++i)
      for (const char which : {'a', 'b'}) {
        // The partner in the same layer: a for b and b for a.
        const char other = which == 'a' ? 'b' : 'a';
        std::string text = "Procedure P" + std::to_string(i) + which + "()\nEndProcedure\n";
        // Files of the last layer include nothing, as there is no layer below them.
        if (i < kLayers) {
          const std::string own = "XIncludeFile \"" + name(i + 1, which) + "\"";
          // The file's own successor stands on both sides of the other one, so Windows meets the
          // two in a different order from the rest of the platforms, and the list must still come
          // out the same for all.
          text += std::string(kIfWindows) + " : " + own + " : CompilerEndIf : XIncludeFile \"" +
                  name(i + 1, other) + "\" : " + own + "\n";
        }
        files.AddFile("/p/" + name(i, which), text);
      }
    const DeclarationRun run = RunCompilerReading(files, "/p/main.pb", {});
    // Every file is compiled on every platform, first reached along L0a, the
    // a files of each layer, then the b files back up.
    std::vector<std::string> expected{"/p/main.pb"};
    // The first include of every a file is the a file of the next layer, so the walk goes straight
    // down this side first.
    for (int i = 0; i <= kLayers; ++i) expected.push_back("/p/" + name(i, 'a'));
    // On the way back up each a file goes on to the b file of the layer below it. L39a is the
    // first to do so and names L40b, L38a follows with L39b, and main.pb comes last with L0b;
    // hence the descending loop.
    for (int i = kLayers; i >= 0; --i) expected.push_back("/p/" + name(i, 'b'));
    EXPECT_EQ(run.listed_files, expected);
    ASSERT_EQ(run.sections.size(), expected.size());
    std::string list;
    Lines every;
    // Starts at 1 because main.pb has no procedure and its section is empty.
    for (std::size_t k = 1; k < expected.size(); ++k) {
      const std::string& path = expected[k];
      // Cuts the four characters "/p/L" from the front and the four of ".pbi" from the end:
      // "/p/L12b.pbi" has 11 characters, so 3 are taken and the line is "Declare P12b()".
      every.push_back("Declare P" + path.substr(4, path.size() - 8) + "()");
      EXPECT_EQ(run.sections[k].text, every.back()) << path;
      // No check for empty texts is needed as in GiveTheExactList, since each of these files has a
      // procedure.
      list += (list.empty() ? "" : "\r\n") + run.sections[k].text;
    }
    // Goes over the whole set of platforms the support code offers, as the claim here is that none
    // of them is left without a line.
    for (const testing::Platform* platform : testing::kPlatforms) {
      Lines declares;
      EXPECT_TRUE(testing::CompiledDeclares(list, *platform, &declares));
      EXPECT_EQ(declares, every) << platform->name;
    }
  }
  {
    // The nesting is deep and the same condition is repeated, so a CompilerElse at level k stands
    // within k - 1 branches that ask for Windows and itself asks for the opposite.
    SCOPED_TRACE("20,000 nested Windows branches, an include in every CompilerElse");
    constexpr int kLevels = 20000;
    testing::MemoryFileSystem files;
    std::string main;
    // Opens the levels first; the loop further down closes them from the innermost outwards, one
    // CompilerElse and one CompilerEndIf each.
    for (int i = 0; i < kLevels; ++i) main += std::string(kIfWindows) + "\n";
    main += "Procedure Deep()\nEndProcedure\n";
    // The first 19,999 rounds belong to levels still inside an outer Windows branch, where a
    // CompilerElse of the same condition can never be compiled. The last round closes the
    // outermost level, and its include is the one that counts.
    for (int i = 0; i < kLevels; ++i)
      main += "CompilerElse\nXIncludeFile \"a.pbi\"\nCompilerEndIf\n";
    files.AddFile("/p/main.pb", main);
    files.AddFile("/p/a.pbi", "Procedure A()\nEndProcedure\n");
    const DeclarationRun run = RunCompilerReading(files, "/p/main.pb", {});
    // The 20,000 includes name one file, so it gets a single section beside main's.
    ASSERT_EQ(run.sections.size(), 2u);
    // Inside the outermost Windows branch every CompilerElse is nowhere.
    EXPECT_EQ(run.sections[1].text,
              Join({kIfWindows, "CompilerElse", "Declare A()", "CompilerEndIf"}));
    // Main's own text, with its deep frame around Deep, is not compared word for word here;
    // evaluating it for the platforms below covers it.
    const std::string list = run.sections[0].text + "\r\n" + run.sections[1].text;
    // Pointers to the platform constants, as a pair cannot hold the plain references used in the
    // loops above without more ado. Windows must be left with Deep alone and the others with A
    // alone.
    const std::pair<const testing::Platform*, Lines> compiled[] = {
        {&kWindowsX64, {"Declare Deep()"}}, {&kLinuxX64, {"Declare A()"}},
        {&kMacArm64, {"Declare A()"}}};
    for (const auto& [platform, declares] : compiled) {
      Lines got;
      // The frame evaluated here is thousands of levels deep, so the evaluation must cope with
      // that depth too.
      EXPECT_TRUE(testing::CompiledDeclares(list, *platform, &got));
      EXPECT_EQ(got, declares) << platform->name;
    }
  }
  {
    // The frames of the levels are shared: P5 stands within the frames of P0 to P4, and the text
    // opens one more for each level. Writing out the whole frame for each procedure would make the
    // text grow with the square of the depth.
    SCOPED_TRACE("32,000 nested Windows branches, a procedure at each level");
    constexpr int kLevels = 32000;
    testing::MemoryFileSystem files;
    std::string main;
    // Each level's procedure follows its CompilerIf directly, so every level gives a line and no
    // frame may be left out, though the conditions are all alike.
    for (int i = 0; i < kLevels; ++i)
      main += std::string(kIfWindows) + "\nProcedure P" + std::to_string(i) + "()\nEndProcedure\n";
    for (int i = 0; i < kLevels; ++i) main += "CompilerEndIf\n";
    files.AddFile("/p/main.pb", main);
    const DeclarationRun run = RunCompilerReading(files, "/p/main.pb", {});
    ASSERT_EQ(run.sections.size(), 1u);
    // Built as one string and not through Join, in the same form: CR LF between the lines and none
    // at the end.
    std::string expected;
    for (int i = 0; i < kLevels; ++i)
      expected += std::string(kIfWindows) + "\r\nDeclare P" + std::to_string(i) + "()\r\n";
    // The closing lines come together at the end, as no procedure stands between them. The last
    // has no line end, since a section's text must not end in one.
    for (int i = 0; i < kLevels; ++i)
      expected += i + 1 < kLevels ? "CompilerEndIf\r\n" : "CompilerEndIf";
    // Compared inside EXPECT_TRUE, so a difference reports a plain false; EXPECT_EQ would print
    // both texts, each more than two megabytes long.
    EXPECT_TRUE(run.sections[0].text == expected);
  }
}

// A file rewritten by another program while the walk reads it makes the
// walk be made again, with the file as it is then: the list is that of one
// state of the file, never the includes of one and the procedures of the
// other. Rewritten on every try, it counts as unreadable at the last.
TEST(CompilerReading, AFileRewrittenDuringTheWalk) {
  // The two states differ in both procedures and in the include between them, so a list mixed from
  // both can be told from either: Old beside New2, or the lines of Old with the file y.pbi.
  const std::string before =
      "Procedure Old()\nEndProcedure\nXIncludeFile \"x.pbi\"\nProcedure Old2()\n";
  // Exactly as long as the first state, 67 bytes, so the length of the file gives no hint that it
  // was rewritten.
  const std::string after =
      "Procedure New()\nEndProcedure\nXIncludeFile \"y.pbi\"\nProcedure New2()\n";
  // Lays out the same project with a chosen state of a.pbi. Both x.pbi and y.pbi are there in
  // either case, so an include followed from the wrong state shows as a listed file and not as an
  // unreadable one.
  auto tree = [](testing::MemoryFileSystem* files, const std::string& a) {
    files->AddFile("/p/main.pb", "XIncludeFile \"a.pbi\"\nProcedure Main()\nEndProcedure\n");
    files->AddFile("/p/a.pbi", a);
    files->AddFile("/p/x.pbi", "Procedure X()\nEndProcedure\n");
    files->AddFile("/p/y.pbi", "Procedure Y()\nEndProcedure\n");
  };
  // A file system in which a.pbi has the second state from the start and is left alone: what it
  // gives is the list a disturbed run has to arrive at.
  testing::MemoryFileSystem plain;
  tree(&plain, after);
  CompilerReadingOptions options;
  // Small blocks make the reading come back for a.pbi about ten times, so that a change at a given
  // offset falls between two reads of the file.
  options.read_block_size = 7;
  const DeclarationRun expected = RunCompilerReading(plain, "/p/main.pb", options);
  // Where the rewriting strikes: before the first byte, at byte 20 in the middle of EndProcedure,
  // at the included name, where the first procedure has been taken already, and after the last
  // byte, when the whole old text has been handed out.
  for (std::size_t at : {std::size_t{0}, std::size_t{20}, before.find("x.pbi"), before.size()}) {
    // One rewriting leaves the next try undisturbed; kRunsOnChange of them spoil every try the
    // walk allows itself.
    for (std::size_t rewrites : {std::size_t{1}, std::size_t{kRunsOnChange}}) {
      SCOPED_TRACE(std::to_string(at) + " " + std::to_string(rewrites));
      // Made anew in each round, because the rewriting changes the file system and the next round
      // has to begin with the first state again.
      testing::MemoryFileSystem files;
      tree(&files, before);
      // Must follow the call that adds the files, which sets a.pbi to its first state.
      files.ChangeWhileRead("/p/a.pbi", at, after, rewrites);
      const DeclarationRun run = RunCompilerReading(files, "/p/main.pb", options);
      if (rewrites == 1) {
        // With a single rewriting x.pbi must be gone from the list, even when the first try had
        // already followed the include of it.
        EXPECT_EQ(run.listed_files, expected.listed_files);
        ASSERT_EQ(run.sections.size(), expected.sections.size());
        for (std::size_t i = 0; i < run.sections.size(); ++i)
          EXPECT_EQ(run.sections[i].text, expected.sections[i].text) << i;
        // The try that was given up must not leave a.pbi marked as unreadable once a later one has
        // read it in peace.
        EXPECT_TRUE(run.unreadable_files.empty());
      } else {
        // Only a.pbi is counted; main.pb and the rest of the project stay readable although the
        // walk was repeated because of a file among them.
        EXPECT_EQ(run.unreadable_files, (std::vector<std::string>{"/p/a.pbi"}));
        // Section 1 is a.pbi, the first file main.pb includes. It stays listed but gives no line
        // from either state.
        EXPECT_EQ(run.sections.at(1).text, "");
      }
      // Also covers the tries that were broken off: the files they had open when the change was
      // noticed must be closed as well.
      EXPECT_EQ(files.OpenNow(), 0u);
    }
  }
}

}  // namespace
}  // namespace quorvane
