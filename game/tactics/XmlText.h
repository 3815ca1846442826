#pragma once
// The small XML documents the tactical layer writes (grids, nodes, triggers): elements with
// attributes and children, rendered as text with version "1.0", and written whole through a
// temporary file renamed over the old one.

#include <string>
#include <utility>
#include <vector>

namespace velmor::tactics {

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
// Writes the bytes to the disk file through a temporary file renamed over it; false (logged with
// the file's name) when that fails.
bool WriteFileReplacing(const std::string& path, const std::string& bytes);

// A file name read from a level's own data: relative, inside the folder it is read from (no
// absolute path, drive or "..", backslashes taken as slashes). Empty when the name is refused.
std::string ContainedFileName(const std::string& name);

}  // namespace velmor::tactics
