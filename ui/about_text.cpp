/*
 * Builds the German texts of the About, usage and version boxes. The About text comes from a
 * template whose placeholders are filled on each call. The usage text is a fixed introduction
 * followed by lines generated from the option table, so a changed row shows up here without an
 * edit.
 */
#include "ui/about_text.h"

#include "app/messages.h"
#include "app/options.h"
#include "app/version_line.h"
#include "core/text/text.h"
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

namespace quorvane::ui {

const char kUsageTitle[] = "Quorvane";

std::string UsageText() {
  // The same reader goes to Offers and UsageSpelling, so the choice of rows and their spelling
  // agree.
  const OptionReader reader{.terminal = false};
  std::string text =
      "Aufruf: quorvane.exe [OPTIONEN] [--] [\"HAUPTDATEI\" [\"DEKLARATIONSDATEI\"]]\r\n"
      "\r\n"
      "Folgt den IncludeFile-Zeilen der HAUPTDATEI und erzeugt für jede Procedure-Zeile eine "
      "Declare-Zeile, nach Dateien gruppiert.\r\n"
      "\r\n"
      "Ist eine DEKLARATIONSDATEI angegeben oder hinter einer IncludeFile-Zeile mit %DECLAREFILE "
      "markiert, wird die Liste in diese Datei geschrieben; sonst zeigt das Fenster sie an. "
      "Optionen dürfen vor, zwischen und hinter den Dateien stehen; nach -- ist jedes Argument "
      "eine Datei.\r\n";
  for (const OptionRow& row : OptionTable()) {
    // A row not offered to this reader adds nothing, not even an empty line; the others give
    // spelling, tab, help.
    if (!Offers(reader, row)) continue;
    text += "\r\n" + UsageSpelling(reader, row) + "\t";
    text += row.help;
  }
  return text;
}

std::string VersionText() { return VersionLine(); }

}  // namespace quorvane::ui
