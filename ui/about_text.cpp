#include "ui/about_text.h"

#include "app/messages.h"
#include "core/text.h"
#include "ui/main_window.h"

namespace quorvane::ui {

// The maker's web address is the one the window shows at its top right.
const std::string kAboutTemplate =
    std::string("Quorvane - Declare-Generator (c) #COPYRIGHT Quorvane-Projekt, ") + kWebAddress +
    "\r\n"
    "Version #VERSION\r\n"
    "\r\n"
    "Freie Software unter der MIT-Lizenz: Weitergabe und Änderung erlaubt, ohne jede "
    "Gewährleistung.";

std::string AboutText() {
  std::string text = ReplaceAll(kAboutTemplate, "#COPYRIGHT", kCopyrightYears);
  return ReplaceAll(text, "#VERSION", kVersion);
}

}  // namespace quorvane::ui
