// Entity elements come in level files, entity libraries and stand-alone entity files that players
// exchange. The input is one element: read as an entity, written back and read again, and the
// entity read back must be the one written, attribute for attribute.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/xml/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/RoundTrip.h"
#include "game/world/entities/VelmorEntity.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const velmor::XmlDocument doc = velmor::XmlDocument::Parse(bytes, "Entity.xml");
  if (!doc) return 0;
  auto read = VelmorEntity::CreateFromNode(doc.Root());
  if (!read) return 0;
  auto back = velmor::fuzz::RequireRoundTrip(
      *read, "VelmorEntity", [](xmlNode* node) { return VelmorEntity::CreateFromNode(node); });
  back->Destroy();
  read->Destroy();
  return 0;
}
