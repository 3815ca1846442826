// Every XML file of the game (libraries, levels, missions, saved games, settings) comes through
// XmlDocument::Parse and the element helpers; walk the whole tree the way the readers do.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/xml/XmlDocument.h"
#include "fuzz/FuzzSupport.h"

namespace {

void Walk(const xmlNode* element, int depth) {
  if (depth > 64) return;
  (void)velmor::xml::Attribute(element, "Name");
  (void)velmor::xml::Text(element);
  for (const xmlNode* child : velmor::xml::ChildElements(element)) Walk(child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const velmor::XmlDocument doc = velmor::XmlDocument::Parse(bytes, "fuzz.xml");
  if (doc) {
    if (const xmlNode* root = doc.Root()) Walk(root, 0);
  }
  return 0;
}
