#include "app/options.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using Arguments = std::vector<std::string>;

TEST(TakeOptions, OptionsComeOffBeforeTheFilesAreCounted) {
  struct Case {
    Arguments arguments;
    const char* environment;
    bool compiler_rules;
    std::string home;
    Arguments files;
    std::string bad;
  };
  const Case cases[] = {
      {{"main.pb", "decl.pbi"}, nullptr, false, "", {"main.pb", "decl.pbi"}, ""},
      {{"--compiler-rules", "main.pb"}, nullptr, true, "", {"main.pb"}, ""},
      {{"--compiler-rules", "--pb-home", "/opt/pb", "main.pb", "d.pbi"},
       nullptr,
       true,
       "/opt/pb/",
       {"main.pb", "d.pbi"},
       ""},
      {{"--pb-home", "/opt/pb/", "main.pb"}, "/env/pb", false, "/opt/pb/", {"main.pb"}, ""},
      {{"--pb-home", "C:\\PureBasic\\", "main.pb"},
       nullptr,
       false,
       "C:\\PureBasic\\",
       {"main.pb"},
       ""},
      {{"main.pb"}, "/env/pb", false, "/env/pb/", {"main.pb"}, ""},
      {{"main.pb", "--compiler-rules"}, nullptr, false, "", {"main.pb", "--compiler-rules"}, ""},
      {{"--compiler-rule", "main.pb"}, nullptr, false, "", {}, "--compiler-rule"},
      {{"--compiler-rules", "--pb-home"}, nullptr, true, "", {}, "--pb-home"},
      {{"--pb-home", "", "main.pb"}, "/env/pb", false, "", {"main.pb"}, ""},
  };
  for (const Case& c : cases) {
    const ProgramOptions options = TakeOptions(c.arguments, c.environment, '/');
    EXPECT_EQ(options.bad_option, c.bad) << c.arguments.size();
    if (!c.bad.empty()) continue;
    EXPECT_EQ(options.compiler_rules, c.compiler_rules);
    EXPECT_EQ(options.pb_home, c.home);
    EXPECT_EQ(options.files, c.files);
  }
}

TEST(TakeOptions, TheSystemsSeparatorEndsAHomeWithoutOne) {
  EXPECT_EQ(TakeOptions({"--pb-home", "C:\\PureBasic"}, nullptr, '\\').pb_home, "C:\\PureBasic\\");
  EXPECT_EQ(ReadingOptionsFor(TakeOptions({"--pb-home", "/pb"}, nullptr, '/')).pb_home, "/pb/");
}

// --help, /? (where the system takes it) and --version end the options
// wherever they stand; a --pb-home at the end lacks its directory.
TEST(TakeOptions, RequestsAndAMissingValue) {
  using Request = ProgramOptions::Request;
  struct Case {
    Arguments arguments;
    bool slash_question;
    Request request;
    std::string bad;
    bool lacks_value;
  };
  const Case cases[] = {
      {{"--help"}, false, Request::kUsage, "", false},
      {{"--compiler-rules", "--help", "main.pb"}, false, Request::kUsage, "", false},
      {{"/?"}, true, Request::kUsage, "", false},
      {{"/?"}, false, Request::kRun, "", false},  // a file name
      {{"--version", "--bogus"}, true, Request::kVersion, "", false},
      {{"main.pb", "--help"}, true, Request::kRun, "", false},  // a file
      {{"--pb-home"}, true, Request::kRun, "--pb-home", true},
      {{"--bogus", "--help"}, true, Request::kRun, "--bogus", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front() + " " + std::to_string(c.arguments.size()));
    const ProgramOptions options = TakeOptions(c.arguments, nullptr, '\\', c.slash_question);
    EXPECT_EQ(options.request, c.request);
    EXPECT_EQ(options.bad_option, c.bad);
    EXPECT_EQ(options.lacks_value, c.lacks_value);
  }
}

}  // namespace
}  // namespace quorvane
