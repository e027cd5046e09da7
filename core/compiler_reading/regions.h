// Where, over every way a compile can go, something is compiled: the
// branches of the constructs it takes. A file reached under one branch and
// again outside it is compiled at the first place on some platforms and at
// the second on the others; an IncludePath under a branch holds after it
// where the branch is taken. Each such set of places is a region.
//
// A region is a node of a decision diagram over the constructs: each node
// asks one construct which branch it takes and leads, per run of its
// branches, to the node for the constructs met before it. Nodes are shared
// and kept reduced (no node whose runs all lead to one place, no two alike),
// so one region has one node, and a region the walk builds from n
// constructs one after another takes about n nodes, whatever it went
// through: everywhere is always the one node kEverywhere.
// docs/compiler-rules-regions.md walks through an example.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/compiler_reading/frames.h"

namespace quorvane::compiler_reading {

using Region = std::uint32_t;
inline constexpr Region kNowhere = 0;
inline constexpr Region kEverywhere = 1;

// The region arithmetic over the constructs met so far. A construct's
// branch numbers run in source order; the number after its last branch
// stands for the case where none is taken and for the branches still to be
// met (a construct being read grows), until its CompilerElse /
// CompilerDefault makes it complete. The newest construct asks first, so
// that what the walk adds where it stands (a branch inside those around it,
// a place after those before it) is a node or two, not a copy of every node.
// Paths reads a region the other way round, oldest construct first, as the
// walk met its places: a file first met under a Windows branch and then
// under a Linux one is the Windows branch and, in its CompilerElse, the
// Linux one.
class Regions {
 public:
  explicit Regions(const std::vector<Construct>& constructs) : constructs_(constructs) {
    nodes_.push_back({});  // kNowhere
    nodes_.push_back({});  // kEverywhere
  }
  Regions(const Regions&) = delete;  // its nodes' hash refers to it
  Regions& operator=(const Regions&) = delete;

  // A CompilerIf construct has just been opened with the statement
  // opening. Its first branch is taken exactly where that of the first
  // construct opened alike is: a platform condition holds in every file of
  // a compile or in none. One question for both keeps a file reached under
  // the same condition in many files from being split into ever more
  // pieces.
  void Opened(std::size_t construct, std::string_view opening);
  // Where construct takes branch.
  Region Branch(std::size_t construct, std::size_t branch);
  Region And(Region a, Region b) { return Apply(kAnd, a, b); }
  Region Or(Region a, Region b) { return Apply(kOr, a, b); }
  Region Minus(Region a, Region b) { return Apply(kMinus, a, b); }
  // Where region holds whichever way every construct the tool cannot
  // decide goes: what the list may count on.
  Region Surely(Region region);

  // The region as branch paths that lie apart, each outermost (oldest)
  // construct first, in the order of their frames; a construct a path
  // leaves out may take any branch. The case where none of a construct's
  // branches is taken is the branch numbered branch_count().
  std::vector<FramePath> Paths(Region region);

  // Nodes made so far, kNowhere and kEverywhere among them.
  std::size_t node_count() const { return nodes_.size(); }

 private:
  enum Op : std::uint8_t { kAnd, kOr, kMinus };
  // A run of branches: from its first branch up to the next run's first.
  struct Edge {
    std::size_t from;
    Region to;
  };
  struct Node {
    std::size_t construct = 0;
    std::uint32_t first = 0, count = 0;  // its runs in edges_, the first from branch 0
  };
  struct Hash {
    const Regions* regions;
    std::size_t operator()(Region node) const;
  };
  struct Same {
    const Regions* regions;
    bool operator()(Region a, Region b) const;
  };
  struct Memo {
    std::uint64_t key = ~std::uint64_t{0};
    Region result = kNowhere;
  };

  static bool Terminal(Region r) { return r <= kEverywhere; }
  // Whether construct was opened like an earlier one, which asks its first
  // branch for it.
  bool Aliased(std::size_t construct) const;
  // Where construct takes branch, asked of construct itself.
  Region Own(std::size_t construct, std::size_t branch);
  Region Apply(Op op, Region a, Region b);
  // The node for the runs in edges_ from begin on (taken back into one
  // shared node, or the one place they all lead to).
  Region Make(std::size_t construct, std::size_t begin);
  // Whether every node of region leads to one place other than nowhere.
  bool Chain(Region region) const;
  // The oldest construct region asks about.
  std::size_t Oldest(Region region) const;
  // Region where construct takes branch (construct its oldest or older).
  Region Restrict(Region region, std::size_t construct, std::size_t branch,
                  std::unordered_map<Region, Region>* memo);
  void Branches(Region region, std::vector<std::pair<std::size_t, Region>>* out) const;

  const std::vector<Construct>& constructs_;
  // Per construct opened: the first construct opened alike (itself when it
  // is the first).
  std::vector<std::size_t> same_as_;
  std::unordered_map<std::string, std::size_t> openings_;
  std::vector<Node> nodes_;
  std::vector<Edge> edges_;
  std::unordered_set<Region, Hash, Same> unique_{64, Hash{this}, Same{this}};
  // Results of earlier operations; an entry may be overwritten, which only
  // costs its work again.
  std::vector<Memo> memo_ = std::vector<Memo>(1 << 12);
  std::vector<Memo> surely_memo_ = std::vector<Memo>(1 << 8);
};

}  // namespace quorvane::compiler_reading
