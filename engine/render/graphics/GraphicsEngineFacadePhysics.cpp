// Physics bodies, materials and collision events, as the game reaches them through the engine.

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/physics/VelmorPhysicsCollisionEvent.h"
#include "engine/render/physics/VelmorPhysicsMaterial.h"
#include "engine/render/physics/VelmorRigidBody.h"
#include "engine/render/physics/VelmorStaticBody.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"

// Creates physics bodies, wraps collision events and gives access to the physics materials. Bodies
// are made in two steps: the physics world creates one, and what it returns is wrapped in a shared
// body object for the caller. Without a world, body and event requests return null, so
// InitializePhysics has to run first. Material calls go to the class-wide library of
// VelmorPhysicsMaterial, which is searched by index or by name.
std::shared_ptr<VelmorPhysicsCollisionEvent> VelmorGraphicsEngine::GetPhysicsCollisionEvent(
    int index) {
  if (!TVPhysics) return nullptr;
  return std::make_shared<VelmorPhysicsCollisionEvent>(TVPhysics->GetEventCollisionDesc(index));
}

std::shared_ptr<VelmorRigidBody> VelmorGraphicsEngine::CreateRigidBody(float mass) {
  if (!TVPhysics) return nullptr;
  return std::make_shared<VelmorRigidBody>(TVPhysics->CreateBody(mass));
}

std::shared_ptr<VelmorRigidBody> VelmorGraphicsEngine::CreateRigidBodyFromMesh(
    const Velmor3DMesh& mesh, float mass, int a, int b) {
  if (!TVPhysics) return nullptr;
  // Only the mesh's handle goes to the physics world; a and b are passed through unchanged.
  return std::make_shared<VelmorRigidBody>(
      TVPhysics->CreateMeshBody(mass, mesh.TVMeshHandle, a, b));
}

// Takes no mass, unlike the rigid version, and returns a separate wrapper type.
std::shared_ptr<VelmorStaticBody> VelmorGraphicsEngine::CreateStaticBodyFromMesh(
    const Velmor3DMesh& mesh, int a, int b) {
  if (!TVPhysics) return nullptr;
  return std::make_shared<VelmorStaticBody>(
      TVPhysics->CreateStaticMeshBody(mesh.TVMeshHandle, a, b));
}

int VelmorGraphicsEngine::CountPhysicsMaterials() {
  int count = 0;
  for (const auto& material : VelmorPhysicsMaterial::Materials) {
    // Empty slots are not counted, so the result can be smaller than the table. With slots filled,
    // empty, filled it is 2, although index 2 is still valid; do not use it as the upper bound for
    // an index loop.
    if (material) ++count;
  }
  return count;
}

std::shared_ptr<VelmorPhysicsMaterial> VelmorGraphicsEngine::GetPhysicsMaterialByIndex(int index) {
  // Out of range is not supported; answer null rather than read past the table.
  if (index < 0 || static_cast<size_t>(index) >= VelmorPhysicsMaterial::Materials.size()) {
    return nullptr;
  }
  // A slot within range may itself be empty, so callers must check for null here too.
  return VelmorPhysicsMaterial::Materials[static_cast<size_t>(index)];
}

std::shared_ptr<VelmorPhysicsMaterial> VelmorGraphicsEngine::GetPhysicsMaterialByName(
    const std::string& name) {
  // Using find keeps an unknown name from adding an empty entry to the map, as the index operator
  // would.
  auto it = VelmorPhysicsMaterial::ByName.find(name);
  return it == VelmorPhysicsMaterial::ByName.end() ? nullptr : it->second;
}

std::shared_ptr<VelmorPhysicsMaterial> VelmorGraphicsEngine::CreatePhysicsMaterial(
    const std::string& name) {
  return VelmorPhysicsMaterial::Create(name);
}

std::shared_ptr<VelmorPhysicsMaterial> VelmorGraphicsEngine::ImportPhysicsMaterialFromFile(
    const std::string& file) {
  return VelmorPhysicsMaterial::LoadFromFile(file);
}

int VelmorGraphicsEngine::LoadPhysicsMaterialLibrary() {
  return VelmorPhysicsMaterial::LoadLibrary();
}

int VelmorGraphicsEngine::SavePhysicsMaterialLibrary() {
  return VelmorPhysicsMaterial::SaveLibrary();
}

// Taken into the library at once: a group the engine made without a library entry would shift
// every later material off its group number.
std::shared_ptr<VelmorPhysicsMaterial> VelmorGraphicsEngine::CreatePhysicsMaterialFromNode(
    const xmlNode* node) {
  auto material = VelmorPhysicsMaterial::CreateFromNode(node);
  VelmorPhysicsMaterial::AddToLibrary(material);
  return material;
}
