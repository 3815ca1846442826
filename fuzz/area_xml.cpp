// Area elements come in level and prefab files and stand-alone area files that players exchange.
// The input is one element: read as an area, written back and read again, and the area read back
// must be the one written, attribute for attribute.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/xml/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/RoundTrip.h"
#include "game/world/level/VelmorArea.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const velmor::XmlDocument doc = velmor::XmlDocument::Parse(bytes, "Area.xml");
  if (!doc) return 0;
  auto read = VelmorArea::CreateFromNode(doc.Root());
  if (!read) return 0;
  auto back = velmor::fuzz::RequireRoundTrip(
      *read, "VelmorArea", [](xmlNode* node) { return VelmorArea::CreateFromNode(node); });
  back->Destroy();
  read->Destroy();
  return 0;
}
