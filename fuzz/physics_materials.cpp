// The physics material library ("Materials/MaterialLibrary.xml") is read at start-up from the data
// folder, where mods and editors write it: load it into the physics world as the engine does, which
// creates the materials and applies every interaction to both sides of its pair.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/render/physics/VelmorPhysicsMaterial.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ProgramFolder.h"

namespace {

// The engine never deletes a material group, so groups pile up in a world that serves many inputs;
// past this many the world is made anew.
constexpr std::size_t kGroupsPerWorld = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  VelmorGraphicsEngine& engine = velmor::fuzz::ProgramFolder();
  // One world serves input after input, as one serves the game; only the library starts empty.
  if (!engine.TVPhysics) engine.InitializePhysics();
  VelmorPhysicsMaterial::ClearLibrary();
  std::filesystem::create_directories(velmor::fuzz::ScratchFolder() + "Materials");
  (void)velmor::fuzz::WriteScratchFile(VelmorPhysicsMaterial::PathToLibrary, data, size);
  (void)VelmorPhysicsMaterial::LoadLibrary();
  for (const auto& [name, material] : VelmorPhysicsMaterial::ByName) {
    for (const auto& [other, interaction] : material->InteractionMap) (void)interaction->Bounciness;
  }
  // The library's array reaches the highest group number made so far.
  if (VelmorPhysicsMaterial::Materials.size() > kGroupsPerWorld) engine.ShutdownPhysics();
  return 0;
}
