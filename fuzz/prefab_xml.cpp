// Prefab files and the prefab library come from outside (mods and players exchange them), and a
// prefab holds the other objects' elements: lights, entities, areas, actors and nested prefabs. The
// input is one prefab element: read, written back and read again, then destroyed.
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/xml/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "game/world/VelmorPrefab.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const velmor::XmlDocument doc = velmor::XmlDocument::Parse(bytes, "Prefab.xml");
  if (!doc) return 0;
  auto prefab = VelmorPrefab::CreateFromNode(doc.Root());
  velmor::XmlDocument out(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  xmlNode* root =
      xmlNewDocNode(out.get(), nullptr, reinterpret_cast<const xmlChar*>("VelmorPrefab"), nullptr);
  xmlDocSetRootElement(out.get(), root);
  prefab->SaveToNode(root);
  auto again = VelmorPrefab::CreateFromNode(root);
  again->Destroy();
  prefab->Destroy();
  return 0;
}
