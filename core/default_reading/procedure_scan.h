// Recognising procedure definition lines and the declaration run.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/declaration_run.h"
#include "core/default_reading/default_reading.h"
#include "core/workspace.h"

namespace quorvane {

// The Declare line for a source line, or nothing when the line is not a
// procedure definition line.
std::optional<std::string> DeclareLineFor(std::string_view line);

// The same test; appends the Declare line to out and reports whether there
// was one. Saves a string per line where many are gathered. It states the
// rule as written, on the upper-cased copy of the line.
bool AppendDeclareLine(std::string_view line, std::string* out);

// The same test for a line in which a search in any letter case found the
// first keyword at keyword_at (0-based; npos: none), made on the line itself
// without a copy: the tail that follows "Declare", or false. Valid only
// where AsciiFoldingMatchesUpperCase, which makes both tests one.
bool DeclareTailAt(std::string_view line, std::size_t keyword_at, std::string_view* tail);

// One declaration run: the include tree afresh, then one section per listed
// file and a warning for each file that could not be read, in list order.
// Nothing, and no change, while the main file is not valid.
std::optional<DeclarationRun> GenerateDeclarations(const Workspace& workspace,
                                                   DefaultReading& reading);

}  // namespace quorvane
