#pragma once
// Small XML documents written from code (tile grids, node maps, triggers, sight records, the
// tutorial's state): elements with attributes and children, rendered as text with version "1.0".
// The writer escapes attribute values and nothing else; it never reads.

#include <string>
#include <utility>
#include <vector>

namespace velmor::xml {

struct XmlElementText {
  std::string Name;
  std::vector<std::pair<std::string, std::string>> Attributes;
  std::vector<XmlElementText> Children;

  XmlElementText& Set(const std::string& name, std::string value) {
    Attributes.emplace_back(name, std::move(value));
    return *this;
  }
  XmlElementText& SetFloat(const std::string& name, double value);
  XmlElementText& SetInt(const std::string& name, long long value);
  XmlElementText& Add(std::string name) {
    Children.push_back(XmlElementText{std::move(name), {}, {}});
    return Children.back();
  }
};

// The document's text: declaration, then the root element.
std::string RenderDocument(const XmlElementText& root);

}  // namespace velmor::xml
