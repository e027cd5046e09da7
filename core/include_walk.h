// Collecting the files a main file pulls in with IncludeFile lines.
#pragma once

#include <string>
#include <string_view>

#include "core/text.h"
#include "core/workspace.h"

namespace quorvane {

// Is text an include line? On true, open_quote and close_quote are the
// 1-based positions of the quotes around the file name.
bool IsIncludeLine(std::string_view text, Position* open_quote, Position* close_quote);

bool IsListed(IncludeList& list, const std::string& path);

// Extends the include list by the files that path includes, depth first, in
// discovery order. Files that cannot be read are passed over silently.
void CollectIncludes(Workspace& workspace, const std::string& path);

// Lists the main file's include tree afresh in the include panel and clears
// the declaration panel; does nothing and returns false unless the main file
// is valid.
bool RebuildIncludeList(Workspace& workspace);

}  // namespace quorvane
