/*
 * Turns UTF-8 text into a flat list of elements, or into an error with a line and a reason. One
 * pass checks the bytes. Then a single cursor, at_, walks the text again: each parsing method
 * starts with it at its construct and leaves it just past that, or returns false through Fail,
 * which keeps the position the error line is later counted from. Elements go into the caller's
 * document as their start tags are read, so a failed read leaves those found before the error.
 * Text and comments are checked but not kept.
 */
#include "core/compiler_reading/xml_reader.h"

#include <algorithm>
#include <cstdint>

namespace quorvane::compiler_reading {
namespace {

// The length of the UTF-8 sequence at text[at] (1 to 4), or 0 when it is
// none: overlong forms, surrogates and codes past U+10FFFF are refused.
std::size_t Utf8Length(std::string_view text, std::size_t at, std::uint32_t* code) {
  // Reads text[at] unchecked, so at must lie inside the text.
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  std::size_t length;
  std::uint32_t c;
  if (lead < 0x80) return *code = lead, 1;
  // Leads 0xC0 and 0xC1 could only begin overlong forms, so two-byte sequences need no check
  // further down, unlike those of three and four.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, c = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, c = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, c = lead & 0x07;
  else return 0;
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char b = static_cast<unsigned char>(text[at + i]);
    if ((b & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    c = (c << 6) | (b & 0x3F);
  }
  if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
      (c >= 0xD800 && c <= 0xDFFF))
    return 0;
  *code = c;
  return length;
}

// A character XML allows in a document.
bool IsXmlChar(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Does not check c, so the caller must have passed it through IsXmlChar. U+20AC takes the
// three-byte branch and comes out as E2 82 AC.
void AppendUtf8(std::uint32_t c, std::string* out) {
  if (c < 0x80) {
    *out += static_cast<char>(c);
  } else if (c < 0x800) {
    *out += static_cast<char>(0xC0 | (c >> 6));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out += static_cast<char>(0xE0 | (c >> 12));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (c >> 18));
    *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Names are tested byte by byte. Taking any byte from 0x80 up keeps a name from being cut inside a
// multi-byte character.
bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool IsNameByte(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Names stand without '&' and ';', as Reference compares them with what lies between the two.
constexpr struct {
  std::string_view name;
  char value;
} kEntities[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};

// Holds only a view of the text and a pointer to the document, so both must outlive it. The cursor
// is not reset, so an object serves one Run.
class Reader {
 public:
  Reader(std::string_view text, XmlDocument* document) : text_(text), document_(document) {}

  bool Run(XmlError* error) {
    if (!Read()) {
      error->line = 1 + static_cast<std::size_t>(
                            std::count(text_.begin(), text_.begin() + std::min(failed_at_, text_.size()), '\n'));
      error->what = what_;
      return false;
    }
    return true;
  }

 private:
  // Records at_ as it is now. A caller that wants another place reported must move at_ first.
  // Returning false lets a parsing method fail in one statement.
  bool Fail(std::string_view what) {
    failed_at_ = at_;
    what_ = std::string(what);
    return false;
  }
  // substr throws when at_ is past the end, so no method may move at_ beyond text_.size(). At the
  // end itself the view is empty and matches no mark.
  bool Starts(std::string_view s) const { return text_.substr(at_, s.size()) == s; }
  void Blanks() {
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
  }

  bool Read() {
    // Every byte once: UTF-8 and allowed characters, before any structure.
    for (std::size_t i = 0; i < text_.size();) {
      std::uint32_t c;
      const std::size_t n = Utf8Length(text_, i, &c);
      // The comma sets at_ before Fail reads it, so the error names the line of the bad byte.
      if (n == 0) return at_ = i, Fail("not UTF-8");
      if (!IsXmlChar(c)) return at_ = i, Fail("a character XML does not allow");
      i += n;
    }
    // The check above counted with i, so at_ is still 0 here.
    if (Starts("\xEF\xBB\xBF")) at_ += 3;
    // Without the test for a blank, a processing instruction whose name merely begins with xml
    // would be taken for the declaration. Misc refuses it instead.
    if (Starts("<?xml") && at_ + 5 < text_.size() && IsBlank(text_[at_ + 5])) {
      if (!Declaration()) return false;
    }
    if (!Misc()) return false;
    if (at_ >= text_.size() || text_[at_] != '<') return Fail("no root element");
    if (!Element()) return false;
    if (!Misc()) return false;
    if (at_ < text_.size()) return Fail("text after the root element");
    return true;
  }

  // <?xml version="1.0" encoding="UTF-8" standalone="yes"?>
  bool Declaration() {
    at_ += 5;
    std::vector<std::pair<std::string, std::string>> attributes;
    if (!Attributes(&attributes)) return false;
    // Attributes also stops at '>' or '/', so the right ending has to be checked here.
    if (!Starts("?>")) return Fail("an XML declaration not closed");
    at_ += 2;
    bool version = false;
    for (const auto& [name, value] : attributes) {
      if (name == "version") {
        version = value.size() >= 3 && value.substr(0, 2) == "1.";
      } else if (name == "encoding") {
        std::string upper = value;
        for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        if (upper != "UTF-8") return Fail("an encoding other than UTF-8");
      } else if (name != "standalone") {
        return Fail("an unknown item in the XML declaration");
      }
    }
    if (!version) return Fail("an XML declaration without version 1.x");
    return true;
  }

  // Blanks and comments between the top-level items.
  bool Misc() {
    for (;;) {
      Blanks();
      // Must come before the "<!" test, which would match a comment too and refuse it.
      if (Starts("<!--")) {
        if (!Comment()) return false;
      } else if (Starts("<!")) {
        return Fail("a document type or declaration (not read)");
      } else if (Starts("<?")) {
        return Fail("a processing instruction (not read)");
      } else {
        return true;
      }
    }
  }

  bool Comment() {
    // Steps past the opening first, so that in "<!-->" its own dashes are not taken for the
    // closing ones.
    at_ += 4;
    const std::size_t end = text_.find("--", at_);
    if (end == std::string_view::npos) return Fail("a comment not closed");
    // The first "--" has to be the closing one, so the search is never repeated for a later pair.
    if (end + 2 >= text_.size() || text_[end + 2] != '>') {
      at_ = end;
      return Fail("'--' inside a comment");
    }
    at_ = end + 3;
    return true;
  }

  bool Name(std::string* name) {
    const std::size_t first = at_;
    if (at_ >= text_.size() || !IsNameStart(text_[at_])) return Fail("a name expected");
    while (at_ < text_.size() && IsNameByte(text_[at_])) ++at_;
    name->assign(text_.substr(first, at_ - first));
    return true;
  }

  // &name; or &#N; or &#xH;, at its '&', appended to out.
  bool Reference(std::string* out) {
    // The longest reference, &#x10FFFF; or &#1114111;, is 10 bytes: a ';'
    // looked for no further (a text of '&'s must not cost its square).
    const std::size_t near = text_.substr(at_, 12).find(';');
    if (near == std::string_view::npos) return Fail("an '&' that begins no reference");
    const std::size_t semicolon = at_ + near;
    const std::string_view inside = text_.substr(at_ + 1, semicolon - at_ - 1);
    // "&;" leaves inside empty, which falls through to the entity table and is refused there.
    if (!inside.empty() && inside[0] == '#') {
      const bool hex = inside.size() > 1 && inside[1] == 'x';
      const std::string_view digits = inside.substr(hex ? 2 : 1);
      if (digits.empty()) return Fail("a character reference without digits");
      std::uint32_t c = 0;
      for (char d : digits) {
        int v = d >= '0' && d <= '9' ? d - '0' : -1;
        if (hex && v < 0) v = d >= 'a' && d <= 'f' ? d - 'a' + 10 : d >= 'A' && d <= 'F' ? d - 'A' + 10 : -1;
        if (v < 0) return Fail("a character reference with a wrong digit");
        c = c * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
        // Checked after every digit, so c is at most 0x10FFFF before the next multiplication and
        // cannot overflow 32 bits.
        if (c > 0x10FFFF) return Fail("a character reference past U+10FFFF");
      }
      if (!IsXmlChar(c)) return Fail("a character reference XML does not allow");
      AppendUtf8(c, out);
    } else {
      bool known = false;
      for (const auto& e : kEntities)
        if (inside == e.name) *out += e.value, known = true;
      if (!known) return Fail("an entity other than lt, gt, amp, quot, apos");
    }
    // at_ moves only on success, so a bad reference is reported at its '&'.
    at_ = semicolon + 1;
    return true;
  }

  // Name="value" pairs up to '>', '/>' or '?>'.
  bool Attributes(std::vector<std::pair<std::string, std::string>>* attributes) {
    for (;;) {
      const std::size_t before = at_;
      Blanks();
      if (at_ >= text_.size()) return Fail("a tag not closed");
      const char c = text_[at_];
      // The ending is left unread, for the caller to decide which one is valid. Returning true
      // also promises that at_ is inside the text, which Element relies on.
      if (c == '>' || c == '/' || c == '?') return true;
      // Catches x="1"y="2": after the first value Blanks moved nothing, yet the tag has not ended.
      if (at_ == before) return Fail("no blank before an attribute");
      std::string name, value;
      if (!Name(&name)) return false;
      Blanks();
      if (at_ >= text_.size() || text_[at_] != '=') return Fail("an attribute without '='");
      ++at_;
      Blanks();
      if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\''))
        return Fail("an attribute value not quoted");
      const char quote = text_[at_++];
      for (;;) {
        if (at_ >= text_.size()) return Fail("an attribute value not closed");
        const char v = text_[at_];
        if (v == quote) break;
        if (v == '<') return Fail("'<' in an attribute value");
        if (v == '&') {
          // Reference has already appended the character and moved at_, so the space rule below is
          // skipped: a line feed written as &#10; stays a line feed.
          if (!Reference(&value)) return false;
          continue;
        }
        // Line ends and tabs in a value read as spaces (a CR LF as one).
        if (v == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
        value += v == '\t' || v == '\n' || v == '\r' ? ' ' : v;
        ++at_;
      }
      ++at_;
      for (const auto& a : *attributes)
        if (a.first == name) return Fail("an attribute given twice");
      attributes->emplace_back(std::move(name), std::move(value));
    }
  }

  // Positions must not decrease from call to call. Element passes the start of each start tag, and
  // these only rise.
  std::size_t LineAt(std::size_t at) {
    // Lines counted forward only, so that all of them cost one pass.
    line_ += static_cast<std::size_t>(std::count(text_.begin() + counted_, text_.begin() + at, '\n'));
    counted_ = at;
    return line_;
  }

  // The root element and all it holds, with a stack of open elements.
  bool Element() {
    // Indexes, not pointers, as the elements vector may move its contents when it grows.
    std::vector<std::size_t> open;
    for (;;) {
      // At a '<' of a start tag, an end tag, a comment or CDATA.
      if (Starts("</")) {
        at_ += 2;
        std::string name;
        if (!Name(&name)) return false;
        Blanks();
        if (at_ >= text_.size() || text_[at_] != '>') return Fail("an end tag not closed");
        // open is empty here only when the document starts with an end tag.
        if (open.empty() || document_->elements[open.back()].name != name)
          return Fail("an end tag that does not match");
        ++at_;
        open.pop_back();
        if (open.empty()) return true;
      } else if (Starts("<!--")) {
        if (!Comment()) return false;
      } else if (Starts("<![CDATA[")) {
        // The content is skipped whole, so a bare '<' or '&' in it is fine.
        const std::size_t end = text_.find("]]>", at_ + 9);
        if (end == std::string_view::npos) return Fail("a CDATA section not closed");
        at_ = end + 3;
      } else if (Starts("<!") || Starts("<?")) {
        return Fail("a declaration or processing instruction in an element (not read)");
      } else {
        const std::size_t begin = at_;
        ++at_;
        // Built aside and added once its tag is complete, so a broken tag leaves no half-filled
        // element behind.
        XmlElement element;
        element.line = LineAt(begin);
        if (!Name(&element.name)) return false;
        if (!Attributes(&element.attributes)) return false;
        bool empty = false;
        if (text_[at_] == '/') {
          if (!Starts("/>")) return Fail("a '/' not before '>'");
          empty = true;
          at_ += 2;
        } else if (text_[at_] == '>') {
          ++at_;
        } else {
          return Fail("a '?' in a tag");
        }
        // The index the element is about to get. For "<a><b/></a>", b gets 1 and a's children
        // become {1}.
        const std::size_t index = document_->elements.size();
        if (!open.empty()) document_->elements[open.back()].children.push_back(index);
        document_->elements.push_back(std::move(element));
        if (empty) {
          if (open.empty()) return true;
        } else {
          open.push_back(index);
        }
      }
      // Text up to the next '<'.
      for (;;) {
        if (at_ >= text_.size()) return Fail("an element not closed");
        const char c = text_[at_];
        if (c == '<') break;
        if (c == '&') {
          std::string ignored;
          // The character is dropped, but a malformed reference in text must still be an error.
          if (!Reference(&ignored)) return false;
          continue;
        }
        if (c == '>' && at_ >= 2 && text_.substr(at_ - 2, 3) == "]]>")
          return Fail("']]>' in text");
        ++at_;
      }
    }
  }

  std::string_view text_;
  XmlDocument* document_;
  std::size_t at_ = 0;
  std::size_t failed_at_ = 0;
  std::string what_;
  // line_ is the line of the byte at counted_; LineAt moves the two together.
  std::size_t line_ = 1, counted_ = 0;
};

}  // namespace

// The pointer leads into this element and lasts only while its attributes stay unchanged.
const std::string* XmlElement::Attribute(std::string_view name) const {
  for (const auto& a : attributes)
    if (a.first == name) return &a.second;
  return nullptr;
}

// Clearing first lets a document be reused, with the new root at index 0 again.
bool ReadXml(std::string_view text, XmlDocument* document, XmlError* error) {
  document->elements.clear();
  return Reader(text, document).Run(error);
}

}  // namespace quorvane::compiler_reading
