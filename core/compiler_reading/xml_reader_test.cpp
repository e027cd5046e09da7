/*
 * Tests ReadXml from outside, by what it returns and fills in. Accepted documents are flattened by
 * Outline and compared as text, refused ones are checked for their error line, and very large
 * inputs show that depth and length do no harm. The table tests give each row a fresh document and
 * error, so that no row sees another's result.
 */
#include "core/compiler_reading/xml_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::compiler_reading {
namespace {

// The elements of a document written out one a line, "name a=v ..." with
// children indented: a shape to compare with what a case expects.
std::string Outline(const XmlDocument& document, std::size_t at = 0, int depth = 0) {
  // Needs a document with at least one element, so call it only after a successful read. It
  // recurses once per nesting level, which suits the shallow tables here but not the deep document
  // of the last test.
  const XmlElement& e = document.elements[at];
  std::string out(2 * depth, ' ');
  out += e.name;
  for (const auto& [name, value] : e.attributes) out += " " + name + "=" + value;
  out += "\n";
  for (std::size_t child : e.children) out += Outline(document, child, depth + 1);
  return out;
}

TEST(ReadXml, WhatTheIdeWrites) {
  // The outline shows names, attributes and nesting only, so rows with text, comments or CDATA
  // prove that these are accepted and add no element.
  const struct {
    std::string_view text;
    std::string_view outline;
  } cases[] = {
      {"<a/>", "a\n"},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a x=\"1\"/>", "a x=1\n"},
      {"<?xml version='1.0' encoding='utf-8' standalone='yes'?><a/>", "a\n"},
      {"<!-- first --><a><!-- inside --><b/></a><!-- last -->\n", "a\n  b\n"},
      {"<p:a xmlns:p=\"ns\"><p:b c='2' d=\"3\"></p:b></p:a>", "p:a xmlns:p=ns\n  p:b c=2 d=3\n"},
      {"<a v=\"&lt;&gt;&amp;&quot;&apos;\"/>", "a v=<>&\"'\n"},
      {"<a v=\"&#65;&#x42;&#x20AC;&#128512;\"/>", "a v=AB\xE2\x82\xAC\xF0\x9F\x98\x80\n"},
      {"<a v=\"x\ty\r\nz\"/>", "a v=x y z\n"},
      {"<a v='say \"hi\"'/>", "a v=say \"hi\"\n"},
      {"<a v=\"\xC3\xA4\"/>", "a v=\xC3\xA4\n"},
      {"<a>text &amp; more<![CDATA[ <not> & an element ]]></a>", "a\n"},
      {"<a >\n  <b\n    x = \"1\"\n  />\n</a >", "a\n  b x=1\n"},
      {"<section name=\"files\"><file name=\"a.pb\"/><file name=\"b.pbi\"/></section>",
       "section name=files\n  file name=a.pb\n  file name=b.pbi\n"},
  };
  for (const auto& c : cases) {
    XmlDocument document;
    XmlError error;
    // Asserted, not expected: after a failed read Outline could index an empty list. The first
    // failing row therefore ends the test.
    ASSERT_TRUE(ReadXml(c.text, &document, &error)) << c.text << ": " << error.what;
    EXPECT_EQ(Outline(document), c.outline) << c.text;
  }
}

TEST(ReadXml, MalformedOrNotWhatTheIdeWrites) {
  const struct {
    // The row with a NUL byte gives its length, 8, as a view made from the bare literal would end
    // at the NUL.
    std::string_view text;
    // The line where reading stopped: blanks and a newline alone give 2, as the missing root is
    // noticed only at the end of the text.
    std::size_t line;
  } cases[] = {
      {"", 1},
      {"   \n", 2},
      {"text", 1},
      {"<a>", 1},
      {"<a></b>", 1},
      {"<a><b></a></b>", 1},
      {"<a/><b/>", 1},
      {"<a/>text", 1},
      {"<a x=1/>", 1},
      {"<a x=\"1\" x=\"2\"/>", 1},
      {"<a x=\"1\"y=\"2\"/>", 1},
      {"<a x=\"<\"/>", 1},
      {"<a x=\"&unknown;\"/>", 1},
      {"<a x=\"&amp\"/>", 1},
      {"<a x=\"&#0;\"/>", 1},
      {"<a x=\"&#xD800;\"/>", 1},
      {"<a x=\"&#x110000;\"/>", 1},
      {"<a x=\"&#xZ;\"/>", 1},
      {"<a>\n&</a>", 2},
      {"<a>]]></a>", 1},
      {"<a><!-- a -- b --></a>", 1},
      {"<a><!-- open", 1},
      {"<!DOCTYPE a><a/>", 1},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", 1},
      {"<?xml encoding=\"UTF-8\"?><a/>", 1},
      {"<?xml version=\"1.0\"><a/>", 1},
      {"<?other?><a/>", 1},
      {"<a><?pi?></a>", 1},
      {"\n\n<a>\xC3</a>", 3},    // not UTF-8
      {"<a>\xED\xA0\x80</a>", 1},  // a surrogate
      {"<a>\xC0\xAF</a>", 1},      // overlong
      {std::string_view("<a>\0</a>", 8), 1},
      {"<a>\x01</a>", 1},
      {"<1a/>", 1},
      {"<a/ >", 1},
      {"<a><![CDATA[ open</a>", 1},
  };
  for (const auto& c : cases) {
    XmlDocument document;
    XmlError error;
    EXPECT_FALSE(ReadXml(c.text, &document, &error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text << ": " << error.what;
    // Only the presence of a message is checked, so its wording can change freely.
    EXPECT_FALSE(error.what.empty()) << c.text;
  }
}

TEST(ReadXml, HostileShapesCostNoStackAndStayLinear) {
  // One document serves all the reads below, which relies on ReadXml clearing it.
  XmlDocument document;
  XmlError error;
  std::string deep;
  for (int i = 0; i < 200000; ++i) deep += "<a>";
  for (int i = 0; i < 200000; ++i) deep += "</a>";
  ASSERT_TRUE(ReadXml(deep, &document, &error)) << error.what;
  EXPECT_EQ(document.elements.size(), 200000u);
  // Index 199998 is the last element but one, whose single child is the innermost.
  EXPECT_EQ(document.elements[199998].children.size(), 1u);
  // A text of '&'s and one long comment are refused or read, each in one pass.
  EXPECT_FALSE(ReadXml("<a>" + std::string(1000000, '&') + "</a>", &document, &error));
  // Refused at the first pair of dashes, as a third dash follows instead of '>'.
  EXPECT_FALSE(ReadXml("<a><!-- " + std::string(1000000, '-') + " --></a>", &document, &error));
  EXPECT_TRUE(ReadXml("<a><!--" + std::string(1000000, 'x') + "--></a>", &document, &error));
}

}  // namespace
}  // namespace quorvane::compiler_reading
