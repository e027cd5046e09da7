// Where, over every platform's compile, something is compiled: the branches
// of the platform constructs it takes. A file reached under one branch and
// again outside it is compiled at the first place on some platforms and at
// the second on the others; an IncludePath under a branch holds after it on
// the platforms that take the branch. Each is a region.
#pragma once

#include <cstddef>
#include <vector>

#include "core/compiler_reading/frames.h"

namespace quorvane::compiler_reading {

// The branches from..to of one construct, in source order; to == kOpenEnd
// reaches past its last branch to the case where none is taken, and the
// branches met after to's writing (a construct still being read may grow).
struct Choice {
  static constexpr std::size_t kOpenEnd = static_cast<std::size_t>(-1);
  std::size_t construct = 0;
  std::size_t from = 0, to = 0;
  bool operator==(const Choice&) const = default;
};

// All of its constructs' choices at once, ordered by construct; none:
// everywhere. A construct may stand in a row of choices, apart and in
// branch order: its branch is in any of them. (Outside one choice is then
// one piece, so that a region cut by many choices of many constructs stays
// a few terms, not one term per way round each choice.)
using Conjunction = std::vector<Choice>;

// Any of its terms; no term: nowhere. Terms are kept apart (no platform lies
// in two), so that a Declare line written once per term stands once on
// every platform.
struct Region {
  std::vector<Conjunction> terms;
  bool empty() const { return terms.empty(); }
  static Region Everywhere() { return Region{{Conjunction{}}}; }
};

// The region arithmetic over the constructs met so far (a construct with a
// CompilerElse / CompilerDefault has no case where none is taken).
class Regions {
 public:
  explicit Regions(const std::vector<Construct>& constructs) : constructs_(constructs) {}

  static Conjunction Of(const FramePath& frames);
  Region And(const Region& a, const Conjunction& b) const;
  Region And(const Region& a, const Region& b) const;
  Region Minus(const Region& a, const Region& b) const;
  void Add(Region* a, const Region& b) const;  // b must lie outside a

  // The branch paths a term stands for, outermost construct first; the case
  // where none is taken is the branch numbered branch_count().
  std::vector<FramePath> Paths(const Conjunction& term) const;

 private:
  // A construct's choices that touch are joined, those that cover the whole
  // construct dropped; false when a construct has none left (then the term
  // is nowhere).
  bool Normalize(Conjunction* term) const;
  bool Intersect(const Conjunction& a, const Conjunction& b, Conjunction* out) const;
  void Simplify(Region* region) const;

  const std::vector<Construct>& constructs_;
};

}  // namespace quorvane::compiler_reading
