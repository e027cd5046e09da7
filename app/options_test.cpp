#include "app/options.h"

#include <gtest/gtest.h>

#include <set>

namespace quorvane {
namespace {

using Arguments = std::vector<std::string>;
using Request = ProgramOptions::Request;

const OptionReader kTerminal{.terminal = true, .separator = '/', .slash_question = false};
const OptionReader kWindow{.terminal = false, .separator = '\\', .slash_question = true};

std::string Joined(const Arguments& arguments) {
  std::string text;
  for (const std::string& argument : arguments) text += "[" + argument + "]";
  return text;
}

// Options are taken wherever they stand; "--" makes the rest plain; an
// option's value is the next argument whatever it looks like.
TEST(TakeOptions, OptionsAnywhereAndTheFilesInOrder) {
  struct Case {
    Arguments arguments;
    const char* environment;
    Arguments files;
    bool compiler_rules;
    std::string home;
    bool check = false;
    bool quiet = false;
  };
  const Case cases[] = {
      {{"main.pb", "decl.pbi"}, nullptr, {"main.pb", "decl.pbi"}, false, ""},
      {{"--compiler-rules", "main.pb"}, nullptr, {"main.pb"}, true, ""},
      {{"main.pb", "--compiler-rules"}, nullptr, {"main.pb"}, true, ""},
      {{"main.pb", "--compiler-rules", "d.pbi"}, nullptr, {"main.pb", "d.pbi"}, true, ""},
      {{"m.pb", "d.pbi", "--pb-home", "/opt/pb"}, nullptr, {"m.pb", "d.pbi"}, false, "/opt/pb/"},
      {{"--pb-home", "/opt/pb/", "main.pb"}, "/env/pb", {"main.pb"}, false, "/opt/pb/"},
      {{"--pb-home", "C:\\PureBasic\\", "m.pb"}, nullptr, {"m.pb"}, false, "C:\\PureBasic\\"},
      {{"main.pb"}, "/env/pb", {"main.pb"}, false, "/env/pb/"},
      {{"--pb-home", "", "main.pb"}, "/env/pb", {"main.pb"}, false, ""},
      // The value is taken as it is, even one that looks like an option.
      {{"--pb-home", "--check", "m.pb"}, nullptr, {"m.pb"}, false, "--check/"},
      {{"--pb-home", "--", "m.pb"}, nullptr, {"m.pb"}, false, "--/"},
      // "--" ends the options: a name beginning with "-", an option's
      // spelling and a second "--" are files behind it.
      {{"--", "-main.pb", "--compiler-rules"}, nullptr, {"-main.pb", "--compiler-rules"}, false, ""},
      {{"m.pb", "--", "--"}, nullptr, {"m.pb", "--"}, false, ""},
      {{"--compiler-rules", "--", "-h"}, nullptr, {"-h"}, true, ""},
      // A lone "-" is no option.
      {{"-", "d.pbi"}, nullptr, {"-", "d.pbi"}, false, ""},
      // Three plain arguments stay three: the program decides.
      {{"a.pb", "b.pbi", "c"}, nullptr, {"a.pb", "b.pbi", "c"}, false, ""},
      {{"", "--compiler-rules"}, nullptr, {""}, true, ""},
      {{"-q", "m.pb", "--check"}, nullptr, {"m.pb"}, false, "", true, true},
      {{"m.pb", "--quiet"}, nullptr, {"m.pb"}, false, "", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.arguments));
    const ProgramOptions options = TakeOptions(c.arguments, c.environment, kTerminal);
    EXPECT_EQ(options.usage_error, "");
    EXPECT_EQ(options.request, Request::kRun);
    EXPECT_EQ(options.files, c.files);
    EXPECT_EQ(options.compiler_rules, c.compiler_rules);
    EXPECT_EQ(options.pb_home, c.home);
    EXPECT_EQ(options.check, c.check);
    EXPECT_EQ(options.quiet, c.quiet);
  }
}

TEST(TakeOptions, TheSystemsSeparatorEndsAHomeWithoutOne) {
  EXPECT_EQ(TakeOptions({"--pb-home", "C:\\PureBasic"}, nullptr, kWindow).pb_home,
            "C:\\PureBasic\\");
  EXPECT_EQ(TakeOptions({}, "C:\\PureBasic", kWindow).pb_home, "C:\\PureBasic\\");
  EXPECT_EQ(ReadingOptionsFor(TakeOptions({"--pb-home", "/pb"}, nullptr, kTerminal)).pb_home,
            "/pb/");
}

// The first request or usage error, reading from the left, decides; an
// option is known by its exact spelling. The window knows neither --check
// nor --quiet: it has no exit code to report a check by.
TEST(TakeOptions, RequestsAndUsageErrors) {
  struct Case {
    Arguments arguments;
    const OptionReader* reader;
    Request request;
    std::string error;  // the message, empty for none
    std::string bad;
  };
  const std::string unknown = "Unbekannte Option angegeben!";
  const std::string needs = "Option braucht ein Verzeichnis!";
  const Case cases[] = {
      {{"--help"}, &kTerminal, Request::kUsage, "", ""},
      {{"-h"}, &kTerminal, Request::kUsage, "", ""},
      {{"m.pb", "-h"}, &kTerminal, Request::kUsage, "", ""},
      {{"m.pb", "d.pbi", "--help"}, &kWindow, Request::kUsage, "", ""},
      {{"--compiler-rules", "--help", "main.pb"}, &kTerminal, Request::kUsage, "", ""},
      {{"/?"}, &kWindow, Request::kUsage, "", ""},
      {{"m.pb", "/?"}, &kWindow, Request::kUsage, "", ""},
      {{"/?"}, &kTerminal, Request::kRun, "", ""},  // a file name there
      {{"-v"}, &kTerminal, Request::kVersion, "", ""},
      {{"m.pb", "--version"}, &kWindow, Request::kVersion, "", ""},
      {{"--version", "--bogus"}, &kTerminal, Request::kVersion, "", ""},
      {{"--bogus", "--help"}, &kTerminal, Request::kRun, unknown, "--bogus"},
      {{"m.pb", "--bogus"}, &kTerminal, Request::kRun, unknown, "--bogus"},
      {{"m.pb", "d.pbi", "-x"}, &kWindow, Request::kRun, unknown, "-x"},
      {{"--compiler-rule", "main.pb"}, &kTerminal, Request::kRun, unknown, "--compiler-rule"},
      {{"--Compiler-Rules", "m.pb"}, &kTerminal, Request::kRun, unknown, "--Compiler-Rules"},
      {{"-H"}, &kTerminal, Request::kRun, unknown, "-H"},
      {{"-hv"}, &kTerminal, Request::kRun, unknown, "-hv"},
      {{"--help=x"}, &kTerminal, Request::kRun, unknown, "--help=x"},
      {{"---"}, &kTerminal, Request::kRun, unknown, "---"},
      {{"m.pb", "--check"}, &kWindow, Request::kRun, unknown, "--check"},
      {{"-q", "m.pb"}, &kWindow, Request::kRun, unknown, "-q"},
      {{"--pb-home"}, &kTerminal, Request::kRun, needs, "--pb-home"},
      {{"m.pb", "--compiler-rules", "--pb-home"}, &kWindow, Request::kRun, needs, "--pb-home"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.arguments) + (c.reader == &kWindow ? " window" : " terminal"));
    const ProgramOptions options = TakeOptions(c.arguments, nullptr, *c.reader);
    EXPECT_EQ(options.request, c.request);
    EXPECT_EQ(options.usage_error, c.error);
    EXPECT_EQ(options.bad_option, c.bad);
  }
}

// --constant is repeatable and parsed as the compiler takes it, '#'
// optional; one without '=' or without a name is a usage error naming it.
// --target names a project's target.
TEST(TakeOptions, ConstantsAndTheTarget) {
  struct Case {
    Arguments arguments;
    std::vector<std::string> names;  // the constants taken, in order
    std::string target;
    std::string error, bad;
  };
  const std::string bad = "Konstante ohne Namen oder ohne '=' angegeben!";
  const Case cases[] = {
      {{"--constant", "DEMO=1", "m.pb", "--constant", "#Separator$=\\"}, {"DEMO", "Separator$"},
       "", "", ""},
      {{"m.pb", "--constant", "BUILD=..\\Build\\x64\\"}, {"BUILD"}, "", "", ""},
      {{"--target", "Demo", "p.pbp"}, {}, "Demo", "", ""},
      {{"--constant", "DEMO", "m.pb"}, {}, "", bad, "DEMO"},
      {{"--constant", "=1", "m.pb"}, {}, "", bad, "=1"},
      {{"m.pb", "--constant"}, {}, "", "Option braucht NAME=WERT!", "--constant"},
      {{"m.pb", "--target"}, {}, "", "Option braucht den Namen eines Ziels!", "--target"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.arguments));
    const ProgramOptions options = TakeOptions(c.arguments, nullptr, kTerminal);
    std::vector<std::string> names;
    for (const auto& constant : options.constants) names.push_back(constant.name);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(options.target, c.target);
    EXPECT_EQ(options.usage_error, c.error);
    EXPECT_EQ(options.bad_option, c.bad);
    if (c.error.empty()) {
      EXPECT_EQ(ReadingOptionsFor(options).constants.size(), c.names.size());
    }
  }
}

// Every option has one row: its spellings are not shared, and each is an
// option's spelling (it begins with "-").
TEST(OptionTable, EachSpellingOnce) {
  std::set<std::string_view> spellings;
  for (const OptionRow& row : OptionTable()) {
    for (std::string_view spelling : {row.name, row.short_name}) {
      if (spelling.empty()) continue;
      EXPECT_EQ(spelling[0], '-') << spelling;
      EXPECT_TRUE(spellings.insert(spelling).second) << spelling;
    }
    EXPECT_EQ(row.value_name.empty(), row.lacks_value.empty()) << row.name;
    EXPECT_FALSE(row.help.empty()) << row.name;
  }
  EXPECT_FALSE(spellings.count("--"));
}

}  // namespace
}  // namespace quorvane
