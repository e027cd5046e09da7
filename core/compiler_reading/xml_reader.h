// A small strict XML reader for what the PureBasic IDE writes (its .pbp
// project files): elements, attributes, the five named entities and numeric
// character references, comments, CDATA sections, the XML declaration, all
// in UTF-8. A document type, processing instructions other than the
// declaration, another encoding or anything malformed is an error: such a
// file is not one the IDE wrote.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::compiler_reading {

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;  // in order, references resolved
  std::vector<std::size_t> children;  // indexes into XmlDocument::elements
  std::size_t line = 0;               // where its start tag begins, from 1

  // The attribute's value, or null.
  const std::string* Attribute(std::string_view name) const;
};

struct XmlDocument {
  std::vector<XmlElement> elements;  // [0] is the root, then in document order
};

struct XmlError {
  std::size_t line = 0;  // from 1
  std::string what;
};

// Reads text (a UTF-8 byte-order mark at its start allowed). Linear in the
// text's size; nesting depth costs no stack.
bool ReadXml(std::string_view text, XmlDocument* document, XmlError* error);

}  // namespace quorvane::compiler_reading
