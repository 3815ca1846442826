/*
 * Holds the process-wide main and user particle-system libraries and fills in the operations they
 * override from VelmorLibrary. Each library sits in a function-local static pointer that starts
 * empty, is filled on first request and is emptied by a class-state reset. Reading, writing and
 * copying an effect are handed on to the particle system itself.
 */
#include "game/world/particles/VelmorParticleSystemObjectLibrary.h"

#include "foundation/core/ClassStateRegistry.h"
#include "game/world/particles/VelmorParticleSystem.h"

namespace {

std::unique_ptr<VelmorParticleSystemObjectLibrary>& MainLibrary() {
  static std::unique_ptr<VelmorParticleSystemObjectLibrary> library;
  return library;
}

std::unique_ptr<VelmorParticleSystemObjectLibrary>& UserLibrary() {
  static std::unique_ptr<VelmorParticleSystemObjectLibrary> library;
  return library;
}

// Emptying the pointers destroys both libraries, so a reference taken from Main() or User() must
// not be kept across a reset.
const velmor::ClassStateReset kLibraries("VelmorParticleSystemObjectLibrary",
                                         velmor::StateLayer::Game, [] {
                                           MainLibrary().reset();
                                           UserLibrary().reset();
                                         });

}  // namespace

VelmorParticleSystemObjectLibrary& VelmorParticleSystemObjectLibrary::Main() {
  if (!MainLibrary()) MainLibrary() = std::make_unique<VelmorParticleSystemObjectLibrary>();
  return *MainLibrary();
}

VelmorParticleSystemObjectLibrary& VelmorParticleSystemObjectLibrary::User() {
  // The pointer has the base type but holds the user variant, whose overridden paths lie under
  // "User/".
  if (!UserLibrary()) UserLibrary() = std::make_unique<VelmorUserParticleSystemObjectLibrary>();
  return *UserLibrary();
}

VelmorLibrary::Object VelmorParticleSystemObjectLibrary::CreateFromNode(xmlNode* node) {
  return VelmorParticleSystem::CreateFromNode(node);
}

int VelmorParticleSystemObjectLibrary::SaveToNode(VelmorLibraryObject& object, xmlNode* node) {
  // An object of another type writes nothing and still gives 0.
  if (auto* system = dynamic_cast<VelmorParticleSystem*>(&object)) return system->SaveToNode(node);
  return 0;
}

VelmorLibrary::Object VelmorParticleSystemObjectLibrary::Clone(VelmorLibraryObject& object,
                                                               int flag) {
  if (auto* system = dynamic_cast<VelmorParticleSystem*>(&object)) return system->Clone(flag);
  return nullptr;
}

VelmorLibrary::Object VelmorParticleSystemObjectLibrary::GetNewObject() {
  return std::make_shared<VelmorParticleSystem>();
}
