#include "game/actors/VelmorActorObjectLibrary.h"

#include "foundation/core/ClassStateRegistry.h"
#include "game/actors/VelmorActor.h"

namespace {

std::unique_ptr<VelmorActorObjectLibrary>& MainLibrary() {
  static std::unique_ptr<VelmorActorObjectLibrary> library;
  return library;
}

std::unique_ptr<VelmorActorObjectLibrary>& UserLibrary() {
  static std::unique_ptr<VelmorActorObjectLibrary> library;
  return library;
}

const velmor::ClassStateReset kLibraries("VelmorActorObjectLibrary", velmor::StateLayer::Game, [] {
  MainLibrary().reset();
  UserLibrary().reset();
});

}  // namespace

VelmorActorObjectLibrary& VelmorActorObjectLibrary::Main() {
  if (!MainLibrary()) MainLibrary() = std::make_unique<VelmorActorObjectLibrary>();
  return *MainLibrary();
}

VelmorActorObjectLibrary& VelmorActorObjectLibrary::User() {
  if (!UserLibrary()) UserLibrary() = std::make_unique<VelmorUserActorObjectLibrary>();
  return *UserLibrary();
}

VelmorLibrary::Object VelmorActorObjectLibrary::CreateFromNode(xmlNode* node) {
  return VelmorActor::CreateFromNode(node);
}

int VelmorActorObjectLibrary::SaveToNode(VelmorLibraryObject& object, xmlNode* node) {
  if (auto* actor = dynamic_cast<VelmorActor*>(&object)) return actor->SaveToNode(node);
  return 0;
}

VelmorLibrary::Object VelmorActorObjectLibrary::Clone(VelmorLibraryObject& object, int /*flag*/) {
  if (auto* actor = dynamic_cast<VelmorActor*>(&object)) return actor->Clone(1);
  return nullptr;
}

VelmorLibrary::Object VelmorActorObjectLibrary::GetNewObject() {
  return std::make_shared<VelmorActor>();
}
