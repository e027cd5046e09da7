// A declaration run as the user sees it: the two panels' lines and the
// warnings' texts. The core hands over data; the words are the program's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/program_state.h"
#include "core/declaration_run.h"
#include "core/declare_file/declare_list_format.h"
#include "core/text/text_panel.h"

namespace quorvane {

// The line that reports a warning, in the include panel and on the terminal.
std::string WarningText(const RunWarning& warning);

// The lines that report a warning in the include panel, which only the
// window shows: WarningText's line, but for the XIncludeFile hint, which
// names the window's check box where the terminal names the option.
std::vector<std::string> PanelWarningLines(const RunWarning& warning);

// How the include panel shows a path: as the reading formed it, or with the
// system's own separator throughout (see WithSystemSeparators).
enum class PanelPaths { kAsFormed, kSystemSeparators };

// The list as the declaration panel shows it: as text, each stretch decoded
// by the rule the compiler reads the sources with (a file that begins with
// a byte-order mark as UTF-8, the others in the ANSI code page; see
// Utf8Span), so that a Declare line pastes into the IDE as its procedure
// line reads there. The list's own mark is left out. UTF-8 on Windows.
std::string ShownList(std::string_view list, const std::vector<Utf8Span>& utf8);

// Fills both panels afresh: the include panel with the listed files, then
// the lines of each warning in the order met; the declaration panel with
// shown_list (ShownList of the run's list).
void ShowRun(const DeclarationRun& run, std::string_view shown_list, TextPanel& include_panel,
             TextPanel& declaration_panel, PanelPaths paths = PanelPaths::kAsFormed);

// Puts the modules' lists below the program's list in the state's list, as
// they are shown where no declare file is written: per module an empty line,
// "; --- Module " and its name, then its sections (the header line and its
// mark stand only at the top).
void AppendModuleLists(ProgramState& state);

// The state's list (with the modules' lists below it, unless they are there
// already) in the declaration panel, for the road that shows it.
void ShowList(ProgramState& state);

// One declaration run: its list and the modules' lists formatted and kept in
// the state with the rest of what it gave (warnings, unread sources, the
// marker's file), and shown in the state's panels, the modules' lists below
// the program's while the state shows them. Nothing happens while the main
// file is not valid.
void RunDeclarations(ProgramState& state);

// The main file's include tree afresh in the include panel, the declaration
// panel emptied, as after choosing a file. Nothing happens while the main
// file is not valid.
void ListIncludes(ProgramState& state);

}  // namespace quorvane
