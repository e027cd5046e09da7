/*
 * Collects the include tree from disk, then reads the files a second time for their Declare lines;
 * without a marker, *declare_file keeps the caller's value.
 */
#include "tests/reference_walk.h"

#include "tests/support/reference_rules.h"

namespace quorvane::testing {

std::string ReferenceDeclarations(const std::string& main_file, std::string* declare_file) {
  const reference::Walk walk = reference::CollectTree(main_file, reference::ReadFromDisk);
  if (!walk.declare_file.empty()) *declare_file = walk.declare_file;
  return reference::DeclarationList(walk.paths, reference::ReadFromDisk);
}

}  // namespace quorvane::testing
