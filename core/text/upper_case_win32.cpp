// Upper-casing under the system's ANSI code page, as the user's editor and
// PureBasic itself see the source bytes.
#include <windows.h>

#include <algorithm>

#include "core/text/text.h"

namespace quorvane {

std::string UpperCase(std::string_view text) {
  std::string result(text);
  // CharUpperBuffA maps byte for byte and stops at nothing, NUL included.
  for (std::size_t done = 0; done < result.size();) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(result.size() - done, 0x40000000));
    CharUpperBuffA(result.data() + done, chunk);
    done += chunk;
  }
  return result;
}

}  // namespace quorvane
