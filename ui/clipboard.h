// The clipboard as plain ANSI text.
#pragma once

#include <string_view>

namespace quorvane::ui {

// Replaces the clipboard's content by the text (CF_TEXT, with its closing
// NUL). When the clipboard cannot be opened or no memory is to be had,
// nothing changes and nothing is said.
void PutTextOnClipboard(std::string_view text);

}  // namespace quorvane::ui
