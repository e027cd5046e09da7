#include "ui/about_text.h"

#include "app/messages.h"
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

const char kUsageText[] =
    "Aufruf: quorvane.exe [--compiler-rules] [--pb-home \"VERZ\"] [\"HAUPTDATEI\" "
    "[\"DEKLARATIONSDATEI\"]]\r\n"
    "\r\n"
    "Folgt den IncludeFile-Zeilen der HAUPTDATEI und erzeugt für jede Procedure-Zeile eine "
    "Declare-Zeile, nach Dateien gruppiert.\r\n"
    "\r\n"
    "Ist eine DEKLARATIONSDATEI angegeben oder hinter einer IncludeFile-Zeile mit %DECLAREFILE "
    "markiert, wird die Liste in diese Datei geschrieben; sonst zeigt das Fenster sie an.\r\n"
    "\r\n"
    "--compiler-rules\tdie Quellen lesen, wie der Compiler sie liest: XIncludeFile, "
    "IncludePath, Module-Blöcke, CompilerIf-Zweige (siehe README)\r\n"
    "--pb-home VERZ\tdas PureBasic-Verzeichnis (#PB_Compiler_Home); sonst PUREBASIC_HOME\r\n"
    "--help, /?\tdiese Hilfe anzeigen\r\n"
    "--version\tdie Version anzeigen";

std::string VersionText() { return "Quorvane " + std::string(kVersion); }

}  // namespace quorvane::ui
