/*
 * Puts together the text of error messages, for one path or for several, and reports a stale
 * declare file as an ordinary error without its diff.
 */
#include "app/frontend.h"

#include "app/messages.h"

namespace quorvane {

void Frontend::ShowStaleFile(std::string_view path, std::string_view) {
  ShowError(kDeclareFileStale, path);
}

std::string ErrorText(std::string_view message, std::string_view path) {
  std::string text(message);
  text += "\n<";
  text += path;
  text += '>';
  return text;
}

std::string SeveralPaths(const std::vector<std::string>& paths) {
  std::string joined;
  for (const std::string& path : paths) {
    // Only the inner brackets are added here; ErrorText puts on the first and the last.
    if (!joined.empty()) joined += ">\n<";
    joined += path;
  }
  return joined;
}

}  // namespace quorvane
