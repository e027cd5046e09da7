// The clipboard as text, for Unicode programs (the PureBasic IDE) and for
// those that read only the ANSI code page.
#pragma once

#include <string_view>

namespace quorvane::ui {

// Replaces the clipboard's content by the text (UTF-8): as CF_UNICODETEXT,
// and as CF_TEXT the same text in the ANSI code page, a character it lacks
// as '?' (never a look-alike that would change a name). When the clipboard
// cannot be opened or no memory is to be had, nothing changes and nothing
// is said.
void PutTextOnClipboard(std::string_view text);

}  // namespace quorvane::ui
