// The include list under any sequence of its operations, against a plain
// vector with a position. The walk uses only a few sequences (adding and
// removing at the end); the index behind Find must stay exact for all.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/default_reading/include_list.h"
#include "fuzz/fuzz_support.h"

namespace {

// The largest size_t, which no index into the entries can equal, so it can mark that no entry is
// current.
constexpr std::size_t kBeforeFirst = static_cast<std::size_t>(-1);

// Between operations, current is either kBeforeFirst or a valid index into entries; CheckSame
// indexes with it on that basis.
struct Model {
  std::vector<std::string> entries;
  std::size_t current = kBeforeFirst;
};

// Near misses in case, directory and trailing space show whether Find compares exactly; the empty
// path equals what a new entry holds until its path is set.
const char* const kPaths[] = {"", "a.pbi", "A.pbi", "b.pbi", "dir/a.pbi", "a.pbi "};

void CheckSame(const quorvane::IncludeList& list, const Model& model) {
  FUZZ_CHECK(list.paths() == model.entries);
  FUZZ_CHECK(list.HasCurrent() == (model.current != kBeforeFirst));
  if (list.HasCurrent()) FUZZ_CHECK(list.CurrentPath() == model.entries[model.current]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvane::IncludeList list;
  Model model;
  for (std::size_t i = 0; i < size; ++i) {
    // The low three bits pick the operation, the upper five the path: byte 14 gives operation 6
    // and path 14 >> 3 = 1, so "a.pbi" becomes the current path.
    const std::string path = kPaths[(data[i] >> 3) % std::size(kPaths)];
    switch (data[i] & 7) {
      case 0:
        list.ClearEntries();
        model = Model();
        break;
      case 1:
        list.AddEntry();
        // A new entry goes right behind the current one, or to the front when there is none, and
        // becomes current.
        model.current = model.current == kBeforeFirst ? 0 : model.current + 1;
        model.entries.insert(model.entries.begin() + static_cast<std::ptrdiff_t>(model.current),
                             "");
        break;
      case 2:
        list.RemoveCurrentEntry();
        if (model.current != kBeforeFirst) {
          model.entries.erase(model.entries.begin() + static_cast<std::ptrdiff_t>(model.current));
          // The position steps back to the entry before. Removing the first leaves none current
          // even if others remain, so the next NextEntry reaches the new first one.
          model.current = model.current == 0 ? kBeforeFirst : model.current - 1;
        }
        break;
      case 3:
        list.ResetPosition();
        model.current = kBeforeFirst;
        break;
      case 4: {
        std::size_t next = model.current == kBeforeFirst ? 0 : model.current + 1;
        bool moved = next < model.entries.size();
        // At the end the position stays on the last entry instead of leaving the list.
        if (moved) model.current = next;
        FUZZ_CHECK(list.NextEntry() == moved);
        break;
      }
      case 5:
        list.LastEntry();
        if (!model.entries.empty()) model.current = model.entries.size() - 1;
        break;
      case 6:
        list.SetCurrentPath(path);
        if (model.current != kBeforeFirst) model.entries[model.current] = path;
        break;
      case 7: {
        // The first entry with the path becomes current; without one, the last.
        std::size_t found = kBeforeFirst;
        // Stops at the first match, since paths may repeat.
        for (std::size_t e = 0; e < model.entries.size() && found == kBeforeFirst; ++e)
          if (model.entries[e] == path) found = e;
        FUZZ_CHECK(list.Find(path) == (found != kBeforeFirst));
        model.current = found != kBeforeFirst   ? found
                        : model.entries.empty() ? kBeforeFirst
                                                : model.entries.size() - 1;
        break;
      }
    }
    CheckSame(list, model);
  }
  return 0;
}
