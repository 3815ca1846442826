// Area elements come in level and prefab files and stand-alone area files that players exchange.
// The input is one element: read as an area, written back and read again.
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/xml/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "game/world/VelmorArea.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const velmor::XmlDocument doc = velmor::XmlDocument::Parse(bytes, "Area.xml");
  if (!doc) return 0;
  auto area = VelmorArea::CreateFromNode(doc.Root());
  if (!area) return 0;
  velmor::XmlDocument out(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  xmlNode* root =
      xmlNewDocNode(out.get(), nullptr, reinterpret_cast<const xmlChar*>("VelmorArea"), nullptr);
  xmlDocSetRootElement(out.get(), root);
  area->SaveToNode(root);
  (void)VelmorArea::CreateFromNode(root);
  return 0;
}
