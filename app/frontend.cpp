/*
 * Puts message and path together; an empty path still gets its brackets.
 */
#include "app/frontend.h"

namespace quorvane {

std::string ErrorText(std::string_view message, std::string_view path) {
  std::string text(message);
  text += "\n<";
  text += path;
  text += '>';
  return text;
}

}  // namespace quorvane
