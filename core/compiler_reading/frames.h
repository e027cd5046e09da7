// Writing a file's Declare lines under the CompilerIf / CompilerSelect
// branches that enclose their procedures, so that the list keeps for each
// platform exactly the Declare lines of the procedures it compiles.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::compiler_reading {

// One CompilerIf or CompilerSelect met by the walk whose conditions the
// platform decides. statements[0] opens it ("CompilerIf <condition>" or
// "CompilerSelect <operand>"); then one statement per branch after the first
// of a CompilerIf ("CompilerElseIf ...", "CompilerElse"), or per branch of a
// CompilerSelect ("CompilerCase ...", "CompilerDefault").
struct Construct {
  bool select = false;
  std::vector<std::string> statements;
  bool complete = false;  // it has a CompilerElse / CompilerDefault branch

  std::size_t branch_count() const { return select ? statements.size() - 1 : statements.size(); }
};

// A branch of a construct; a path lists them outermost first.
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
  SectionWriter(const std::vector<Construct>& constructs, std::string* text)
      : constructs_(constructs), text_(text) {}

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
  std::string* text_;
  FramePath open_;
};

}  // namespace quorvane::compiler_reading
