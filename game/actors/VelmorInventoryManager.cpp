/*
 * Holds the one theme the inventory screen works on and tells the screens when it opens and
 * closes. A caller builds a theme with one of the Create functions and passes it to SetTheme.
 * PopulateInventoryToInterface then announces the opening and PopulateInventoryFromInterface the
 * closing. Both read the same stored theme, so it has to stay set until the closing call, or
 * nothing is written back.
 */
#include "game/actors/VelmorInventoryManager.h"

#include "foundation/core/ClassStateRegistry.h"
#include "game/actors/VelmorInventory.h"
#include "game/world/ScreenNotices.h"

namespace {

struct State {
  std::shared_ptr<VelmorInventoryTheme> theme;
};

// Built on first use, so it is ready whichever file's static objects are constructed first.
State& TheState() {
  static State state;
  return state;
}

// Replacing the whole State also lets go of the theme and of the actors, tiles and entities it
// refers to.
velmor::ClassStateReset g_reset("VelmorInventoryManager", velmor::StateLayer::Game,
                                [] { TheState() = State{}; });

}  // namespace

// ---- Theme ----

std::shared_ptr<VelmorInventoryTheme> VelmorInventoryTheme::CreateActorPathNode(
    const std::shared_ptr<VelmorActor>& actor, const std::shared_ptr<VelmorPathNode>& node) {
  // Only the types and the two objects are filled in; the names and inventories keep their empty
  // defaults.
  auto theme = std::make_shared<VelmorInventoryTheme>();
  theme->Type1 = VelmorInventory::TYPE_ACTOR;
  theme->Type2 = VelmorInventory::TYPE_PATHNODE;
  theme->Actor1 = actor;
  theme->PathNode2 = node;
  return theme;
}

std::shared_ptr<VelmorInventoryTheme> VelmorInventoryTheme::CreateActorEntity(
    const std::shared_ptr<VelmorActor>& actor, const std::shared_ptr<VelmorEntity>& entity) {
  auto theme = std::make_shared<VelmorInventoryTheme>();
  theme->Type1 = VelmorInventory::TYPE_ACTOR;
  theme->Type2 = VelmorInventory::TYPE_ENTITY;
  theme->Actor1 = actor;
  theme->Entity2 = entity;
  return theme;
}

std::shared_ptr<VelmorInventoryTheme> VelmorInventoryTheme::CreateActorActor(
    const std::shared_ptr<VelmorActor>& actor, const std::shared_ptr<VelmorActor>& other) {
  auto theme = std::make_shared<VelmorInventoryTheme>();
  theme->Type1 = theme->Type2 = VelmorInventory::TYPE_ACTOR;
  theme->Actor1 = actor;
  theme->Actor2 = other;
  return theme;
}

// Releases the objects on both sides, while the names, inventories and types keep their values.
int VelmorInventoryTheme::Clear() {
  Actor1.reset();
  Actor2.reset();
  PathNode1.reset();
  PathNode2.reset();
  Entity1.reset();
  Entity2.reset();
  return 0;
}

// ---- Manager ----

int VelmorInventoryManager::SetTheme(const std::shared_ptr<VelmorInventoryTheme>& theme) {
  TheState().theme = theme;
  return 0;
}

std::shared_ptr<VelmorInventoryTheme> VelmorInventoryManager::GetTheme() {
  return TheState().theme;
}

int VelmorInventoryManager::PopulateInventoryToInterface() {
  // The local copy keeps the theme alive through the notice even if a listener calls SetTheme
  // meanwhile.
  if (const auto t = TheState().theme) velmor::ScreenNotices::Get().InventoryOpened(*t);
  return 0;
}

int VelmorInventoryManager::PopulateInventoryFromInterface() {
  if (const auto t = TheState().theme) velmor::ScreenNotices::Get().InventoryClosed(*t);
  return 0;
}
