/*
 * Turns a tree of XmlElementText into indented XML text. RenderDocument writes the declaration and
 * hands the root to Render, which calls itself one level deeper for the children and appends
 * everything to one shared string. Attribute values pass through Escape; element and attribute
 * names are written as given.
 */
#include "foundation/xml/XmlText.h"

#include "foundation/core/NumberText.h"

namespace velmor::xml {

namespace {

std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      // An XML parser turns a raw line break or tab in an attribute value into a space, so these
      // go out as character references, which survive being read back.
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      case '\t':
        out += "&#9;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void Render(const XmlElementText& element, int depth, std::string& out) {
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += '<' + element.Name;
  for (const auto& [name, value] : element.Attributes)
    out += ' ' + name + "=\"" + Escape(value) + '"';
  if (element.Children.empty()) {
    out += "/>\n";
    return;
  }
  out += ">\n";
  for (const auto& child : element.Children) Render(child, depth + 1, out);
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += "</" + element.Name + ">\n";
}

}  // namespace

XmlElementText& XmlElementText::SetFloat(const std::string& name, double value) {
  return Set(name, FormatFloat(value));
}

XmlElementText& XmlElementText::SetInt(const std::string& name, long long value) {
  return Set(name, FormatInt(value));
}

std::string RenderDocument(const XmlElementText& root) {
  std::string out = "<?xml version=\"1.0\"?>\n";
  Render(root, 0, out);
  return out;
}

}  // namespace velmor::xml
