// How names and texts from sources become the program's paths, and how a
// path is written into the list. Inside the program a path is UTF-8 on
// Windows (the system's wide names, converted) and the system's bytes
// elsewhere.
#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// Bytes written in a source (an include name, a statement) as the program's
// text. On Windows a source holds UTF-8 or the ANSI code page: valid UTF-8
// is kept as it is, anything else is taken in the ANSI code page, as the
// ANSI file calls took it. Elsewhere the bytes are the path.
std::string FromSourceBytes(std::string_view text);

// A file's name as its comment line in the list shows it. On Windows the
// ANSI code page's bytes, as the list always held them, where the name has
// them; UTF-8 only for a name outside that code page. Elsewhere the bytes
// of the path.
// *utf8, when given, tells whether the name came out as UTF-8.
std::string ListNameOf(std::string_view name, bool* utf8 = nullptr);

// Bytes in the ANSI code page as the program's text: UTF-8 on Windows;
// elsewhere the bytes as they are.
std::string TextFromCodePage(std::string_view bytes);

// A text of the program's own (a message: the ANSI code page's bytes on
// Windows, UTF-8 elsewhere) as a list holds it: UTF-8 in a list that begins
// with a byte-order mark, as the compiler reads such a file; otherwise in
// the code page (elsewhere Windows-1252, whose letters the messages use),
// so that a run gives the same bytes everywhere.
std::string ProgramTextInList(std::string_view text, bool utf8_list);

// A path with the system's own separator throughout: on Windows each '/'
// as a backslash (a source may write either, and a path is formed from
// several); elsewhere as it is.
std::string WithSystemSeparators(std::string_view path);

}  // namespace quorvane
