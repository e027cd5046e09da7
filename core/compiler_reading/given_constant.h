// A constant given from outside the sources, as the compiler takes one
// from its --constant NAME=VALUE option (and the IDE from a project's
// target): the '#' before the name may be left out; the value is the
// expression given, and a value that is no expression is the string as
// written (BUILD_DIRECTORY=..\Build\x64\ide\).
#pragma once

#include <string>
#include <string_view>

#include "core/compiler_reading/constant_value.h"

namespace quorvane::compiler_reading {

struct GivenConstant {
  std::string name;  // as given, without '#'
  Scalar value;
};

// False when text has no '=' or no name before it (a name is letters,
// digits and '_', perhaps ending with '$'); error then says which.
bool ParseGivenConstant(std::string_view text, GivenConstant* constant, std::string* error);

}  // namespace quorvane::compiler_reading
