// The text of the About box.
#pragma once

#include <string>
#include <string_view>

namespace quorvane::ui {

// Four lines joined by CR LF; "#COPYRIGHT" and "#VERSION" occur once each.
extern const std::string kAboutTemplate;

// The template with the copyright years and the version text put in.
std::string AboutText();

// The boxes that answer --help (or /?) and --version: their title, and
// their texts.
extern const char kUsageTitle[];
std::string UsageText();  // the options as OptionTable states them
std::string VersionText();

}  // namespace quorvane::ui
