/*
 * Reads the program's options from one table that also holds their help texts. TakeOptions walks
 * the arguments once, looks each option up in the table and lets the row's setter store its value
 * in ProgramOptions; whatever is no option is collected as a file. The reader says which rows and
 * spellings apply, so the same walk serves the terminal and the other entry. The first usage
 * error, or a request for help or version, ends the walk.
 */
#include "app/options.h"

#include "app/messages.h"
#include "core/compiler_reading/given_constant.h"

namespace quorvane {
namespace {

// An empty directory stays empty: with '/' added it would name the root. Either kind of slash at
// the end counts as a separator, so C:/PB/ is left alone even where the separator is a backslash.
std::string WithSeparator(std::string directory, char separator) {
  if (!directory.empty() && directory.back() != '/' && directory.back() != '\\')
    directory += separator;
  return directory;
}

// The home is given a separator once all options are read: PUREBASIC_HOME
// takes the same treatment as --pb-home.
const OptionRow kOptions[] = {
    {"--compiler-rules", "", "", "", false,
     "die Quellen lesen, wie der Compiler sie liest: XIncludeFile, IncludePath, Module-Blöcke, "
     "CompilerIf-Zweige (siehe docs/compiler-rules.md)",
     [](ProgramOptions& o, const std::string&) { o.compiler_rules = true; }},
    {"--pb-home", "", "VERZ", kOptionNeedsDirectory, false,
     "das PureBasic-Verzeichnis (#PB_Compiler_Home); sonst PUREBASIC_HOME",
     [](ProgramOptions& o, const std::string& value) { o.pb_home = value; }},
    {"--constant", "", "NAME=WERT", kOptionNeedsConstant, false,
     "eine Konstante von außen geben, wie der Compiler sie nimmt (wiederholbar; mit "
     "--compiler-rules)",
     [](ProgramOptions& o, const std::string& value) {
       compiler_reading::GivenConstant constant;
       std::string error;
       // Constants add up over repeated options, whereas a repeated --pb-home or --target replaces
       // the earlier value.
       if (compiler_reading::ParseGivenConstant(value, &constant, &error)) {
         o.constants.push_back(std::move(constant));
       } else {
         // A setter returns nothing, so it reports a bad value through usage_error, which
         // TakeOptions looks at after each call.
         o.usage_error = kBadConstant;
         o.bad_option = value;
       }
     }},
    {"--target", "", "NAME", kOptionNeedsTarget, false,
     "das Ziel einer Projektdatei (.pbp) statt ihres Standardziels (mit --compiler-rules)",
     [](ProgramOptions& o, const std::string& value) { o.target = value; }},
    {"--check", "", "", "", true,
     "nichts schreiben, nur prüfen, ob jede Deklarationsdatei ihre Liste schon enthält "
     "(Exit-Code 0: ja, 1: nein, mit den Unterschieden)",
     [](ProgramOptions& o, const std::string&) { o.check = true; }},
    {"--quiet", "-q", "", "", true, "keine Zeile bei Erfolg",
     [](ProgramOptions& o, const std::string&) { o.quiet = true; }},
    {"--help", "-h", "", "", false, "diese Hilfe anzeigen",
     [](ProgramOptions& o, const std::string&) { o.request = ProgramOptions::Request::kUsage; }},
    {"--version", "-v", "", "", false, "die Version anzeigen",
     [](ProgramOptions& o, const std::string&) { o.request = ProgramOptions::Request::kVersion; }},
};

constexpr std::string_view kEndOfOptions = "--";
constexpr std::string_view kSlashQuestion = "/?";  // Windows' spelling of --help

// Call this only with an argument that IsOption accepts: an empty one would equal the empty short
// name of the first row and be taken for that option.
const OptionRow* RowFor(const OptionReader& reader, std::string_view argument) {
  if (reader.slash_question && argument == kSlashQuestion) argument = "--help";
  for (const OptionRow& row : kOptions)
    if (Offers(reader, row) && (argument == row.name || argument == row.short_name)) return &row;
  return nullptr;
}

bool IsOption(const OptionReader& reader, std::string_view argument) {
  // A single "-" is too short and counts as a file, but "--" passes as an option, so TakeOptions
  // must test for it before the table lookup.
  return (argument.size() > 1 && argument[0] == '-') ||
         (reader.slash_question && argument == kSlashQuestion);
}

}  // namespace

std::span<const OptionRow> OptionTable() { return kOptions; }

// RowFor asks this too, so a terminal-only option given to another reader ends as an unknown
// option.
bool Offers(const OptionReader& reader, const OptionRow& row) {
  return reader.terminal || !row.terminal_only;
}

std::string UsageSpelling(const OptionReader& reader, const OptionRow& row) {
  std::string text(row.name);
  if (!row.short_name.empty()) {
    text += ", ";
    text += row.short_name;
  }
  // The row is recognised by its name, as in RowFor; renaming --help means changing both places.
  if (reader.slash_question && row.name == "--help") {
    text += ", ";
    text += kSlashQuestion;
  }
  if (!row.value_name.empty()) {
    text += ' ';
    text += row.value_name;
  }
  return text;
}

ProgramOptions TakeOptions(const std::vector<std::string>& arguments, const char* environment_home,
                           const OptionReader& reader) {
  ProgramOptions options;
  // Only the starting value: a --pb-home among the arguments overwrites it.
  options.pb_home = environment_home ? environment_home : "";
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Behind "--" everything is a file, so a source named -x.pb can be given as "-- -x.pb".
    if (options_ended || !IsOption(reader, argument)) {
      options.files.push_back(argument);
      continue;
    }
    if (argument == kEndOfOptions) {
      options_ended = true;
      continue;
    }
    const OptionRow* row = RowFor(reader, argument);
    if (!row) {
      options.usage_error = kUnknownOption;
      options.bad_option = argument;
      return options;
    }
    std::string value;
    if (!row->value_name.empty()) {
      if (i + 1 == arguments.size()) {
        options.usage_error = row->lacks_value;
        options.bad_option = argument;
        return options;
      }
      // The next argument is taken whatever it looks like: "--pb-home --check" makes --check the
      // home and sets no check.
      value = arguments[++i];
    }
    row->set(options, value);
    if (!options.usage_error.empty()) return options;
    // What comes later is not looked at: "--help --nonsense" shows the help, while "--nonsense
    // --help" is a usage error.
    if (options.request != ProgramOptions::Request::kRun) return options;
  }
  // Reached only when the walk ran to its end; the early returns leave the home as it was given.
  options.pb_home = WithSeparator(std::move(options.pb_home), reader.separator);
  return options;
}

// Expects options that TakeOptions read to the end, since the home is passed on as it stands, with
// no separator added here.
CompilerReadingOptions ReadingOptionsFor(const ProgramOptions& options) {
  CompilerReadingOptions reading;
  reading.pb_home = options.pb_home;
  reading.constants = options.constants;
  return reading;
}

}  // namespace quorvane
