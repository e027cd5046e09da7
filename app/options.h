// The options both programs take, wherever they stand among the files:
// which reading of the sources to use, where PureBasic lies, and for the
// command-line tool whether to check instead of write. One table states
// them all; both programs read their arguments and print their usage from it.
#pragma once

#include <span>
#include <string>
#include <string_view>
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
  bool check = false;              // --check: compare the declare files, write nothing
  bool quiet = false;              // --quiet: no line for a success
  std::string pb_home;             // #PB_Compiler_Home, ending with a separator; empty when unknown
  // --constant NAME=VALUE (repeatable), --target NAME.
  std::vector<compiler_reading::GivenConstant> constants;
  std::string target;
  std::vector<std::string> files;  // the plain arguments, in order: main file, declare file, ...
  // For a usage error, the message and the argument it names: an option
  // that is not known, or that lacks its value.
  std::string_view usage_error;
  std::string bad_option;
  // --help (or /? on Windows) and --version ask for a text instead of a run.
  enum class Request { kRun, kUsage, kVersion } request = Request::kRun;
};

// One option. A switch has no value_name; an option with one takes the
// next argument as its value, whatever it looks like.
struct OptionRow {
  std::string_view name;        // "--pb-home"
  std::string_view short_name;  // "-h", or empty
  std::string_view value_name;  // as the usage writes the value ("VERZ"), or empty
  std::string_view lacks_value;  // the message when the value is missing
  bool terminal_only;           // the command-line tool's alone (the window has no exit code)
  std::string_view help;        // the usage's line for it
  void (*set)(ProgramOptions& options, const std::string& value);
};

std::span<const OptionRow> OptionTable();

// How a program reads its arguments.
struct OptionReader {
  bool terminal = true;  // takes the command-line tool's own options too
  char separator = kHomeSeparator;
  bool slash_question = kSlashQuestionAsksForHelp;
};

// Whether the program reading its arguments with reader knows the row.
bool Offers(const OptionReader& reader, const OptionRow& row);

// The row's spellings as the usage shows them: "--help, -h" (and ", /?"
// where that asks for help), then " " and the value's name.
std::string UsageSpelling(const OptionReader& reader, const OptionRow& row);

// Reads the arguments from the left: an argument that begins with "-" (and
// is more than that) is an option, anywhere; "--" ends the options, so that
// every argument after it is plain, a name beginning with "-" among them.
// An option the reader does not offer, or one without its value, is a
// usage error; --help and --version are requests. The first usage error or
// request ends the reading. --pb-home DIR wins over environment_home
// (PUREBASIC_HOME, null when unset); a directory without a final separator
// gets one.
ProgramOptions TakeOptions(const std::vector<std::string>& arguments, const char* environment_home,
                           const OptionReader& reader = {});

// The compiler-rules reading's settings for these options.
CompilerReadingOptions ReadingOptionsFor(const ProgramOptions& options);

}  // namespace quorvane
