#pragma once
// The game definition (Game.XML) of a test's game folder, changed as the test needs: attributes set
// on one of its elements by name, the file read with the game's own XML reader and written back
// with the XML writer. A test names what it changes, never where in the text it goes, so it does
// not depend on the file's layout or on another fixture's change having run first.

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlText.h"
#include "tests/support/Files.h"

namespace velmor::test {

using XmlAttributes = std::vector<std::pair<std::string, std::string>>;

namespace game_definition_detail {

// The element and everything below it as the writer takes it; false, with `problem` said, when it
// holds something the writer would drop (text between elements).
inline bool ElementText(const xmlNode* node, xml::XmlElementText& out, std::string& problem) {
  out.Name = reinterpret_cast<const char*>(node->name);
  for (const xmlAttr* a = node->properties; a; a = a->next) {
    const std::string name = reinterpret_cast<const char*>(a->name);
    out.Attributes.emplace_back(name, xml::Attribute(node, name));
  }
  for (const xmlNode* child = node->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) {
      if (!ElementText(child, out.Children.emplace_back(), problem)) return false;
    } else if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
      if (xml::Text(child).find_first_not_of(" \t\r\n") != std::string::npos) {
        problem = "element " + out.Name + " holds text, which would be lost";
        return false;
      }
    }
  }
  return true;
}

// The element at `path` ("Game", "Game/Options") below and including `root`, or null with `missing`
// set to the part of the path that leads nowhere.
inline xml::XmlElementText* Find(xml::XmlElementText& root, std::string_view path,
                                 std::string& missing) {
  xml::XmlElementText* at = nullptr;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view name = path.substr(start, end - start);
    xml::XmlElementText* next = nullptr;
    if (!at) {
      if (root.Name == name) next = &root;
    } else {
      for (auto& child : at->Children) {
        if (child.Name == name) {
          next = &child;
          break;
        }
      }
    }
    if (!next) {
      missing = path.substr(0, end);
      return nullptr;
    }
    at = next;
    start = end + 1;
  }
  return at;
}

}  // namespace game_definition_detail

// Sets each attribute on the element at `element`, a path of element names from the root ("Game",
// "Game/Options"; the first of that name at each level): one the element has takes the new value
// where it stands, one it lacks is added after the others. A file that is not well-formed, a
// missing element or text the writer could not keep fails the test (fatally, so a fixture's SetUp
// stops its test) and leaves the file as it was.
inline void SetGameDefinition(const std::string& file, const std::string& element,
                              const XmlAttributes& attributes) {
  const XmlDocument doc = XmlDocument::Parse(ReadFile(file), file);
  if (!doc) FAIL() << file << " is not a well-formed XML document";
  xml::XmlElementText root;
  std::string problem;
  if (!game_definition_detail::ElementText(doc.Root(), root, problem))
    FAIL() << file << ": " << problem;
  std::string missing;
  xml::XmlElementText* target = game_definition_detail::Find(root, element, missing);
  if (!target) FAIL() << file << " has no element " << missing;
  for (const auto& [name, value] : attributes) {
    bool found = false;
    for (auto& [have, old] : target->Attributes) {
      if (have == name) {
        old = value;
        found = true;
      }
    }
    if (!found) target->Set(name, value);
  }
  WriteFile(file, xml::RenderDocument(root));
}

// On the root element, "Game".
inline void SetGameDefinition(const std::string& file, const XmlAttributes& attributes) {
  SetGameDefinition(file, "Game", attributes);
}

}  // namespace velmor::test
