// Particle-system files come from the effect library, levels and the editor's exports, and players
// exchange them. The input is one element: read as a particle system, written back and read again,
// and the system read back must be the one written, emitter for emitter and attribute for
// attribute.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/xml/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/RoundTrip.h"
#include "game/world/particles/VelmorParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const velmor::XmlDocument doc = velmor::XmlDocument::Parse(bytes, "Particles.xml");
  if (!doc) return 0;
  auto read = VelmorParticleSystem::CreateFromNode(doc.Root());
  if (!read) return 0;
  auto back = velmor::fuzz::RequireRoundTrip(*read, "particle-system", [](xmlNode* node) {
    return VelmorParticleSystem::CreateFromNode(node);
  });
  back->Destroy();
  read->Destroy();
  return 0;
}
