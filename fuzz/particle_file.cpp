// Particle-system files come from the effect library, levels and the editor's exports, and players
// exchange them. The input is one element: read as a particle system, written back and read again.
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/xml/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "game/world/VelmorParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const velmor::XmlDocument doc = velmor::XmlDocument::Parse(bytes, "Particles.xml");
  if (!doc) return 0;
  auto system = VelmorParticleSystem::CreateFromNode(doc.Root());
  if (!system) return 0;
  velmor::XmlDocument out(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  xmlNode* root = xmlNewDocNode(out.get(), nullptr,
                                reinterpret_cast<const xmlChar*>("particle-system"), nullptr);
  xmlDocSetRootElement(out.get(), root);
  system->SaveToNode(root);
  (void)VelmorParticleSystem::CreateFromNode(root);
  return 0;
}
