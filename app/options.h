// The options both programs take before their files: which reading of the
// sources to use, and where PureBasic lies.
#pragma once

#include <string>
#include <vector>

#include "core/compiler_reading/compiler_reading.h"

namespace quorvane {

#if defined(_WIN32)
inline constexpr char kHomeSeparator = '\\';
inline constexpr bool kSlashQuestionAsksForHelp = true;  // "/?", as Windows programs take it
#else
inline constexpr char kHomeSeparator = '/';
inline constexpr bool kSlashQuestionAsksForHelp = false;  // "/?" names a file
#endif

struct ProgramOptions {
  bool compiler_rules = false;     // --compiler-rules: read the sources as the compiler does
  std::string pb_home;             // #PB_Compiler_Home, ending with a separator; empty when unknown
  std::vector<std::string> files;  // the arguments after the options: main file, declare file
  // Not empty for a usage error: the option that is not known, or that
  // lacks its value (lacks_value then).
  std::string bad_option;
  bool lacks_value = false;
  // --help (or /? on Windows) and --version ask for a text instead of a run.
  enum class Request { kRun, kUsage, kVersion } request = Request::kRun;
};

// Takes the options off the front of arguments (those beginning with "--",
// up to the first that does not), before the main file and the declare file
// are counted. --pb-home DIR wins over environment_home (PUREBASIC_HOME, null
// when unset); a directory without a final separator gets one. A request
// for the usage or the version ends the options; the rest is not read.
ProgramOptions TakeOptions(const std::vector<std::string>& arguments, const char* environment_home,
                           char separator = kHomeSeparator,
                           bool slash_question = kSlashQuestionAsksForHelp);

// The compiler-rules reading's settings for these options.
CompilerReadingOptions ReadingOptionsFor(const ProgramOptions& options);

}  // namespace quorvane
