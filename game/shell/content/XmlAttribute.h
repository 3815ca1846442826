#pragma once
// Reading one attribute of an element of a parsed data file (Game.XML, achievements, localisation).

#include <libxml/tree.h>

#include <string>

namespace velmor {

// The attribute's value, or "" when the element has none.
inline std::string XmlAttribute(xmlNode* element, const char* name) {
  xmlChar* value = xmlGetProp(element, reinterpret_cast<const xmlChar*>(name));
  if (!value) return "";
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

}  // namespace velmor
