// Systems whose paths are bytes: a name in a source is the path itself.
#include "core/text/path_encoding.h"

namespace quorvane {

std::string FromSourceBytes(std::string_view text) { return std::string(text); }

std::string ListNameOf(std::string_view name) { return std::string(name); }

std::string WithSystemSeparators(std::string_view path) { return std::string(path); }

}  // namespace quorvane
