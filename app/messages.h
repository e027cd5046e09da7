// The program's own texts. This file is UTF-8; the Windows build compiles it
// to the ANSI code page (Windows-1252), the native one keeps UTF-8.
#pragma once

#include <string_view>

#include "core/version.h"  // kVersion, kCopyrightYears

namespace quorvane {

inline constexpr std::string_view kErrorTitle = "Fehler";
inline constexpr std::string_view kInvalidMainFile = "Ungültige Datei angegeben!";
inline constexpr std::string_view kDeclareFileNotOpened =
    "Ausgabedatei konnte nicht geöffnet werden!";
inline constexpr std::string_view kDeclareFileNotWritten =
    "Ausgabedatei konnte nicht geschrieben werden!";
inline constexpr std::string_view kDeclareFileNotAList =
    "Ausgabedatei ist keine Deklarationsdatei!";
inline constexpr std::string_view kDeclarationsWritten = "Deklarationen erstellt!";
// The command-line tool's lines for a batch run that found every declare
// file holding its list already, and for a check that found so.
inline constexpr std::string_view kDeclarationsUnchanged = "Deklarationen unverändert!";
inline constexpr std::string_view kDeclarationsCurrent = "Deklarationen aktuell!";
inline constexpr std::string_view kDeclareFileStale = "Deklarationsdatei nicht aktuell!";
inline constexpr std::string_view kNoDeclareFileToCheck = "Keine Deklarationsdatei angegeben!";
inline constexpr std::string_view kOutOfMemory = "Nicht genug Speicher!";
inline constexpr std::string_view kSourceNotRead = "Quelldatei konnte nicht gelesen werden!";

// The warnings of a declaration run, each put together with its file (and
// for a statement, ":" line ": " statement) behind the prefix.
inline constexpr std::string_view kUnreadableFileBefore = "ACHTUNG: Datei ";
inline constexpr std::string_view kUnreadableFileAfter = " konnte nicht gelesen werden!";
inline constexpr std::string_view kUnknownOption = "Unbekannte Option angegeben!";
inline constexpr std::string_view kOptionNeedsDirectory = "Option braucht ein Verzeichnis!";
inline constexpr std::string_view kOptionNeedsConstant = "Option braucht NAME=WERT!";
inline constexpr std::string_view kOptionNeedsTarget = "Option braucht den Namen eines Ziels!";
inline constexpr std::string_view kBadConstant = "Konstante ohne Namen oder ohne '=' angegeben!";
// A project file (.pbp) that cannot be taken, with what it names.
inline constexpr std::string_view kProjectNotXml = "Projektdatei ist kein gültiges XML!";
inline constexpr std::string_view kProjectNotAProject = "Datei ist keine PureBasic-Projektdatei!";
inline constexpr std::string_view kProjectNoTarget = "Projektdatei nennt kein Standardziel!";
inline constexpr std::string_view kProjectTargetMissing = "Projektdatei hat kein solches Ziel!";
inline constexpr std::string_view kProjectNoInputFile = "Ziel der Projektdatei nennt keine Eingabedatei!";
inline constexpr std::string_view kProjectUnreadable = "Projektdatei konnte nicht gelesen werden!";
inline constexpr std::string_view kProjectInputMissing = "Eingabedatei des Projekts fehlt!";
inline constexpr std::string_view kProjectBadConstant =
    "Konstante der Projektdatei ohne Namen oder ohne '='!";
inline constexpr std::string_view kTooManyArguments = "Zu viele Argumente angegeben!";
inline constexpr std::string_view kIncludeNotEvaluated =
    "ACHTUNG: Include-Anweisung nicht ausgewertet: ";
inline constexpr std::string_view kConditionNotEvaluated = "ACHTUNG: Bedingung nicht ausgewertet: ";
inline constexpr std::string_view kMarkerNotTaken =
    "ACHTUNG: %DECLAREFILE hier nicht möglich, als Include gelesen: ";
// Behind the count of warnings a batch run of the compiler-rules reading
// wrote into its declare files, before their names: the line its notice
// adds below kDeclarationsWritten. ASCII, as the names beside it are UTF-8.
inline constexpr std::string_view kWarningInLists = " Warnung als ACHTUNG-Zeile in ";
inline constexpr std::string_view kWarningsInLists = " Warnungen als ACHTUNG-Zeilen in ";
// Around the count of XIncludeFile lines the default reading passed over:
// "1 XIncludeFile-Zeile", "2 XIncludeFile-Zeilen".
inline constexpr std::string_view kXIncludeLinesBefore = "HINWEIS: ";
inline constexpr std::string_view kXIncludeLine = " XIncludeFile-Zeile";
inline constexpr std::string_view kXIncludeLinesPlural = "n";
inline constexpr std::string_view kXIncludeLinesAfter =
    " nicht gelesen; das Lesen wie der Compiler (--compiler-rules) folgt ihnen.";
// The window's form of that hint names the check box in front of the user,
// on two lines that the include panel shows whole.
inline constexpr std::string_view kXIncludeLinesAfterInWindow = " nicht gelesen.";
inline constexpr std::string_view kXIncludeLinesCheckBox =
    "Zum Lesen: Haken bei \"Wie der Compiler lesen\".";

}  // namespace quorvane
