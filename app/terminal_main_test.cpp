#include "app/terminal_main.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/failing_calls.h"
#include "tests/support/memory_file_system.h"
#include "tests/temp_dir.h"

namespace quorvane {
namespace {

using testing::Call;
using testing::CallCounter;

const std::string kOldList =
    "; the user's own list, longer than the new one\r\nDeclare Old()\r\n" + std::string(300, ';');
const std::string kWritten = "Deklarationen erstellt!\n";

std::string Drain(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    text.append(buffer, got);
  std::fclose(file);
  return text;
}

struct Ran {
  int exit_code;
  std::string out, err;
};

Ran RunWith(const std::vector<std::string>& arguments, CallCounter* counter) {
  testing::FailingDisk sources(counter);
  testing::FailingDeclareFileCalls declare_file(counter);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Ran ran;
  ran.exit_code = RunTerminalProgram(arguments, nullptr, out, err, {&sources, &declare_file});
  ran.out = Drain(out);
  ran.err = Drain(err);
  return ran;
}

// The run with the n-th call of its kind failing.
Ran RunFailingAt(const std::vector<std::string>& arguments, Call call, std::size_t n,
                 CallCounter* counter) {
  counter->failing = call;
  counter->fail_at = n;
  return RunWith(arguments, counter);
}

bool HoldsTemporaryFile(const std::string& directory) {
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    if (entry.path().filename().string().find(".quorvane-") != std::string::npos) return true;
  return false;
}

// The first, second, third ... open, read, write, flush and rename of a
// run fail in turn, each of them once, in both readings, for a declare file
// that holds an older list and for one that does not exist yet: every run
// ends with its notice or a "Fehler" message, the declare file holds its
// old bytes or the whole new list, and exit code 0 comes only with the new
// list.
TEST(TerminalProgram, EachFileCallFailingInTurn) {
  testing::TempDir dir;
  dir.Write("M.pb", "IncludeFile \"a.pbi\"\nIncludeFile \"gone.pbi\"\nProcedure Main()\n");
  dir.Write("a.pbi", "IncludeFile \"b.pbi\"\nProcedure.s A(x.s)\n");
  dir.Write("b.pbi", "Procedure B()\n");
  const std::string out = dir.Path("d.pbi");
  for (const char* option : {"", "--compiler-rules"}) {
    for (bool existing : {true, false}) {
      SCOPED_TRACE(std::string(option) + (existing ? " over an older list" : " into a new file"));
      std::vector<std::string> arguments = {dir.Path("M.pb"), out};
      if (*option) arguments.insert(arguments.begin(), option);
      auto prepare = [&] {
        std::filesystem::remove(out);
        if (existing) dir.Write("d.pbi", kOldList);
      };
      prepare();
      CallCounter clean;
      const Ran whole = RunWith(arguments, &clean);
      ASSERT_EQ(whole.exit_code, 0) << whole.err;
      ASSERT_EQ(whole.out, kWritten);
      const std::string new_list = testing::ReadFileBytes(out);
      ASSERT_NE(new_list.find("Declare B()"), std::string::npos);

      for (Call call : testing::kCalls) {
        const std::size_t count = clean.Made(call);
        EXPECT_GT(count, 0u) << testing::CallName(call);
        for (std::size_t n = 1; n <= count; ++n) {
          SCOPED_TRACE(std::string(testing::CallName(call)) + " " + std::to_string(n));
          prepare();
          CallCounter counter;
          const Ran ran = RunFailingAt(arguments, call, n, &counter);
          EXPECT_GE(counter.Made(call), n);  // the fault was met
          const bool exists = std::filesystem::exists(out);
          const std::string now = exists ? testing::ReadFileBytes(out) : "";
          const bool kept = existing ? exists && now == kOldList : !exists;
          EXPECT_TRUE(kept || now == new_list) << now;
          if (ran.exit_code == 0) {
            EXPECT_EQ(now, new_list);
            EXPECT_EQ(ran.out, kWritten);
            EXPECT_EQ(ran.err.find("Fehler: "), std::string::npos) << ran.err;
          } else {
            EXPECT_EQ(ran.exit_code, 1);
            EXPECT_TRUE(kept) << now;
            EXPECT_EQ(ran.out, "");
            EXPECT_NE(ran.err.find("Fehler: "), std::string::npos) << ran.err;
          }
          EXPECT_FALSE(HoldsTemporaryFile(dir.path()));
        }
      }
    }
  }
}

// A check writes nothing: no write or rename is made, whatever the
// declare file holds (an older list, the new list, nothing yet), in either
// reading and for a module's own file too; and when any open or read of it
// fails in turn, it never says a file holds its list that does not.
TEST(TerminalProgram, ACheckMakesNoWriteAndNeverPassesWhatItCouldNotRead) {
  testing::TempDir dir;
  dir.Write("M.pb",
            "IncludeFile \"a.pbi\"\n"
            "Module M\n  XIncludeFile \"m.pbi\" ; %DECLAREFILE\n  Procedure H()\n  EndProcedure\n"
            "EndModule\nProcedure Main()\n");
  dir.Write("a.pbi", "Procedure.s A(x.s)\n");
  const std::string out = dir.Path("d.pbi");
  for (const char* option : {"", "--compiler-rules"}) {
    // The lists a run writes, for the states below.
    std::vector<std::string> arguments = {dir.Path("M.pb"), out};
    if (*option) arguments.push_back(option);
    std::filesystem::remove(out);
    std::filesystem::remove(dir.Path("m.pbi"));
    CallCounter written;
    ASSERT_EQ(RunWith(arguments, &written).exit_code, 0);
    const std::string new_list = testing::ReadFileBytes(out);
    const bool with_module = std::filesystem::exists(dir.Path("m.pbi"));
    EXPECT_EQ(with_module, *option != '\0');
    const std::string module_list = with_module ? testing::ReadFileBytes(dir.Path("m.pbi")) : "";
    arguments.push_back("--check");

    const std::string states[] = {"old", "new", "none", "module old"};
    for (const std::string& state : states) {
      if (state == "module old" && !with_module) continue;
      SCOPED_TRACE(std::string(option) + " " + state);
      auto prepare = [&] {
        std::filesystem::remove(out);
        if (state == "old") dir.Write("d.pbi", kOldList);
        if (state == "new" || state == "module old") dir.Write("d.pbi", new_list);
        if (with_module) dir.Write("m.pbi", state == "module old" ? kOldList : module_list);
      };
      prepare();
      const bool current = state == "new";
      CallCounter clean;
      const Ran checked = RunWith(arguments, &clean);
      EXPECT_EQ(checked.exit_code, current ? 0 : 1) << checked.err;
      EXPECT_EQ(checked.out, current ? "Deklarationen aktuell!\n" : "");
      // (Closes count as flushes: the files it reads are closed.)
      for (Call call : {Call::kWrite, Call::kRename})
        EXPECT_EQ(clean.Made(call), 0u) << testing::CallName(call);
      EXPECT_FALSE(HoldsTemporaryFile(dir.path()));
      for (Call call : {Call::kOpen, Call::kRead}) {
        for (std::size_t n = 1; n <= clean.Made(call); ++n) {
          SCOPED_TRACE(std::string(testing::CallName(call)) + " " + std::to_string(n));
          prepare();
          CallCounter counter;
          const Ran ran = RunFailingAt(arguments, call, n, &counter);
          if (ran.exit_code == 0) {
            EXPECT_TRUE(current) << ran.err;
          }
          EXPECT_NE(ran.exit_code, 2);
          EXPECT_EQ(std::filesystem::exists(out), state != "none");
          if (state != "none") {
            EXPECT_EQ(testing::ReadFileBytes(out), state == "old" ? kOldList : new_list);
          }
        }
      }
    }
  }
}

// The second argument as typed, relative to the working directory, names
// the file a module's marker names: one file with two lists, of which the
// second is refused, not written over the first with a notice that says
// both were written.
TEST(TerminalProgram, ARelativeSecondArgumentIsTheFileAModuleNames) {
  testing::TempDir dir;
  dir.Write("main.pb",
            "Module M\n"
            "  XIncludeFile \"m_declares.pbi\" ; %DECLAREFILE\n"
            "  Procedure Helper() : EndProcedure\n"
            "EndModule\n"
            "Procedure Main() : EndProcedure\n");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Ran ran;
  ran.exit_code =
      RunTerminalProgram({"--compiler-rules", "main.pb", "m_declares.pbi"}, nullptr, out, err);
  std::filesystem::current_path(before);
  ran.out = Drain(out);
  ran.err = Drain(err);
  EXPECT_EQ(ran.exit_code, 1);
  EXPECT_EQ(ran.out, "");
  EXPECT_NE(ran.err.find("Fehler: Ausgabedatei konnte nicht geschrieben werden!"),
            std::string::npos)
      << ran.err;
  EXPECT_EQ(testing::ReadFileBytes(dir.Path("m_declares.pbi")),
            "; --- Procedure declarations, generated by Quorvane 1.04 [30.04.2015] ---\r\n"
            "\r\n; --- main.pb\r\nDeclare Main()");
}

// A main file that exists but cannot be opened (held by another program),
// with the marker that names its declare file: on every road, in both
// readings, the tool reports it and exits 1; the marker's file is not made.
// An included file that cannot be read stays a warning on standard output.
TEST(TerminalProgram, AMainFileThatCannotBeReadIsAnErrorOnEveryRoad) {
  testing::TempDir dir;
  testing::MemoryFileSystem files;
  const std::string main = dir.Path("m.pb");
  const std::string marked = "IncludeFile \"d.pbi\" ; %DECLAREFILE\nIncludeFile \"a.pbi\"\n";
  files.AddFile(dir.Path("a.pbi"), "Procedure A()\n");
  const std::string out = dir.Write("out.pbi", kOldList);
  struct Road {
    const char* what;
    std::string refused;  // the file held
    bool second_argument;
    int exit_code;
    std::string main_text;
    bool check = false;
  };
  const Road roads[] = {
      {"the main file, on standard output", main, false, 1, marked},
      {"the main file, into argument 2", main, true, 1, marked},
      {"an included file, on standard output", dir.Path("a.pbi"), false, 0,
       "IncludeFile \"a.pbi\"\n"},
      // A check cannot see the marker it would compare by.
      {"the main file, checked", main, false, 1, marked, true},
      {"the main file, checked against argument 2", main, true, 1, marked, true},
  };
  for (const Road& road : roads) {
    for (const char* option : {"", "--compiler-rules"}) {
      SCOPED_TRACE(std::string(road.what) + " " + option);
      testing::MemoryFileSystem held = files;
      held.AddFile(main, road.main_text);
      held.RefuseOpen(road.refused);
      std::vector<std::string> arguments = {main};
      if (road.second_argument) arguments.push_back(out);
      if (*option) arguments.insert(arguments.begin(), option);
      if (road.check) arguments.push_back("--check");
      std::FILE* out_stream = std::tmpfile();
      std::FILE* err_stream = std::tmpfile();
      const int exit_code = RunTerminalProgram(arguments, nullptr, out_stream, err_stream,
                                               {&held, &SystemDeclareFileCalls()});
      const std::string printed = Drain(out_stream);
      const std::string said = Drain(err_stream);
      const std::string warning =
          "ACHTUNG: Datei " + road.refused + " konnte nicht gelesen werden!\n";
      EXPECT_EQ(exit_code, road.exit_code);
      if (road.exit_code == 1) {
        EXPECT_EQ(printed, "");
        EXPECT_EQ(said, warning + "Fehler: Quelldatei konnte nicht gelesen werden!\n<" + main +
                            ">\n");
      } else {
        EXPECT_EQ(said, warning);
        EXPECT_NE(printed.find("; --- a.pbi"), std::string::npos) << printed;
      }
      EXPECT_FALSE(std::filesystem::exists(dir.Path("d.pbi")));
      EXPECT_EQ(testing::ReadFileBytes(out), kOldList);
    }
  }
}

// A project as the IDE compiles it, with --compiler-rules: a .pbp named as
// the main file (its default target, or --target's), the project the IDE
// has open when the file given is one of its files, constants from the
// command line over the target's, PureBasic's directory from the
// compiler's path. A project that cannot be taken is an error: exit 1,
// nothing written. The default reading reads a .pbp as any file.
TEST(TerminalProgram, AProjectRunAsTheIdeCompilesIt) {
  testing::TempDir dir;
  testing::MemoryFileSystem files;
  files.working_directory = "/p/";
  files.AddFile("/p/main.pb",
                "XIncludeFile \"flags.pbi\"\n"
                "CompilerIf #DEMO\n  Procedure Demo()\n  EndProcedure\nCompilerEndIf\n"
                "XIncludeFile #PB_Compiler_Home + \"lib.pbi\"\n"
                "Procedure Full()\nEndProcedure\n");
  files.AddFile("/p/flags.pbi",
                "CompilerIf Defined(DEMO, #PB_Constant) = 0 : #DEMO = 0 : CompilerEndIf\n");
  files.AddFile("/p/other.pb", "Procedure Other()\nEndProcedure\n");
  files.AddFile("/pb/lib.pbi", "Procedure FromHome()\nEndProcedure\n");
  const std::string project =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<project xmlns=\"http://www.purebasic.com/namespace\" version=\"1.0\">\n"
      "  <section name=\"files\">\n    <file name=\"main.pb\"/>\n    <file name=\"flags.pbi\"/>\n"
      "  </section>\n  <section name=\"targets\">\n"
      "    <target name=\"Full\" enabled=\"1\" default=\"1\">\n"
      "      <inputfile value=\"main.pb\"/>\n    </target>\n"
      "    <target name=\"Demo\" enabled=\"1\" default=\"0\">\n"
      "      <inputfile value=\"main.pb\"/>\n      <constants>\n"
      "        <constant value=\"#DEMO=1\" enable=\"1\"/>\n      </constants>\n    </target>\n"
      "  </section>\n</project>\n";
  files.AddFile("/p/ide.pbp", project);
  files.AddFile("/p/broken.pbp", project.substr(0, project.size() / 2));
  const std::string out_file = dir.Path("out.pbi");
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string open_project;  // PB_TOOL_Project; empty: none
    int exit_code;
    std::vector<std::string> declared, not_declared;
    std::string error = {};
  };
  const std::string rules = "--compiler-rules";
  const Case cases[] = {
      {"the default target", {rules, "ide.pbp"}, "", 0, {"Declare Full()", "Declare FromHome()"},
       {"Declare Demo()"}},
      {"another target", {rules, "--target", "Demo", "ide.pbp"}, "", 0,
       {"Declare Full()", "Declare Demo()"}, {}},
      {"a constant on the command line over the target's",
       {rules, "--target", "Demo", "--constant", "DEMO=0", "ide.pbp"}, "", 0, {"Declare Full()"},
       {"Declare Demo()"}},
      {"the IDE's run from an include file of the open project", {rules, "/p/flags.pbi"},
       "/p/ide.pbp", 0, {"Declare Full()", "; --- main.pb"}, {"Declare Demo()"}},
      {"the IDE's run from a file outside the open project", {rules, "/p/other.pb"}, "/p/ide.pbp", 0,
       {"Declare Other()"}, {"Declare Full()"}},
      {"the default reading, which reads the project file as any file", {"/p/ide.pbp"}, "/p/ide.pbp",
       0, {"; --- ide.pbp"}, {"Declare Full()"}},
      {"a target the project does not have", {rules, "--target", "Nope", "ide.pbp", out_file}, "",
       1, {}, {}, "Fehler: Projektdatei hat kein solches Ziel!"},
      {"a project file cut in half", {rules, "broken.pbp", out_file}, "", 1, {}, {},
       "Fehler: Projektdatei ist kein gültiges XML!"},
      {"a constant without '='", {rules, "--constant", "DEMO", "ide.pbp", out_file}, "", 2, {}, {},
       "Fehler: Konstante ohne Namen oder ohne '=' angegeben!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalFiles terminal;
    terminal.sources = &files;
    terminal.environment = [&](std::string_view name, std::string* value) {
      if (name == "PB_TOOL_Compiler") *value = "/pb/Compilers/pbcompiler";
      else if (name == "PB_TOOL_Project" && !c.open_project.empty()) *value = c.open_project;
      else return false;
      return true;
    };
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int exit_code = RunTerminalProgram(c.arguments, nullptr, out, err, terminal);
    const std::string printed = Drain(out), errors = Drain(err);
    EXPECT_EQ(exit_code, c.exit_code) << errors;
    for (const std::string& line : c.declared)
      EXPECT_NE((printed + "\r\n").find(line + "\r\n"), std::string::npos) << line << "\n" << printed;
    for (const std::string& line : c.not_declared)
      EXPECT_EQ(printed.find(line), std::string::npos) << line << "\n" << printed;
    if (!c.error.empty()) {
      EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
      EXPECT_EQ(printed, "");
    }
    EXPECT_FALSE(std::filesystem::exists(out_file));
  }
}

}  // namespace
}  // namespace quorvane
