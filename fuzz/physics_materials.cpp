// The physics material library ("Materials/MaterialLibrary.xml") is read at start-up from the data
// folder, where mods and editors write it: load it into a fresh physics world as the engine does,
// which creates the materials and applies every interaction to both sides of its pair.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/render/physics/VelmorPhysicsMaterial.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  VelmorGraphicsEngine& engine = velmor::fuzz::ProgramFolder();
  std::filesystem::create_directories(velmor::fuzz::ScratchFolder() + "Materials");
  (void)velmor::fuzz::WriteScratchFile(VelmorPhysicsMaterial::PathToLibrary, data, size);
  // The engine never deletes a material group: a world per input keeps the groups from piling up.
  engine.InitializePhysics();
  (void)VelmorPhysicsMaterial::LoadLibrary();
  for (const auto& [name, material] : VelmorPhysicsMaterial::ByName) {
    for (const auto& [other, interaction] : material->InteractionMap) (void)interaction->Bounciness;
  }
  engine.ShutdownPhysics();
  return 0;
}
