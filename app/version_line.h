// The answer to --version, in both programs.
#pragma once

#include <string>

namespace quorvane {

// "Quorvane ", the version, and in parentheses the commit the build came
// from: "Quorvane 1.04 [30.04.2015] (Commit v1.04-3-g1a2b3c4)", or
// "(Commit unbekannt)" for a build outside git. The list's header line and
// the About text name the version alone.
std::string VersionLine();

}  // namespace quorvane
