// Writing a file's Declare lines under the CompilerIf / CompilerSelect
// branches that enclose their procedures, so that the list keeps for each
// platform exactly the Declare lines of the procedures it compiles.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::compiler_reading {

// The statements of the constructs below, all in one text: each construct
// names its own by their places in list, each linked to the next, so that
// none of them takes an allocation of its own (a large project has tens of
// thousands of constructs).
struct ConstructStatements {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  struct Statement {
    std::size_t offset = 0, size = 0;
    std::size_t next = kNone;  // the construct's next statement in list
  };
  std::string text;
  std::vector<Statement> list;
};

// One CompilerIf or CompilerSelect met by the walk whose conditions the
// platform decides. Its statement 0 opens it ("CompilerIf <condition>" or
// "CompilerSelect <operand>"); then one statement per branch after the first
// of a CompilerIf ("CompilerElseIf ...", "CompilerElse"), or per branch of a
// CompilerSelect ("CompilerCase ...", "CompilerDefault").
struct Construct {
  bool select = false;
  bool complete = false;  // it has a CompilerElse / CompilerDefault branch
  // Its conditions, from some branch on, are none the tool can decide: it
  // stands in regions only, for the places it may lead to, and has no
  // statements (see Regions::Surely).
  bool unknown = false;
  std::size_t first = ConstructStatements::kNone, last = ConstructStatements::kNone;
  std::size_t count = 0;  // its statements

  std::size_t branch_count() const { return select ? count - 1 : count; }
};

// Appends keyword and rest as the construct's next statement.
void AddStatement(Construct* construct, ConstructStatements* statements, std::string_view keyword,
                  std::string_view rest = {});
// The construct's statement number index.
std::string_view StatementOf(const Construct& construct, const ConstructStatements& statements,
                             std::size_t index);

// A branch of a construct (branch_count(): where none of them is taken); a
// path lists them outermost first.
struct Frame {
  std::size_t construct = 0;
  std::size_t branch = 0;
  bool operator==(const Frame&) const = default;
};
using FramePath = std::vector<Frame>;

// The frames around the statements of the files read, as a tree: each node
// is one frame inside its parent's, so that a statement deep in nested
// constructs keeps one number, not a copy of every frame around it.
inline constexpr std::size_t kNoFrames = static_cast<std::size_t>(-1);  // the root
struct FrameNode {
  std::size_t parent = kNoFrames;
  Frame frame;
  std::size_t depth = 1;  // the frames on its path
};
class FrameTree {
 public:
  std::size_t Inside(std::size_t parent, Frame frame) {
    nodes_.push_back({parent, frame, parent == kNoFrames ? 1 : nodes_[parent].depth + 1});
    return nodes_.size() - 1;
  }
  const FrameNode& operator[](std::size_t node) const { return nodes_[node]; }
  std::size_t size() const { return nodes_.size(); }
  std::size_t Depth(std::size_t node) const { return node == kNoFrames ? 0 : nodes_[node].depth; }
  // Its frames, outermost first.
  FramePath PathOf(std::size_t node) const;

 private:
  std::vector<FrameNode> nodes_;
};

// Builds one section's text: lines joined by CR LF. Neighbouring Declare
// lines under the same branches share their frame; a later branch of an
// open construct follows the earlier one's lines directly.
class SectionWriter {
 public:
  SectionWriter(const std::vector<Construct>& constructs, const ConstructStatements& statements,
                const FrameTree& tree, std::string* text)
      : constructs_(constructs), statements_(statements), tree_(tree), text_(text) {}

  // The Declare line under the branches of outer, then those of node (its
  // frames in its file).
  void Add(const FramePath& outer, std::size_t node, std::string_view declare);
  // Closes what is still open.
  void Finish();

 private:
  void Line(std::string_view line);
  void Open(const Frame& frame);
  void Close(const Frame& frame);
  // The statements of the branches after from, up to and including to.
  void Branches(const Frame& frame, std::size_t from, std::size_t to);
  // Moves the open frames to path, keeping what the two share.
  void MoveTo(const FramePath& path);

  const std::vector<Construct>& constructs_;
  const ConstructStatements& statements_;
  const FrameTree& tree_;
  std::string* text_;
  FramePath open_;
  // The outer frames open_ begins with, and the nodes of the rest.
  FramePath outer_;
  bool outer_open_ = false;
  std::vector<std::size_t> open_nodes_;
};

}  // namespace quorvane::compiler_reading
