// Listed files that exist but could not be read. A run that leaves their
// Declare lines out and reports success would let the IDE compile against a
// list with declarations missing, so a run that writes a declare file fails
// on them instead; a file that does not exist is no such loss and stays a
// warning with an empty section.
#pragma once

#include <string>
#include <vector>

#include "core/declaration_run.h"
#include "core/files/file_system.h"

namespace quorvane {

// The listed files, in list order, that the run opened but did not use
// whole (DeclarationRun::incomplete_files), and the unreadable ones that
// the file system says exist as files (held by another program, no right
// to read them, or not a regular file; a name with a final separator names
// no file).
std::vector<std::string> UnreadSources(const DeclarationRun& run, FileSystem& files);

}  // namespace quorvane
