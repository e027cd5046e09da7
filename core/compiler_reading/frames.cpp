#include "core/compiler_reading/frames.h"

namespace quorvane::compiler_reading {

void AddStatement(Construct* construct, ConstructStatements* statements, std::string_view keyword,
                  std::string_view rest) {
  const std::size_t index = statements->list.size();
  statements->list.push_back({statements->text.size(), keyword.size() + rest.size()});
  statements->text.append(keyword).append(rest);
  if (construct->count == 0) {
    construct->first = index;
  } else {
    statements->list[construct->last].next = index;
  }
  construct->last = index;
  ++construct->count;
}

std::string_view StatementOf(const Construct& construct, const ConstructStatements& statements,
                             std::size_t index) {
  std::size_t at = construct.first;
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
      Line(StatementOf(construct, statements_, construct.select ? b + 1 : b));
    }
  }
}

void SectionWriter::Open(const Frame& frame) {
  const Construct& construct = constructs_[frame.construct];
  Line(StatementOf(construct, statements_, 0));
  if (construct.select) {
    Branches(frame, 0, frame.branch);
  } else if (frame.branch > 0) {
    Branches(frame, 1, frame.branch);
  }
}

void SectionWriter::Close(const Frame& frame) {
  Line(constructs_[frame.construct].select ? "CompilerEndSelect" : "CompilerEndIf");
}

void SectionWriter::Add(const FramePath& path, std::string_view declare) {
  std::size_t common = 0;
  while (common < open_.size() && common < path.size() && open_[common] == path[common]) ++common;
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
  Line(declare);
}

void SectionWriter::Finish() {
  while (!open_.empty()) {
    Close(open_.back());
    open_.pop_back();
  }
}

}  // namespace quorvane::compiler_reading
