// Entity elements come in level files, entity libraries and stand-alone entity files that players
// exchange. The input is one element: read as an entity, written back and read again.
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/xml/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "game/world/VelmorEntity.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const velmor::XmlDocument doc = velmor::XmlDocument::Parse(bytes, "Entity.xml");
  if (!doc) return 0;
  auto entity = VelmorEntity::CreateFromNode(doc.Root());
  if (!entity) return 0;
  velmor::XmlDocument out(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  xmlNode* root =
      xmlNewDocNode(out.get(), nullptr, reinterpret_cast<const xmlChar*>("VelmorEntity"), nullptr);
  xmlDocSetRootElement(out.get(), root);
  entity->SaveToNode(root);
  (void)VelmorEntity::CreateFromNode(root);
  return 0;
}
