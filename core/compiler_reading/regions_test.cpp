#include "core/compiler_reading/regions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace quorvane::compiler_reading {
namespace {

// The tests' own model of a region: the set of ways round every construct
// (one value per construct: one of its branches, or for a construct without
// a CompilerElse the value after its last, where none is taken and where
// the branches met later lie) in which it holds.
using World = std::vector<std::size_t>;
using Worlds = std::set<World>;

struct Model {
  std::vector<Construct>* constructs;

  std::size_t Values(std::size_t c) const {
    const Construct& construct = (*constructs)[c];
    return construct.branch_count() + (construct.complete ? 0 : 1);
  }
  Worlds All() const {
    Worlds all{World{}};
    for (std::size_t c = 0; c < constructs->size(); ++c) {
      Worlds next;
      for (const World& w : all)
        for (std::size_t v = 0; v < Values(c); ++v) {
          World longer = w;
          longer.push_back(v);
          next.insert(longer);
        }
      all = next;
    }
    return all;
  }
  Worlds Where(std::size_t c, std::size_t b) const {
    Worlds out;
    for (const World& w : All())
      if (w[c] == b) out.insert(w);
    return out;
  }
  // Every platform part of a world whose every unknown completion lies in in.
  Worlds Surely(const Worlds& in) const {
    Worlds out;
    for (const World& w : in) {
      bool all = true;
      for (const World& v : All()) {
        bool same_platform = true;
        for (std::size_t c = 0; c < w.size(); ++c)
          if (!(*constructs)[c].unknown && v[c] != w[c]) same_platform = false;
        if (same_platform && in.count(v) == 0) all = false;
      }
      if (all) out.insert(w);
    }
    return out;
  }
};

// One step of a case, on a stack of regions.
struct Op {
  enum Kind { kBranch, kAnd, kOr, kMinus, kSurely, kElseIf, kElse, kDup, kSwap } kind;
  std::size_t construct = 0, branch = 0;
};
Op Branch(std::size_t c, std::size_t b) { return {Op::kBranch, c, b}; }
constexpr Op kAnd{Op::kAnd}, kOr{Op::kOr}, kMinus{Op::kMinus}, kSurely{Op::kSurely}, kDup{Op::kDup},
    kSwap{Op::kSwap};
// The construct gains a branch while regions over it exist.
Op ElseIf(std::size_t c) { return {Op::kElseIf, c}; }
Op Else(std::size_t c) { return {Op::kElse, c}; }

struct Shape {
  std::size_t branches;  // met so far
  bool complete = false;
  bool unknown = false;
};

struct Case {
  const char* name;
  std::vector<Shape> constructs;
  std::vector<Op> ops;
};

const Case kCases[] = {
    {"a branch and its rest make everywhere",
     {{2}},
     {Branch(0, 1), kDup, Branch(0, 1), kSwap, kMinus, kOr}},
    {"every branch of a complete construct is everywhere, not a frame",
     {{2, true}},
     {Branch(0, 0), Branch(0, 1), kOr}},
    {"a file met under Windows, then under Linux: the second place where the first is not",
     {{1}, {1}},
     {Branch(0, 0), kDup, Branch(1, 0), kSwap, kMinus, kOr}},
    {"nested branches and their outside",
     {{2}, {1}, {3, true}},
     {Branch(0, 0), Branch(1, 0), kAnd, Branch(2, 2), kAnd, kDup, Branch(0, 1), kOr, kSwap,
      kMinus}},
    {"a region made before a construct grows keeps its rest for the branches met later",
     {{1}, {2}},
     {Branch(0, 0), Branch(1, 1), kOr, ElseIf(0), kDup, Branch(0, 1), kMinus, Else(1), Branch(1, 2),
      kOr}},
    {"where none is taken, before a branch whose condition is unknown, reaches over the "
     "branches met after it",
     {{1}},
     {Branch(0, 1), ElseIf(0), kDup, Branch(0, 1), kMinus, Branch(0, 2), kMinus}},
    {"the rest of a construct that then gets its CompilerElse is that branch",
     {{2}},
     {Branch(0, 0), Branch(0, 1), kOr, Else(0), Branch(0, 2), kOr}},
    {"a file under an unknown branch and again outside it is surely compiled",
     {{1, false, true}},
     {Branch(0, 0), kDup, Branch(0, 0), kSwap, kMinus, kOr, kSurely}},
    {"under an unknown branch only: nowhere surely",
     {{2, true, true}, {1}},
     {Branch(0, 1), Branch(1, 0), kAnd, kSurely}},
    {"a platform middle branch inside an unknown branch, and again at the top",
     {{1, false, true}, {3, true}},
     {Branch(0, 0), Branch(1, 1), kAnd, kDup, Branch(1, 0), Branch(1, 1), kOr, Branch(1, 2), kOr,
      kSwap, kMinus, kOr, kSurely}},
    {"unknown and platform constructs in turns, surely only where every way holds",
     {{2}, {1, false, true}, {2, true}, {1, false, true}},
     {Branch(0, 0), Branch(1, 0), kAnd, Branch(2, 1), Branch(3, 1), kAnd, kOr, Branch(0, 1), kOr,
      kSurely}},
};

class RegionsTable : public ::testing::TestWithParam<Case> {};

// Runs ops on the diagram and on the model side by side; after each step
// every region on the stack is the model's set, written as paths that lie
// apart and cover it, and two regions are one node exactly when they are
// one set.
void RunAndCheck(const std::vector<Shape>& shapes, const std::vector<Op>& ops) {
  std::vector<Construct> constructs;
  for (const Shape& shape : shapes) {
    Construct& c = constructs.emplace_back();
    c.count = shape.branches;
    c.complete = shape.complete;
    c.unknown = shape.unknown;
  }
  Regions regions(constructs);
  const Model model{&constructs};
  std::vector<std::pair<Region, Worlds>> stack;
  for (std::size_t step = 0; step < ops.size(); ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const Op& op = ops[step];
    auto pop = [&] {
      auto top = stack.back();
      stack.pop_back();
      return top;
    };
    switch (op.kind) {
      case Op::kBranch:
        stack.push_back(
            {regions.Branch(op.construct, op.branch), model.Where(op.construct, op.branch)});
        break;
      case Op::kAnd:
      case Op::kOr:
      case Op::kMinus: {
        const auto b = pop(), a = pop();
        Worlds set;
        for (const World& w : model.All()) {
          const bool in_a = a.second.count(w) != 0, in_b = b.second.count(w) != 0;
          if (op.kind == Op::kAnd  ? in_a && in_b
              : op.kind == Op::kOr ? in_a || in_b
                                   : in_a && !in_b)
            set.insert(w);
        }
        const Region r = op.kind == Op::kAnd  ? regions.And(a.first, b.first)
                         : op.kind == Op::kOr ? regions.Or(a.first, b.first)
                                              : regions.Minus(a.first, b.first);
        stack.push_back({r, set});
        break;
      }
      case Op::kSurely: {
        const auto a = pop();
        stack.push_back({regions.Surely(a.first), model.Surely(a.second)});
        break;
      }
      case Op::kElseIf:
      case Op::kElse: {
        // What stood for "none taken and later branches" splits: the new
        // branch, and (without a CompilerElse) the rest after it.
        Construct& c = constructs[op.construct];
        const std::size_t old_rest = c.branch_count();
        ++c.count;
        if (op.kind == Op::kElse) c.complete = true;
        for (auto& entry : stack) {
          Worlds grown;
          for (World w : entry.second) {
            grown.insert(w);
            if (op.kind == Op::kElseIf && w[op.construct] == old_rest) {
              w[op.construct] = old_rest + 1;
              grown.insert(w);
            }
          }
          entry.second = grown;
        }
        break;
      }
      case Op::kDup:
        stack.push_back(stack.back());
        break;
      case Op::kSwap:
        std::swap(stack[stack.size() - 1], stack[stack.size() - 2]);
        break;
    }
    for (const auto& [region, set] : stack) {
      if (set.empty()) {
        EXPECT_EQ(region, kNowhere);
      }
      if (set == model.All()) {
        EXPECT_EQ(region, kEverywhere);
      }
      Worlds covered;
      for (const FramePath& path : regions.Paths(region)) {
        for (std::size_t i = 1; i < path.size(); ++i)
          EXPECT_LT(path[i - 1].construct, path[i].construct) << "outermost first";
        for (const World& w : model.All()) {
          bool in = true;
          for (const Frame& f : path) in = in && w[f.construct] == f.branch;
          if (in) {
            EXPECT_TRUE(covered.insert(w).second) << "paths overlap";
          }
        }
      }
      EXPECT_EQ(covered, set);
    }
    for (const auto& x : stack)
      for (const auto& y : stack) EXPECT_EQ(x.first == y.first, x.second == y.second);
  }
}

TEST_P(RegionsTable, EachStepIsItsSetAsOneNode) {
  RunAndCheck(GetParam().constructs, GetParam().ops);
}

INSTANTIATE_TEST_SUITE_P(Table, RegionsTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return "Case" + std::to_string(info.index);
                         });

// Steps drawn from a fixed seed over four small constructs, checked the
// same way: what the table's cases do not think of.
TEST(Regions, DrawnStepsAgreeWithTheModel) {
  std::mt19937 draw(24);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<Shape> shapes;
    for (int c = 0; c < 4; ++c)
      shapes.push_back({1 + draw() % 3, draw() % 2 == 0, draw() % 3 == 0});
    std::vector<Op> ops;
    std::size_t depth = 0;
    for (int step = 0; step < 14; ++step) {
      const unsigned pick = draw() % 6;
      if (depth < 2 || pick == 0) {
        const std::size_t c = draw() % shapes.size();
        ops.push_back(Branch(c, draw() % shapes[c].branches));
        ++depth;
      } else if (pick == 4) {
        ops.push_back(kSurely);
      } else if (pick == 5) {
        ops.push_back(kSwap);
      } else {
        ops.push_back(pick == 1 ? kAnd : pick == 2 ? kOr : kMinus);
        --depth;
      }
    }
    RunAndCheck(shapes, ops);
  }
}

// A file met in the middle branch of each of many constructs one after
// another under an unknown one, where it was not met before, and then
// outside: each step adds a node or two, and the end is everywhere.
TEST(Regions, ASequenceOfConstructsStaysAFewNodesEach) {
  constexpr std::size_t kConstructs = 2000;
  std::vector<Construct> constructs(kConstructs + 1);
  constructs[0].unknown = true;
  constructs[0].count = 1;
  for (std::size_t c = 1; c <= kConstructs; ++c)
    constructs[c].count = 3, constructs[c].complete = true;
  Regions regions(constructs);
  Region compiled = kNowhere;
  const Region unknown_taken = regions.Branch(0, 0);
  for (std::size_t c = 1; c <= kConstructs; ++c) {
    const Region here = regions.And(regions.Branch(c, 1), unknown_taken);
    compiled = regions.Or(compiled, regions.Minus(here, compiled));
  }
  EXPECT_LT(regions.node_count(), 16 * kConstructs);
  const Region outside = regions.Minus(kEverywhere, compiled);
  EXPECT_EQ(regions.Surely(regions.Or(compiled, outside)), kEverywhere);
  EXPECT_EQ(regions.Surely(compiled), kNowhere);
}

// Constructs opened by the same statement take their first branches
// together, in whichever file they stand: a Windows branch met in one file
// and one met in another are the same place, and what lies beyond them is
// where Windows is not.
TEST(Regions, ConstructsOpenedAlikeShareTheirFirstBranch) {
  std::vector<Construct> constructs(4);
  constructs[0].count = 2;  // CompilerIf Windows, CompilerElseIf Linux: still being read
  constructs[1].count = 2;  // CompilerIf Windows, CompilerElse
  constructs[1].complete = true;
  constructs[2].count = 2;  // CompilerIf Windows, CompilerElseIf macOS
  constructs[3].count = 1;  // CompilerIf Linux
  Regions regions(constructs);
  const char* windows = "CompilerIf #PB_Compiler_OS = #PB_OS_Windows";
  regions.Opened(0, windows);
  regions.Opened(1, windows);
  regions.Opened(2, windows);
  regions.Opened(3, "CompilerIf #PB_Compiler_OS = #PB_OS_Linux");
  const Region first = regions.Branch(0, 0);
  EXPECT_EQ(regions.Branch(1, 0), first);
  EXPECT_EQ(regions.Branch(2, 0), first);
  EXPECT_NE(regions.Branch(3, 0), first);
  // The CompilerElse: construct 0's Linux branch and its none taken.
  const Region not_windows = regions.Or(regions.Branch(0, 1), regions.Branch(0, 2));
  EXPECT_EQ(regions.Branch(1, 1), not_windows);
  // macOS lies beyond Windows, and is a question of its own there.
  const Region mac = regions.Branch(2, 1);
  EXPECT_EQ(regions.And(mac, first), kNowhere);
  EXPECT_EQ(regions.And(mac, not_windows), mac);
  EXPECT_NE(mac, not_windows);
  EXPECT_EQ(regions.Minus(regions.Branch(2, 2), not_windows), kNowhere);
  EXPECT_EQ(regions.Or(mac, regions.Branch(2, 2)), not_windows);
  // A place under each Windows branch is one frame, that of the first.
  EXPECT_EQ(regions.Paths(regions.Or(regions.Branch(2, 0), regions.Branch(1, 0))),
            (std::vector<FramePath>{{{0, 0}}}));
}

}  // namespace
}  // namespace quorvane::compiler_reading
