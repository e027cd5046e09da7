#include "app/options.h"

namespace quorvane {
namespace {

std::string WithSeparator(std::string directory, char separator) {
  if (!directory.empty() && directory.back() != '/' && directory.back() != '\\')
    directory += separator;
  return directory;
}

}  // namespace

ProgramOptions TakeOptions(const std::vector<std::string>& arguments, const char* environment_home,
                           char separator, bool slash_question) {
  ProgramOptions options;
  std::string home = environment_home ? environment_home : "";
  std::size_t i = 0;
  for (; i < arguments.size() &&
         (arguments[i].rfind("--", 0) == 0 || (slash_question && arguments[i] == "/?"));
       ++i) {
    const std::string& option = arguments[i];
    if (option == "--compiler-rules") {
      options.compiler_rules = true;
    } else if (option == "--help" || option == "/?") {
      options.request = ProgramOptions::Request::kUsage;
      return options;
    } else if (option == "--version") {
      options.request = ProgramOptions::Request::kVersion;
      return options;
    } else if (option == "--pb-home") {
      if (i + 1 == arguments.size()) {
        options.bad_option = option;
        options.lacks_value = true;
        return options;
      }
      home = arguments[++i];
    } else {
      options.bad_option = option;
      return options;
    }
  }
  options.pb_home = WithSeparator(home, separator);
  options.files.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
  return options;
}

CompilerReadingOptions ReadingOptionsFor(const ProgramOptions& options) {
  CompilerReadingOptions reading;
  reading.pb_home = options.pb_home;
  return reading;
}

}  // namespace quorvane
