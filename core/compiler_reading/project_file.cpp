/*
 * Turns project XML into a list of files and targets, chooses the target to compile, and prepares
 * its constants. ReadProject comes first; PickTarget then searches the Project it filled, and the
 * chosen target's constants go one by one through ProjectConstant. The first two report through
 * the same ProjectProblem, which each overwrites on success as well as on failure, so it tells
 * only about the latest call.
 */
#include "core/compiler_reading/project_file.h"

#include "core/compiler_reading/statements.h"
#include "core/compiler_reading/xml_reader.h"

namespace quorvane::compiler_reading {
namespace {

// An element's name without its namespace prefix.
std::string_view LocalName(std::string_view name) {
  const std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Only the exact text 1 switches something on; a missing attribute counts as off.
bool IsOn(const std::string* value) { return value != nullptr && *value == "1"; }

}  // namespace

// Empties *project before parsing, so a failed read leaves no entries from an earlier one.
// Sections, items and attributes it does not know are passed over.
bool ReadProject(std::string_view text, Project* project, ProjectProblem* problem) {
  *project = {};
  XmlDocument document;
  XmlError error;
  if (!ReadXml(text, &document, &error)) {
    *problem = {ProjectProblem::kNotXml, error.line, error.what};
    return false;
  }
  // Relies on a successful ReadXml putting the root first. Children are indices into
  // document.elements.
  const XmlElement& root = document.elements.front();
  if (LocalName(root.name) != "project") {
    *problem = {ProjectProblem::kNotAProject, root.line, root.name};
    return false;
  }
  for (std::size_t s : root.children) {
    const XmlElement& section = document.elements[s];
    if (LocalName(section.name) != "section") continue;
    const std::string* kind = section.Attribute("name");
    if (kind == nullptr) continue;
    for (std::size_t c : section.children) {
      const XmlElement& item = document.elements[c];
      if (*kind == "files" && LocalName(item.name) == "file") {
        // A file without a name is dropped, while a target without one is still listed, with an
        // empty name.
        if (const std::string* name = item.Attribute("name")) project->files.push_back(*name);
      } else if (*kind == "targets" && LocalName(item.name) == "target") {
        ProjectTarget target;
        target.line = item.line;
        if (const std::string* name = item.Attribute("name")) target.name = *name;
        target.is_default = IsOn(item.Attribute("default"));
        for (std::size_t t : item.children) {
          const XmlElement& part = document.elements[t];
          if (LocalName(part.name) == "inputfile") {
            if (const std::string* value = part.Attribute("value")) target.input_file = *value;
          } else if (LocalName(part.name) == "constants") {
            for (std::size_t k : part.children) {
              const XmlElement& constant = document.elements[k];
              const std::string* value = constant.Attribute("value");
              if (LocalName(constant.name) == "constant" && value != nullptr &&
                  IsOn(constant.Attribute("enable")))
                target.constants.push_back(*value);
            }
          }
        }
        project->targets.push_back(std::move(target));
      }
    }
  }
  *problem = {};
  return true;
}

// The first match wins, and names compare exactly, letter case included. The result points into
// project.targets, so it holds only while that vector is alive and unchanged.
const ProjectTarget* PickTarget(const Project& project, std::string_view name,
                                ProjectProblem* problem) {
  const ProjectTarget* picked = nullptr;
  for (const ProjectTarget& target : project.targets) {
    if (name.empty() ? target.is_default : target.name == name) {
      picked = &target;
      break;
    }
  }
  if (picked == nullptr) {
    *problem = name.empty() ? ProjectProblem{ProjectProblem::kNoTarget, 0, {}}
                            : ProjectProblem{ProjectProblem::kTargetMissing, 0, std::string(name)};
    return nullptr;
  }
  // A value of blanks alone counts as no input file.
  if (TrimBlanks(picked->input_file).empty()) {
    *problem = {ProjectProblem::kNoInputFile, picked->line, picked->name};
    return nullptr;
  }
  *problem = {};
  return picked;
}

// Variables are replaced before the quotes are stripped, so quotes that a variable brings around
// the whole value go too.
bool ProjectConstant(std::string_view written, const Environment& environment,
                     GivenConstant* constant, std::string* error) {
  std::string text;
  for (std::size_t i = 0; i < written.size();) {
    if (written[i] == '$') {
      std::size_t end = i + 1;
      while (end < written.size() && IsWordByte(written[end])) ++end;
      std::string value;
      // Replaced text is not searched again for '$'. When the lookup fails, the '$' is copied like
      // any other character, which keeps a hexadecimal $FF intact.
      if (end > i + 1 && environment && environment(written.substr(i + 1, end - i - 1), &value)) {
        text += value;
        i = end;
        continue;
      }
    }
    text += written[i++];
  }
  const std::size_t equals = text.find('=');
  if (equals != std::string::npos) {
    const std::string_view value = std::string_view(text).substr(equals + 1);
    // The size test keeps a lone quote from serving as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      text = text.substr(0, equals + 1) + std::string(value.substr(1, value.size() - 2));
  }
  return ParseGivenConstant(text, constant, error);
}

}  // namespace quorvane::compiler_reading
