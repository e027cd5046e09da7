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

// Builds one section's text: lines joined by CR LF. Neighbouring Declare
// lines under the same branches share their frame; a later branch of an
// open construct follows the earlier one's lines directly.
class SectionWriter {
 public:
  SectionWriter(const std::vector<Construct>& constructs, const ConstructStatements& statements,
                std::string* text)
      : constructs_(constructs), statements_(statements), text_(text) {}

  void Add(const FramePath& path, std::string_view declare);
  // Closes what is still open.
  void Finish();

 private:
  void Line(std::string_view line);
  void Open(const Frame& frame);
  void Close(const Frame& frame);
  // The statements of the branches after from, up to and including to.
  void Branches(const Frame& frame, std::size_t from, std::size_t to);

  const std::vector<Construct>& constructs_;
  const ConstructStatements& statements_;
  std::string* text_;
  FramePath open_;
};

}  // namespace quorvane::compiler_reading
