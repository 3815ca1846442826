/*
 * Keeps the main and user soldier libraries, each made on first request and dropped by a
 * class-state reset, and supplies the general library code with the steps for soldiers: reading,
 * writing, cloning and making them. Saving and cloning receive base-class objects and answer 0 or
 * null for one that is not a soldier. CheckActorAnims passes animation settings between entries:
 * it clones a soldier, fills the clone through CopyActorAnims, swaps it into the entry and saves
 * once at the end.
 */
#include "game/actors/VelmorActorObjectLibrary.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/ClassStateRegistry.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorActorAnimation.h"

namespace {

// Returns the slot itself, by reference, so that Main can fill it and the reset can empty it.
std::unique_ptr<VelmorActorObjectLibrary>& MainLibrary() {
  static std::unique_ptr<VelmorActorObjectLibrary> library;
  return library;
}

std::unique_ptr<VelmorActorObjectLibrary>& UserLibrary() {
  static std::unique_ptr<VelmorActorObjectLibrary> library;
  return library;
}

// References obtained from Main or User before a reset dangle afterwards, so ask for the library
// again instead of keeping one.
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

int VelmorActorObjectLibrary::CopyActorAnims(const VelmorActor& source, VelmorActor& target) {
  target.AnimCategoryID = source.AnimCategoryID;
  target.AnimCategoryName = source.AnimCategoryName;
  target.AnimCategorySpeed = source.AnimCategorySpeed;
  target.AnimCategoryBlendTime = source.AnimCategoryBlendTime;
  for (std::size_t i = 0; i < target.AnimCategoryTriggers.size(); ++i) {
    std::vector<VelmorAnimationTrigger> triggers;
    triggers.reserve(source.AnimCategoryTriggers[i].size());
    for (const VelmorAnimationTrigger& t : source.AnimCategoryTriggers[i]) {
      // Built anew from time and class, so other state of the source's trigger stays behind.
      triggers.push_back(VelmorAnimationTrigger{t.Time, t.Class});
    }
    target.AnimCategoryTriggers[i] = std::move(triggers);
  }
  return 0;
}

int VelmorActorObjectLibrary::CheckActorAnims() {
  if (!Library) return 0;
  // The entries to change first: swapping an entry's object while walking the list would walk the
  // list being changed.
  std::vector<Entry*> entries;
  for (auto* link = Library->ToList().FirstLink(); link; link = link->Next()) {
    entries.push_back(link->Owner());
  }
  bool updated = false;
  for (Entry* entry : entries) {
    auto* actor = dynamic_cast<VelmorActor*>(entry->Entry.get());
    if (!actor || actor->CopyAnimActorCategory.empty() || actor->CopyAnimActorName.empty()) {
      continue;
    }
    const EntryPtr source = FindTreeEntry(actor->CopyAnimActorCategory, actor->CopyAnimActorName);
    const auto* from = source ? dynamic_cast<VelmorActor*>(source->Entry.get()) : nullptr;
    if (!from) continue;
    // The settings go to a clone and not to the stored soldier, so code still holding the old
    // object sees no change in it.
    const std::shared_ptr<VelmorActor> copy = actor->Clone(1);
    CopyActorAnims(*from, *copy);
    std::string category, name;
    // Must come before the swap below, which may free the old soldier that the raw pointer refers
    // to.
    GetCategory(*actor, category, name);
    SetCategory(*copy, category, name);
    entry->Entry = copy;
    updated = true;
  }
  // One save covers the whole pass, and a library where no entry changed is not written.
  if (updated) SaveLibrary();
  return 0;
}

VelmorLibrary::Object VelmorActorObjectLibrary::GetNewObject() {
  return std::make_shared<VelmorActor>();
}
