// Prefab files and the prefab library come from outside (mods and players exchange them), and a
// prefab holds the other objects' elements: lights, entities, areas, actors and nested prefabs. The
// input is one prefab element: read, written back and read again, and the prefab read back must be
// the one written, with every object in it; both are then destroyed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/xml/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/RoundTrip.h"
#include "game/world/prefabs/VelmorPrefab.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const velmor::XmlDocument doc = velmor::XmlDocument::Parse(bytes, "Prefab.xml");
  if (!doc) return 0;
  auto read = VelmorPrefab::CreateFromNode(doc.Root());
  if (!read) return 0;
  auto back = velmor::fuzz::RequireRoundTrip(
      *read, "VelmorPrefab", [](xmlNode* node) { return VelmorPrefab::CreateFromNode(node); });
  back->Destroy();
  read->Destroy();
  return 0;
}
