// Whether a list would pass the check the tool makes before it replaces an
// existing declare file, so that a list it writes is one a later run will
// replace again.
#pragma once

#include <string_view>

#include "core/declare_file/declare_list.h"

namespace quorvane::testing {

inline bool PassesDeclareListCheck(std::string_view text) {
  DeclareListCheck check;
  check.Feed(text);
  return check.Passed();
}

}  // namespace quorvane::testing
