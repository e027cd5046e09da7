// The XML reader and the project file on the input's bytes. A document
// read is written out again (its elements and attributes, values escaped as
// a plain writer would) and must read back to the same elements; a refused
// one names a line of the input; a project read picks its default target or
// says why not.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/compiler_reading/project_file.h"
#include "core/compiler_reading/xml_reader.h"
#include "fuzz/fuzz_support.h"

namespace quorvane::fuzz {
namespace {

using compiler_reading::XmlDocument;

std::string Escaped(std::string_view value) {
  std::string out;
  for (char c : value) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '"': out += "&quot;"; break;
      // Written as they are, these would read back as spaces.
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default: out += c;
    }
  }
  return out;
}

void Write(const XmlDocument& document, std::size_t at, std::string* out) {
  const auto& e = document.elements[at];
  *out += "<" + e.name;
  for (const auto& [name, value] : e.attributes) *out += " " + name + "=\"" + Escaped(value) + "\"";
  if (e.children.empty()) {
    *out += "/>";
    return;
  }
  *out += ">";
  for (std::size_t child : e.children) Write(document, child, out);
  *out += "</" + e.name + ">";
}

bool SameElements(const XmlDocument& a, const XmlDocument& b) {
  if (a.elements.size() != b.elements.size()) return false;
  for (std::size_t i = 0; i < a.elements.size(); ++i) {
    if (a.elements[i].name != b.elements[i].name ||
        a.elements[i].attributes != b.elements[i].attributes ||
        a.elements[i].children != b.elements[i].children)
      return false;
  }
  return true;
}

}  // namespace
}  // namespace quorvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvane::fuzz;
  using namespace quorvane::compiler_reading;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  XmlDocument document;
  XmlError error;
  if (!ReadXml(text, &document, &error)) {
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n';
    FUZZ_CHECK(error.line >= 1 && error.line <= lines);
    FUZZ_CHECK(!error.what.empty());
  } else {
    FUZZ_CHECK(!document.elements.empty());
    std::string written;
    Write(document, 0, &written);
    XmlDocument again;
    FUZZ_CHECK(ReadXml(written, &again, &error));
    FUZZ_CHECK(SameElements(document, again));
  }
  Project project;
  ProjectProblem problem;
  if (ReadProject(text, &project, &problem)) {
    const ProjectTarget* target = PickTarget(project, "", &problem);
    FUZZ_CHECK((target == nullptr) == (problem.kind != ProjectProblem::kNone));
    if (target != nullptr) {
      FUZZ_CHECK(target->is_default && !target->input_file.empty());
      for (const std::string& constant : target->constants) {
        GivenConstant given;
        std::string why;
        if (ProjectConstant(constant, nullptr, &given, &why)) FUZZ_CHECK(!given.name.empty());
      }
    }
  } else {
    FUZZ_CHECK(problem.kind != ProjectProblem::kNone);
  }
  return 0;
}
