#include "ui/about_text.h"

#include "app/messages.h"
#include "core/text.h"

namespace quorvane::ui {

const std::string_view kAboutTemplate =
    "Quorvane - Declare-Generator (c) #COPYRIGHT Quorvane-Projekt\r\n"
    "Version #VERSION\r\n"
    "\r\n"
    "Freie Software: Weitergabe und Änderung erlaubt, ohne jede Gewährleistung.";

std::string AboutText() {
  std::string text = ReplaceAll(kAboutTemplate, "#COPYRIGHT", kCopyrightYears);
  return ReplaceAll(text, "#VERSION", kVersion);
}

}  // namespace quorvane::ui
