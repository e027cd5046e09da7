// What the program shows the user: the window and its message boxes on
// Windows, the terminal for the command-line tool.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

class Frontend {
 public:
  virtual ~Frontend() = default;
  // A "Fehler" message: message, a line feed, then "<path>".
  virtual void ShowError(std::string_view message, std::string_view path) = 0;
  // Shows the main file in the path field.
  virtual void ShowMainFile(const std::string& path) = 0;
  // The batch run's notice that every declare file holds its list: written
  // now, held already, or (a check) found holding it.
  enum class Notice { kWritten, kUnchanged, kCurrent };
  virtual void ShowNotice(Notice notice) = 0;
  // A check found a declare file not holding its list: diff is what a
  // write would change. By default a "Fehler" message naming the file.
  virtual void ShowStaleFile(std::string_view path, std::string_view diff);
  // The interactive road; returns when the user is done.
  virtual void RunInteractive() = 0;
  // Answers --help and --version.
  virtual void ShowUsage() = 0;
  virtual void ShowVersion() = 0;
};

// The text of a "Fehler" message box.
std::string ErrorText(std::string_view message, std::string_view path);

// The path of a "Fehler" message that names several files: ErrorText then
// gives each its own "<path>" line.
std::string SeveralPaths(const std::vector<std::string>& paths);

}  // namespace quorvane
