/*
 * Keeps regions of code as decision diagrams. A node asks which branch of one construct is taken,
 * and its runs of branches lead to nodes of older constructs, to kNowhere or to kEverywhere. Nodes
 * are made through Make, which gives equal nodes one number, so regions can be compared with ==.
 * Branch gives the regions to start from, Apply combines two, and Surely and Paths work on the
 * result. All share the growing arrays nodes_ and edges_, so no reference into them may be held
 * across a call that makes nodes.
 */
#include "core/compiler_reading/regions.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace quorvane::compiler_reading {
namespace {

constexpr std::size_t kBeyond = std::numeric_limits<std::size_t>::max();

// The memo tables use only the low bits of a hash, so the high bits are folded down before and
// after the multiplication.
std::size_t Mix(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  return static_cast<std::size_t>(x);
}

}  // namespace

// Reads through the node's number to its construct and runs, so both must be in place before a
// lookup. Where the runs lie in edges_ is left out, as equal nodes may lie apart.
std::size_t Regions::Hash::operator()(Region node) const {
  const Node& n = regions->nodes_[node];
  std::uint64_t h = n.construct * 0x9e3779b97f4a7c15ULL;
  for (std::uint32_t k = 0; k < n.count; ++k) {
    const Edge& e = regions->edges_[n.first + k];
    h = (h ^ (e.from * 31 + e.to)) * 0x100000001b3ULL;
  }
  return Mix(h);
}

// Has to agree with Hash: the construct and the runs in order count, and nothing else.
bool Regions::Same::operator()(Region a, Region b) const {
  const Node& x = regions->nodes_[a];
  const Node& y = regions->nodes_[b];
  if (x.construct != y.construct || x.count != y.count) return false;
  for (std::uint32_t k = 0; k < x.count; ++k) {
    const Edge& p = regions->edges_[x.first + k];
    const Edge& q = regions->edges_[y.first + k];
    if (p.from != q.from || p.to != q.to) return false;
  }
  return true;
}

// Takes the edges from begin to the end of edges_ as the node's runs, so a caller must append them
// last, in rising order of from.
Region Regions::Make(std::size_t construct, std::size_t begin) {
  // A complete construct has no branch past its last: runs that begin
  // there go; runs that lead alike join.
  const Construct& c = constructs_[construct];
  const std::size_t limit = c.complete ? c.branch_count() : kBeyond;
  std::size_t kept = begin;
  for (std::size_t k = begin; k < edges_.size(); ++k) {
    if (edges_[k].from >= limit) break;
    // Runs from 0, 1 and 2 that lead to X, X and kNowhere become two, from 0 to X and from 2 to
    // kNowhere.
    if (kept > begin && edges_[kept - 1].to == edges_[k].to) continue;
    edges_[kept++] = edges_[k];
  }
  edges_.resize(kept);
  // Every branch leads to the same place, so the question is dropped; with a node for it, one
  // region could have two numbers.
  if (kept - begin == 1) {
    const Region only = edges_[begin].to;
    edges_.resize(begin);
    return only;
  }
  const Region candidate = static_cast<Region>(nodes_.size());
  nodes_.push_back(
      {construct, static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(kept - begin)});
  // The hash reads nodes_, so the candidate is entered first and taken back with its edges if an
  // equal node is known.
  const auto [known, added] = unique_.insert(candidate);
  if (!added) {
    nodes_.pop_back();
    edges_.resize(begin);
    return *known;
  }
  return candidate;
}

void Regions::Opened(std::size_t construct, std::string_view opening) {
  if (same_as_.size() <= construct) same_as_.resize(construct + 1, kBeyond);
  // try_emplace leaves an earlier entry alone, so later constructs with this opening are tied to
  // the first one and never to another alias.
  same_as_[construct] = openings_.try_emplace(std::string(opening), construct).first->second;
}

bool Regions::Aliased(std::size_t construct) const {
  return construct < same_as_.size() && same_as_[construct] != kBeyond &&
         same_as_[construct] != construct;
}

Region Regions::Branch(std::size_t construct, std::size_t branch) {
  if (!Aliased(construct)) return Own(construct, branch);
  // Its first branch is the first construct's; a later one lies where that
  // is not taken, and where its own conditions lead there.
  const Region taken = Branch(same_as_[construct], 0);
  if (branch == 0) return taken;
  // Own lets branch 1 of an aliased construct reach from 0, so the part where the shared first
  // branch is taken is cut away here.
  return And(Minus(kEverywhere, taken), Own(construct, branch));
}

Region Regions::Own(std::size_t construct, std::size_t branch) {
  // A construct opened alike never asks its first branch of itself: that
  // is read as its second, so that its own runs from branch 1 on, taken
  // together, are everywhere, and each region keeps one node.
  const std::size_t lowest = Aliased(construct) ? 1 : 0;
  const std::size_t begin = edges_.size();
  // For branch 1 of three in a complete construct without an alias, the runs are 0 to kNowhere, 1
  // to kEverywhere and 2 to kNowhere. For branch 2 the last run would begin at 3, and Make drops
  // it.
  if (branch > lowest) edges_.push_back({0, kNowhere});
  edges_.push_back({branch == lowest ? 0 : branch, kEverywhere});
  // Where none is taken reaches on over the branches met later.
  const Construct& c = constructs_[construct];
  if (c.complete || branch < c.branch_count()) edges_.push_back({branch + 1, kNowhere});
  return Make(construct, begin);
}

// The diagrams are walked with a stack of their own: a region over tens of
// thousands of nested constructs is as deep as they are.
Region Regions::Apply(Op op, Region a, Region b) {
  // Answers pairs that need no walk: those settled by a terminal or by equality, and those still
  // in the memo.
  const auto quick = [&](Region x, Region y, Region* result) {
    switch (op) {
      case kAnd:
        if (x == kNowhere || y == kNowhere) return *result = kNowhere, true;
        if (x == kEverywhere || x == y) return *result = y, true;
        if (y == kEverywhere) return *result = x, true;
        break;
      case kOr:
        if (x == kEverywhere || y == kEverywhere) return *result = kEverywhere, true;
        if (x == kNowhere || x == y) return *result = y, true;
        if (y == kNowhere) return *result = x, true;
        break;
      case kMinus:
        if (x == kNowhere || y == kEverywhere || x == y) return *result = kNowhere, true;
        if (y == kNowhere) return *result = x, true;
        break;
    }
    // The mask needs a table size that is a power of two, which growing by four preserves. Pairs
    // sharing a slot overwrite each other, so an entry counts only if its key matches.
    const Memo& memo = memo_[Mix((std::uint64_t{x} << 32 | y) * 3 + op) & (memo_.size() - 1)];
    if (memo.key == ((std::uint64_t{x} << 32 | y) ^ (std::uint64_t{op} << 62))) {
      *result = memo.result;
      return true;
    }
    return false;
  };
  Region result = kNowhere;
  if (quick(a, b, &result)) return result;
  // Growing empties the table, which costs repeated work but no correctness.
  if (memo_.size() < nodes_.size()) memo_.assign(memo_.size() * 4, {});

  struct Task {
    Region a, b;
    std::size_t construct = 0;
    std::size_t segments = 0;    // its first in segments
    std::size_t into = kBeyond;  // the segment of its caller it gives the result of
    bool expanded = false;
  };
  struct Segment {
    std::size_t from;
    Region a, b, result;
  };
  std::vector<Task> tasks{{a, b}};
  std::vector<Segment> segments;
  // A task is met twice: first it is split into segments, and those quick cannot answer become
  // tasks; once these are done, its node is made from the results.
  while (!tasks.empty()) {
    Task& task = tasks.back();
    if (!task.expanded) {
      task.expanded = true;
      task.segments = segments.size();
      // One side may be a terminal, as in kEverywhere minus a node; it asks nothing and counts as
      // construct 0.
      const bool a_asks = !Terminal(task.a), b_asks = !Terminal(task.b);
      task.construct =
          std::max(a_asks ? nodes_[task.a].construct : 0, b_asks ? nodes_[task.b].construct : 0);
      // A side that does not ask about this construct leads to itself whatever the branch, so it
      // stands as one run from 0.
      const Edge lone_a{0, task.a}, lone_b{0, task.b};
      const Edge* pa = &lone_a;
      std::size_t na = 1;
      if (a_asks && nodes_[task.a].construct == task.construct) {
        pa = &edges_[nodes_[task.a].first];
        na = nodes_[task.a].count;
      }
      const Edge* pb = &lone_b;
      std::size_t nb = 1;
      if (b_asks && nodes_[task.b].construct == task.construct) {
        pb = &edges_[nodes_[task.b].first];
        nb = nodes_[task.b].count;
      }
      // Both lists of runs are cut wherever either one changes: runs from 0 and 2 against runs
      // from 0 and 1 give segments from 0, 1 and 2.
      for (std::size_t i = 0, j = 0;;) {
        segments.push_back({std::max(pa[i].from, pb[j].from), pa[i].to, pb[j].to, kNowhere});
        const std::size_t next_a = i + 1 < na ? pa[i + 1].from : kBeyond;
        const std::size_t next_b = j + 1 < nb ? pb[j + 1].from : kBeyond;
        if (next_a == kBeyond && next_b == kBeyond) break;
        if (next_a <= next_b) ++i;
        if (next_b <= next_a) ++j;
      }
      const std::size_t end = segments.size();
      // Pushing tasks can move the vector, so the task is reached by index from here on.
      const std::size_t self = tasks.size() - 1;
      for (std::size_t s = tasks[self].segments; s < end; ++s) {
        Segment& segment = segments[s];
        if (!quick(segment.a, segment.b, &segment.result))
          tasks.push_back({segment.a, segment.b, 0, 0, s, false});
      }
      continue;
    }
    const std::size_t begin = edges_.size();
    // Finished tasks have cut segments back to where their own began, so all that is left from
    // task.segments on belongs to this task.
    for (std::size_t s = task.segments; s < segments.size(); ++s)
      edges_.push_back({segments[s].from, segments[s].result});
    const Region made = Make(task.construct, begin);
    Memo& memo = memo_[Mix((std::uint64_t{task.a} << 32 | task.b) * 3 + op) & (memo_.size() - 1)];
    memo = {(std::uint64_t{task.a} << 32 | task.b) ^ (std::uint64_t{op} << 62), made};
    segments.resize(task.segments);
    if (task.into == kBeyond) {
      result = made;
    } else {
      segments[task.into].result = made;
    }
    tasks.pop_back();
  }
  return result;
}

// The part of region that holds whichever branches the constructs marked unknown take. Nodes are
// met twice, as in Apply. A known construct keeps its runs, each led to its own sure part; an
// unknown one gives way to what all its runs share, so runs to kEverywhere and kNowhere give
// kNowhere.
Region Regions::Surely(Region region) {
  if (Terminal(region)) return region;
  if (surely_memo_.size() < nodes_.size()) surely_memo_.assign(surely_memo_.size() * 4, {});
  const auto memo_of = [&](Region r) -> Memo& {
    return surely_memo_[Mix(r) & (surely_memo_.size() - 1)];
  };
  struct Task {
    Region node;
    std::size_t into;  // the place in results its caller looks for it
    std::size_t results = 0;
    bool expanded = false;
  };
  std::vector<Task> tasks{{region, kBeyond}};
  std::vector<Region> results;  // per task being done, one per run of its node
  Region result = kNowhere;
  while (!tasks.empty()) {
    const std::size_t self = tasks.size() - 1;
    // A copy, since And and Make below can move nodes_.
    const Node node = nodes_[tasks[self].node];
    if (!tasks[self].expanded) {
      tasks[self].expanded = true;
      tasks[self].results = results.size();
      for (std::uint32_t k = 0; k < node.count; ++k) {
        const Region to = edges_[node.first + k].to;
        if (Terminal(to)) {
          results.push_back(to);
        } else if (const Memo& memo = memo_of(to); memo.key == to) {
          results.push_back(memo.result);
        } else {
          // Holds the place until the task pushed next writes its answer there.
          results.push_back(kNowhere);
          tasks.push_back({to, results.size() - 1});
        }
      }
      continue;
    }
    const Task task = tasks[self];
    Region made;
    if (constructs_[node.construct].unknown) {
      made = kEverywhere;
      for (std::size_t k = task.results; k < results.size() && made != kNowhere; ++k)
        made = And(made, results[k]);
    } else {
      // All results are in by now, so nothing else adds to edges_ before Make takes these.
      const std::size_t begin = edges_.size();
      for (std::uint32_t k = 0; k < node.count; ++k)
        edges_.push_back({edges_[node.first + k].from, results[task.results + k]});
      made = Make(node.construct, begin);
    }
    // The nodes just made may have outgrown the table, so it grows before the slot is looked up.
    if (surely_memo_.size() < nodes_.size()) {
      surely_memo_.assign(surely_memo_.size() * 4, {});
    }
    memo_of(task.node) = {task.node, made};
    results.resize(task.results);
    if (task.into == kBeyond) {
      result = made;
    } else {
      results[task.into] = made;
    }
    tasks.pop_back();
  }
  return result;
}

// Whether each node on the way down has a single run that leads anywhere but kNowhere. A terminal
// counts as a chain without nodes.
bool Regions::Chain(Region region) const {
  for (Region at = region; !Terminal(at);) {
    const Node& node = nodes_[at];
    Region next = kNowhere;
    for (std::uint32_t k = 0; k < node.count; ++k) {
      const Region to = edges_[node.first + k].to;
      if (to == kNowhere) continue;
      if (next != kNowhere) return false;
      next = to;
    }
    at = next;
  }
  return true;
}

// The lowest construct number asked about in region, kBeyond for a terminal. Runs can end at
// different constructs, so the whole diagram is searched, each shared node once.
std::size_t Regions::Oldest(Region region) const {
  std::size_t oldest = kBeyond;
  std::vector<Region> stack{region};
  std::unordered_set<Region> seen;
  while (!stack.empty()) {
    const Region at = stack.back();
    stack.pop_back();
    if (Terminal(at) || !seen.insert(at).second) continue;
    const Node& node = nodes_[at];
    oldest = std::min(oldest, node.construct);
    for (std::uint32_t k = 0; k < node.count; ++k) stack.push_back(edges_[node.first + k].to);
  }
  return oldest;
}

// What is left of region when construct takes branch. Newer nodes above it are rebuilt, and Make
// drops those whose runs now agree. The memo is good for one construct and branch only.
Region Regions::Restrict(Region region, std::size_t construct, std::size_t branch,
                         std::unordered_map<Region, Region>* memo) {
  // Constructs get older on the way down, so a node older than construct cannot lead to it.
  if (Terminal(region) || nodes_[region].construct < construct) return region;
  if (const auto known = memo->find(region); known != memo->end()) return known->second;
  const Node node = nodes_[region];
  Region result;
  if (node.construct == construct) {
    // The last run beginning at or before branch covers it: with runs from 0, 2 and 5, branch 3
    // lies in the one from 2.
    std::uint32_t k = 0;
    while (k + 1 < node.count && edges_[node.first + k + 1].from <= branch) ++k;
    result = edges_[node.first + k].to;
  } else {
    // The calls below can move edges_, so the runs are changed in a copy and appended once all are
    // answered.
    std::vector<Edge> edges(edges_.begin() + node.first, edges_.begin() + node.first + node.count);
    for (Edge& edge : edges) edge.to = Restrict(edge.to, construct, branch, memo);
    const std::size_t begin = edges_.size();
    edges_.insert(edges_.end(), edges.begin(), edges.end());
    result = Make(node.construct, begin);
  }
  memo->emplace(region, result);
  return result;
}

// The branches a node's runs stand for, in order, each with where it leads.
void Regions::Branches(Region region, std::vector<std::pair<std::size_t, Region>>* out) const {
  out->clear();
  const Node& node = nodes_[region];
  const Construct& construct = constructs_[node.construct];
  // In a construct not yet complete, the number after its last branch stands for none being taken:
  // with two branches so far, limit is 3.
  const std::size_t limit = construct.branch_count() + (construct.complete ? 0 : 1);
  const std::size_t lowest = Aliased(node.construct) ? 1 : 0;
  for (std::uint32_t k = 0; k < node.count; ++k) {
    const Edge& edge = edges_[node.first + k];
    if (edge.to == kNowhere) continue;
    const std::size_t end =
        std::min(k + 1 < node.count ? edges_[node.first + k + 1].from : limit, limit);
    for (std::size_t b = std::max(edge.from, lowest); b < end; ++b) out->emplace_back(b, edge.to);
  }
}

// Gives the ways into region as frames, oldest construct first. kNowhere has no path, and
// kEverywhere has one empty path.
std::vector<FramePath> Regions::Paths(Region region) {
  std::vector<FramePath> paths;
  // The oldest construct first: its branches split the region, and so on
  // into each part, as the walk met its places. A part that is one branch
  // run per construct needs no splitting: its nodes are its frames.
  struct Step {
    Region region;
    std::size_t depth;  // the frames on its path, the one leading to it last
    Frame frame;
  };
  std::vector<Step> stack;
  if (region != kNowhere) stack.push_back({region, 0, {}});
  FramePath path;
  std::vector<std::pair<std::size_t, Region>> branches;
  while (!stack.empty()) {
    const Step step = stack.back();
    stack.pop_back();
    // The stack finishes one part before the next, so the frames kept here are still those of this
    // step's parent.
    path.resize(step.depth);
    if (step.depth > 0) path.back() = step.frame;
    if (Chain(step.region)) {
      // Each of its nodes one frame (or one per branch of its run),
      // newest first: turned round.
      std::vector<FramePath> tails(1);
      for (Region at = step.region; !Terminal(at);) {
        Branches(at, &branches);
        std::vector<FramePath> longer;
        // Tails multiply: a node with two open branches above one with three gives six.
        for (const FramePath& tail : tails)
          for (const auto& [b, to] : branches) {
            longer.push_back(tail);
            longer.back().push_back({nodes_[at].construct, b});
          }
        tails = std::move(longer);
        // All open branches of a node in a chain lead to one place, so the first tells where to go
        // on.
        at = branches.front().second;
      }
      for (FramePath& tail : tails) {
        FramePath whole = path;
        whole.insert(whole.end(), tail.rbegin(), tail.rend());
        paths.push_back(std::move(whole));
      }
      continue;
    }
    const std::size_t oldest = Oldest(step.region);
    const Construct& construct = constructs_[oldest];
    const std::size_t limit = construct.branch_count() + (construct.complete ? 0 : 1);
    std::unordered_map<Region, Region> memo;
    std::vector<Step> parts;
    for (std::size_t b = Aliased(oldest) ? 1 : 0; b < limit; ++b) {
      memo.clear();
      const Region part = Restrict(step.region, oldest, b, &memo);
      if (part != kNowhere) parts.push_back({part, step.depth + 1, {oldest, b}});
    }
    // Reversed, so that the lowest branch is popped first.
    stack.insert(stack.end(), parts.rbegin(), parts.rend());
  }
  // Orders by construct, then by branch, from the oldest frame on; a path that begins another
  // comes before it.
  const auto before = [](const FramePath& x, const FramePath& y) {
    return std::lexicographical_compare(
        x.begin(), x.end(), y.begin(), y.end(), [](const Frame& p, const Frame& q) {
          return p.construct != q.construct ? p.construct < q.construct : p.branch < q.branch;
        });
  };
  std::sort(paths.begin(), paths.end(), before);
  return paths;
}

}  // namespace quorvane::compiler_reading
