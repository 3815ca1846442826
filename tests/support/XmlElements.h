#pragma once
// One element as a file holds it, and elements of one attribute, for the tests that pin how a
// saved class reads and writes its element; how a number attribute of the object readers reads,
// which several of those classes share; and an attribute changed in a data file by name.

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <string>

#include "engine/files/DataFiles.h"
#include "foundation/xml/XmlDocument.h"

namespace velmor::test {

// The element's text, as a file holds it.
inline std::string ElementText(const xmlNode* element) {
  xmlBuffer* buffer = xmlBufferCreate();
  xmlNodeDump(buffer, element->doc, const_cast<xmlNode*>(element), 0, 0);
  std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
  xmlBufferFree(buffer);
  return text;
}

// A document of one element `root` with the one attribute, or with none for a null text. Its
// elements have no file: warnings name "(memory) line 0".
inline XmlDocument OneAttribute(const char* root, const char* attribute, const char* text) {
  XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  xmlNode* element =
      xmlNewDocNode(doc.get(), nullptr, reinterpret_cast<const xmlChar*>(root), nullptr);
  xmlDocSetRootElement(doc.get(), element);
  if (text) {
    xmlSetProp(element, reinterpret_cast<const xmlChar*>(attribute),
               reinterpret_cast<const xmlChar*>(text));
  }
  return doc;
}

// A number attribute read as the object readers read one with no default: the text (null for
// none), what it reads as, and whether a warning says it is not a number.
struct NumberReading {
  const char* text;
  float expected;
  bool warns;
};
inline constexpr NumberReading kNumberReadings[] = {
    {nullptr, 0.0f, false},          {"2.5", 2.5f, false},   {" -1e2 ", -100.0f, false},
    {"1.5e1x", 15.0f, true},         {"bright", 0.0f, true}, {"", 0.0f, true},
    {"1e39", 3.40282347e38f, false}, {"0x10", 0.0f, true},
};

// The warning's words for a text that is not a number.
inline std::string NotANumber(const std::string& attribute, const char* text) {
  return "attribute " + attribute + " \"" + (text ? text : "") + "\" is not a number";
}

// Sets the attribute on every element `tag` whose attribute `key` is `name`, in the data file
// `path` (read and written with the game's own XML reader and writer); a test fails without one.
inline void SetAttributeInFile(const std::string& path, const char* tag, const char* key,
                               const std::string& name, const char* attribute,
                               const std::string& value) {
  const XmlDocument doc = datafiles::ParseXml(path);
  ASSERT_TRUE(doc) << path;
  bool found = false;
  auto walk = [&](auto&& self, xmlNode* node) -> void {
    for (; node; node = node->next) {
      if (node->type != XML_ELEMENT_NODE) continue;
      if (xml::Attribute(node, key) == name &&
          std::string(reinterpret_cast<const char*>(node->name)) == tag) {
        xmlSetProp(node, BAD_CAST attribute, BAD_CAST value.c_str());
        found = true;
      }
      self(self, node->children);
    }
  };
  walk(walk, doc.Root());
  ASSERT_TRUE(found) << tag << " " << key << "=" << name << " in " << path;
  ASSERT_EQ(datafiles::SaveXml(doc, path), 0);
}

}  // namespace velmor::test
