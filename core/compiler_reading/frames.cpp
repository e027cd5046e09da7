/*
 * Stores the statements of compiler branch constructs and writes declarations inside the branches
 * they belong to. Statements of different constructs share one text and one list, linked per
 * construct by index. SectionWriter keeps the stack of open frames and, for each declaration,
 * closes, continues or opens only what differs from the previous one. Add compares whole paths
 * through MoveTo when the outer frames change, and otherwise just the tree nodes. Finish must come
 * after the last Add, to close what is still open.
 */
#include "core/compiler_reading/frames.h"

namespace quorvane::compiler_reading {

void AddStatement(Construct* construct, ConstructStatements* statements, std::string_view keyword,
                  std::string_view rest) {
  const std::size_t index = statements->list.size();
  // The offset is the text's size before the append, so it has to be taken first. Positions are
  // stored rather than views, since growing the text may move it.
  statements->list.push_back({statements->text.size(), keyword.size() + rest.size()});
  statements->text.append(keyword).append(rest);
  if (construct->count == 0) {
    construct->first = index;
  } else {
    // A nested construct may add statements in between, so one construct's statements need not be
    // neighbours in the list; next links them.
    statements->list[construct->last].next = index;
  }
  construct->last = index;
  ++construct->count;
}

std::string_view StatementOf(const Construct& construct, const ConstructStatements& statements,
                             std::size_t index) {
  std::size_t at = construct.first;
  // Walks the links from the first statement, so index must be below the construct's count. The
  // returned view lasts only until the next AddStatement.
  for (; index > 0; --index) at = statements.list[at].next;
  const ConstructStatements::Statement& statement = statements.list[at];
  return std::string_view(statements.text).substr(statement.offset, statement.size);
}

void SectionWriter::Line(std::string_view line) {
  if (!text_->empty()) text_->append("\r\n");
  text_->append(line);
}

// The statement of branch b: for a CompilerIf branch 0 is the opening
// statement itself, for a CompilerSelect every branch has its own. The
// branch after the last stands for the case where none is taken, and is
// written as the construct's CompilerElse / CompilerDefault.
void SectionWriter::Branches(const Frame& frame, std::size_t from, std::size_t to) {
  const Construct& construct = constructs_[frame.construct];
  for (std::size_t b = from; b <= to; ++b) {
    if (b == construct.branch_count()) {  // where none of its branches is taken
      Line(construct.select ? "CompilerDefault" : "CompilerElse");
    } else {
      // In a select, statement 0 is the CompilerSelect line, so branch 0 is statement 1.
      Line(StatementOf(construct, statements_, construct.select ? b + 1 : b));
    }
  }
}

void SectionWriter::Open(const Frame& frame) {
  const Construct& construct = constructs_[frame.construct];
  Line(StatementOf(construct, statements_, 0));
  if (construct.select) {
    // Earlier branches are written too, though empty, because a branch is taken only when those
    // before it are not. For branch 2 of a CompilerIf this gives the opening line, then branches 1
    // and 2.
    Branches(frame, 0, frame.branch);
  } else if (frame.branch > 0) {
    Branches(frame, 1, frame.branch);
  }
}

void SectionWriter::Close(const Frame& frame) {
  Line(constructs_[frame.construct].select ? "CompilerEndSelect" : "CompilerEndIf");
}

FramePath FrameTree::PathOf(std::size_t node) const {
  FramePath path(Depth(node));
  // Parents are met innermost first, so the path is filled from its end.
  for (std::size_t at = path.size(); node != kNoFrames; node = nodes_[node].parent)
    path[--at] = nodes_[node].frame;
  return path;
}

void SectionWriter::MoveTo(const FramePath& path) {
  std::size_t common = 0;
  while (common < open_.size() && common < path.size() && open_[common] == path[common]) ++common;
  // A construct can be continued only forwards. From branch 1 to branch 3 it stays open and gets
  // the statements of 2 and 3; going back to branch 0 means closing it and opening it anew.
  const bool later_branch = common < open_.size() && common < path.size() &&
                            open_[common].construct == path[common].construct &&
                            open_[common].branch < path[common].branch;
  const std::size_t keep = later_branch ? common + 1 : common;
  while (open_.size() > keep) {
    Close(open_.back());
    open_.pop_back();
  }
  if (later_branch) {
    Branches(path[common], open_[common].branch + 1, path[common].branch);
    open_[common] = path[common];
  }
  for (std::size_t i = open_.size(); i < path.size(); ++i) {
    Open(path[i]);
    open_.push_back(path[i]);
  }
}

void SectionWriter::Add(const FramePath& outer, std::size_t node, std::string_view declare) {
  if (!outer_open_ || outer != outer_) {
    FramePath path = outer;
    const FramePath inner = tree_.PathOf(node);
    path.insert(path.end(), inner.begin(), inner.end());
    MoveTo(path);
    outer_ = outer;
    outer_open_ = true;
    // open_nodes_ mirrors the part of open_ above the outer frames, so open_.size() stays
    // outer_.size() + open_nodes_.size(). The steps below rely on this.
    open_nodes_.assign(inner.size(), kNoFrames);
    for (std::size_t at = inner.size(), n = node; n != kNoFrames; n = tree_[n].parent)
      open_nodes_[--at] = n;
    Line(declare);
    return;
  }
  // Under the same outer frames only the nodes between the two differ: up
  // from node to the first one open, then down again.
  std::vector<std::size_t> down;  // innermost first
  std::size_t common = node;
  // First climbs to a depth that open_nodes_ has, so the indexing in the next loop stays in range.
  while (tree_.Depth(common) > open_nodes_.size()) {
    down.push_back(common);
    common = tree_[common].parent;
  }
  while (common != kNoFrames && open_nodes_[tree_.Depth(common) - 1] != common) {
    down.push_back(common);
    common = tree_[common].parent;
  }
  // Depth in open_ of the first frame that may differ. If node is itself open, down is empty:
  // deeper frames close and nothing opens.
  const std::size_t shared = outer_.size() + tree_.Depth(common);
  const bool later_branch = shared < open_.size() && !down.empty() &&
                            open_[shared].construct == tree_[down.back()].frame.construct &&
                            open_[shared].branch < tree_[down.back()].frame.branch;
  const std::size_t keep = later_branch ? shared + 1 : shared;
  while (open_.size() > keep) {
    Close(open_.back());
    open_.pop_back();
    open_nodes_.pop_back();
  }
  if (later_branch) {
    const Frame& next = tree_[down.back()].frame;
    Branches(next, open_[shared].branch + 1, next.branch);
    open_[shared] = next;
    open_nodes_.back() = down.back();
    // This node's construct is already open, so it must not be opened again below.
    down.pop_back();
  }
  for (std::size_t i = down.size(); i-- > 0;) {
    Open(tree_[down[i]].frame);
    open_.push_back(tree_[down[i]].frame);
    open_nodes_.push_back(down[i]);
  }
  Line(declare);
}

void SectionWriter::Finish() {
  while (!open_.empty()) {
    Close(open_.back());
    open_.pop_back();
  }
  // Makes the next Add take the full path; otherwise an equal outer would be treated as still
  // open.
  outer_open_ = false;
  open_nodes_.clear();
}

}  // namespace quorvane::compiler_reading
