#pragma once
// Level objects for the base-contract tests: the smallest concrete classes, and elements parsed
// from text under a file name so that warnings can name the file and line.

#include <libxml/tree.h>

#include <string>

#include "foundation/xml/XmlDocument.h"
#include "game/world/objects/VelmorBaseObject.h"

namespace velmor::test {

class PlainObject : public VelmorBaseObject {
 public:
  PlainObject() { PlainObject::SetObjectType(); }
  int SetObjectType() override {
    ObjectType = OBJECTTYPE_ENTITY;
    return 0;
  }
};

// Writes its scale itself, as trigger zones do.
class SizedObject : public PlainObject {
 public:
  int SavesScaleItself() override { return 1; }
};

inline XmlDocument ParseNamed(const std::string& text, const std::string& name = "Level.xml") {
  return XmlDocument::Parse(text, name);
}

inline std::string AttributeOf(const xmlNode* element, const char* name) {
  return xml::Attribute(element, name);
}

inline bool HasAttribute(const xmlNode* element, const char* name) {
  return xmlHasProp(element, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

}  // namespace velmor::test
