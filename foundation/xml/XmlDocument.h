#pragma once
// A parsed XML document, released with its owner, and the few walks over it that readers of data
// files need. Parsing never reaches outside the bytes it is given: no network, no external entity
// or DTD loading, no entity substitution.
//
// libxml2's node types are only declared here, so that a header can name them without pulling in
// libxml2; code that reads node fields itself includes <libxml/tree.h>.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _xmlDoc;
struct _xmlNode;
typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

namespace velmor {

class XmlDocument {
 public:
  XmlDocument() = default;
  XmlDocument(std::nullptr_t) {}
  // Takes ownership of a document made by libxml2.
  explicit XmlDocument(xmlDoc* doc) : doc_(doc) {}

  // The document the bytes hold, or null when they are not well-formed. `name` stands for the
  // bytes in the messages: each problem goes to the debug log as "XML error in <name> line N: ..."
  // (serious) or "XML warning in <name> line N: ..." (normal); "(memory)" when `name` is empty.
  // At most 20 problems of one parse are logged; one more line counts the rest. A document that
  // declares entities is refused, and no entity other than the predefined ones is ever expanded.
  // The bytes are decoded as UTF-8 unless the document declares otherwise; a leading byte-order
  // mark is skipped.
  static XmlDocument Parse(std::string_view bytes, const std::string& name);

  xmlDoc* get() const noexcept { return doc_.get(); }
  explicit operator bool() const noexcept { return doc_ != nullptr; }
  // The root element, or null for a null document.
  xmlNode* Root() const;

  friend bool operator==(const XmlDocument& doc, std::nullptr_t) noexcept { return !doc.doc_; }

 private:
  struct Free {
    void operator()(xmlDoc* doc) const noexcept;
  };
  std::unique_ptr<xmlDoc, Free> doc_;
};

namespace xml {

// The attribute's value, or "" when the element has none or is null.
std::string Attribute(const xmlNode* element, const std::string& name);
// Whether the element has the attribute (false for null).
bool HasAttribute(const xmlNode* element, const std::string& name);
// Whether the node is an element named `name`.
bool IsElement(const xmlNode* node, std::string_view name);
// The element children of `parent` in document order (none for null), only those named `name`
// when it is given.
std::vector<xmlNode*> ChildElements(const xmlNode* parent);
std::vector<xmlNode*> ChildElements(const xmlNode* parent, std::string_view name);
// The text of the node and of everything below it ("" for null).
std::string Text(const xmlNode* node);

// Lists of names are written as one empty child element named by each name. A name that cannot be
// an element's name (empty, with a space or a colon, starting with a digit) would make the whole
// file unreadable, so it becomes an element `fallback` with the name in its "Name" attribute.
xmlNode* AppendNameEntry(xmlNode* parent, const std::string& name, const char* fallback);
// The name an entry of such a list stands for: its "Name" attribute when it has one, else its
// element name.
std::string NameOfEntry(const xmlNode* entry);

}  // namespace xml

}  // namespace velmor
