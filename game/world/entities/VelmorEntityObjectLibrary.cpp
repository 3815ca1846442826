/*
 * Keeps the shared catalogues of entities, invisible actors and areas, each built the first time
 * it is asked for. The accessors hand out references to libraries held in static slots, and one
 * registered reset empties all those slots together. The overrides supply the steps that depend on
 * the object's class, forwarding to that class to read, write, copy or make an entry. A reference
 * from an accessor must not be kept across a reset, because the library behind it is destroyed.
 */
#include "game/world/entities/VelmorEntityObjectLibrary.h"

#include <memory>

#include "foundation/core/ClassStateRegistry.h"
#include "game/actors/VelmorInvisibleActor.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/prefabs/VelmorPrefabObjectLibrary.h"

namespace {

// Each library type gets its own static pointer. Being local to a function, it is set up at the
// first call, whatever the order in which other files' globals are built.
template <class Library>
std::unique_ptr<Library>& Slot() {
  static std::unique_ptr<Library> library;
  return library;
}
// Needs its own slot: the pointer has the same type as the main entity library's, so Slot would
// return that one.
std::unique_ptr<VelmorEntityObjectLibrary>& UserSlot() {
  static std::unique_ptr<VelmorEntityObjectLibrary> library;
  return library;
}

// Resetting an empty slot does nothing, so libraries that were never used need no check. After the
// reset the next call to an accessor builds a new one. A library added to this file with its own
// slot has to be listed here too.
const velmor::ClassStateReset kLibraries("VelmorEntityObjectLibrary", velmor::StateLayer::Game, [] {
  Slot<VelmorEntityObjectLibrary>().reset();
  UserSlot().reset();
  Slot<VelmorInvisibleActorObjectLibrary>().reset();
  Slot<VelmorAreaObjectLibrary>().reset();
});

template <class Library>
Library& Made() {
  if (!Slot<Library>()) Slot<Library>() = std::make_unique<Library>();
  return *Slot<Library>();
}

// The four class-specific operations of a library whose objects are of class T.
template <class T>
VelmorLibrary::Object CloneOf(VelmorLibraryObject& object, int flag) {
  // An object of another class gives null, not a wrong copy.
  if (auto* o = dynamic_cast<T*>(&object)) return o->Clone(flag);
  return nullptr;
}
template <class T>
int SaveOf(VelmorLibraryObject& object, xmlNode* node) {
  // For an object of another class nothing is written to the node and the result is 0.
  if (auto* o = dynamic_cast<T*>(&object)) return o->SaveToNode(node);
  return 0;
}

}  // namespace

// ---- Entities ----

VelmorEntityObjectLibrary& VelmorEntityObjectLibrary::Main() {
  return Made<VelmorEntityObjectLibrary>();
}

// The user library differs from the main one only in its file paths, so both read and write the
// same kind of entries.
VelmorEntityObjectLibrary& VelmorEntityObjectLibrary::User() {
  if (!UserSlot()) UserSlot() = std::make_unique<VelmorUserEntityObjectLibrary>();
  return *UserSlot();
}

VelmorLibrary::Object VelmorEntityObjectLibrary::CreateFromNode(xmlNode* node) {
  return VelmorEntity::CreateFromNode(node);
}
int VelmorEntityObjectLibrary::SaveToNode(VelmorLibraryObject& object, xmlNode* node) {
  return SaveOf<VelmorEntity>(object, node);
}
VelmorLibrary::Object VelmorEntityObjectLibrary::Clone(VelmorLibraryObject& object, int flag) {
  return CloneOf<VelmorEntity>(object, flag);
}
// A new entry is a VelmorGeneralEntity, while saving and cloning cast to VelmorEntity, so it takes
// part in them only as long as it derives from that class.
VelmorLibrary::Object VelmorEntityObjectLibrary::GetNewObject() {
  return std::make_shared<VelmorGeneralEntity>();
}
// The user and mod variants inherit this, so saving either of them also saves the main prefab
// library.
int VelmorEntityObjectLibrary::SaveRelatedLibraries() {
  return VelmorPrefabObjectLibrary::Main().SaveLibrary();
}

// ---- Invisible actors ----

VelmorInvisibleActorObjectLibrary& VelmorInvisibleActorObjectLibrary::Main() {
  return Made<VelmorInvisibleActorObjectLibrary>();
}
VelmorLibrary::Object VelmorInvisibleActorObjectLibrary::CreateFromNode(xmlNode* node) {
  return VelmorInvisibleActor::CreateFromNode(node);
}
int VelmorInvisibleActorObjectLibrary::SaveToNode(VelmorLibraryObject& object, xmlNode* node) {
  return SaveOf<VelmorInvisibleActor>(object, node);
}
VelmorLibrary::Object VelmorInvisibleActorObjectLibrary::Clone(VelmorLibraryObject& object,
                                                               int flag) {
  return CloneOf<VelmorInvisibleActor>(object, flag);
}
VelmorLibrary::Object VelmorInvisibleActorObjectLibrary::GetNewObject() {
  return std::make_shared<VelmorInvisibleActor>();
}

// ---- Areas ----

VelmorAreaObjectLibrary& VelmorAreaObjectLibrary::Main() {
  return Made<VelmorAreaObjectLibrary>();
}
VelmorLibrary::Object VelmorAreaObjectLibrary::CreateFromNode(xmlNode* node) {
  return VelmorArea::CreateFromNode(node);
}
int VelmorAreaObjectLibrary::SaveToNode(VelmorLibraryObject& object, xmlNode* node) {
  return SaveOf<VelmorArea>(object, node);
}
VelmorLibrary::Object VelmorAreaObjectLibrary::Clone(VelmorLibraryObject& object, int flag) {
  return CloneOf<VelmorArea>(object, flag);
}
// Makes the same class that saving and cloning cast to above, so a new area passes both casts.
VelmorLibrary::Object VelmorAreaObjectLibrary::GetNewObject() {
  return std::make_shared<VelmorArea>();
}
