/*
 * Adapts the generic library to prefabs: reading, saving, copying and making entries are passed on
 * to VelmorPrefab, with a cast where the base class hands over a plain library object. One shared
 * instance stands behind Main().
 */
#include "game/world/prefabs/VelmorPrefabObjectLibrary.h"

#include <memory>

#include "foundation/core/ClassStateRegistry.h"
#include "game/world/prefabs/VelmorPrefab.h"

namespace {

std::unique_ptr<VelmorPrefabObjectLibrary>& MainLibrary() {
  static std::unique_ptr<VelmorPrefabObjectLibrary> library;
  return library;
}

// The reset destroys the library, so a reference taken from Main() must not be kept across it.
const velmor::ClassStateReset kLibrary("VelmorPrefabObjectLibrary", velmor::StateLayer::Game,
                                       [] { MainLibrary().reset(); });

}  // namespace

VelmorPrefabObjectLibrary& VelmorPrefabObjectLibrary::Main() {
  if (!MainLibrary()) MainLibrary() = std::make_unique<VelmorPrefabObjectLibrary>();
  return *MainLibrary();
}

VelmorLibrary::Object VelmorPrefabObjectLibrary::CreateFromNode(xmlNode* node) {
  return VelmorPrefab::CreateFromNode(node);
}

int VelmorPrefabObjectLibrary::SaveToNode(VelmorLibraryObject& object, xmlNode* node) {
  if (auto* prefab = dynamic_cast<VelmorPrefab*>(&object)) return prefab->SaveToNode(node);
  return 0;
}

// An object that is not a prefab gives null, so callers have to check the result.
VelmorLibrary::Object VelmorPrefabObjectLibrary::Clone(VelmorLibraryObject& object, int flag) {
  if (auto* prefab = dynamic_cast<VelmorPrefab*>(&object)) return prefab->Clone(flag);
  return nullptr;
}

VelmorLibrary::Object VelmorPrefabObjectLibrary::GetNewObject() {
  return std::make_shared<VelmorPrefab>();
}
