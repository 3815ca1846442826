#include "engine/render/physics/VelmorPhysicsMaterial.h"

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"

std::vector<std::shared_ptr<VelmorPhysicsMaterial>> VelmorPhysicsMaterial::Materials;
std::map<std::string, std::shared_ptr<VelmorPhysicsMaterial>> VelmorPhysicsMaterial::ByName;

namespace {

CTVPhysics* Physics() {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  return engine ? engine->TVPhysics.get() : nullptr;
}

std::string UniqueName(const std::string& name) {
  if (!VelmorPhysicsMaterial::ByName.contains(name)) return name;
  for (int n = 1;; ++n) {
    std::string candidate = name + std::to_string(n);
    if (!VelmorPhysicsMaterial::ByName.contains(candidate)) return candidate;
  }
}

}  // namespace

std::shared_ptr<VelmorPhysicsMaterial> VelmorPhysicsMaterial::Create(const std::string& name) {
  CTVPhysics* physics = Physics();
  if (!physics) return nullptr;
  auto material = std::make_shared<VelmorPhysicsMaterial>();
  material->Name = UniqueName(name);
  const int slot = FindReusableSlot();
  if (slot >= 0) {
    material->TVPhysicsHandle = slot + 1;
    Materials[static_cast<size_t>(slot)] = material;
  } else {
    // The engine numbers its groups in creation order, matching the array's growth.
    material->TVPhysicsHandle = physics->CreateMaterialGroup(name);
    Materials.push_back(material);
  }
  ByName[material->Name] = material;
  return material;
}

std::shared_ptr<VelmorPhysicsMaterial> VelmorPhysicsMaterial::LoadFromFile(const std::string&) {
  return nullptr;
}

int VelmorPhysicsMaterial::FindReusableSlot() {
  for (size_t i = 0; i < Materials.size(); ++i) {
    if (!Materials[i]) return static_cast<int>(i);
  }
  return -1;
}

int VelmorPhysicsMaterial::Destroy() {
  const int index = GetIndex();
  if (index >= 0 && static_cast<size_t>(index) < Materials.size() &&
      Materials[static_cast<size_t>(index)].get() == this) {
    Materials[static_cast<size_t>(index)].reset();
  }
  auto it = ByName.find(Name);
  if (it != ByName.end() && it->second.get() == this) ByName.erase(it);
  return 0;
}

void VelmorPhysicsMaterial::ClearLibrary() {
  Materials.clear();
  ByName.clear();
}

namespace {
const velmor::ClassStateReset kLibraryState("VelmorPhysicsMaterial", velmor::StateLayer::Engine,
                                            &VelmorPhysicsMaterial::ClearLibrary);
}  // namespace
