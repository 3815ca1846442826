// The turn boundary as a soldier lives it: stuns wear off at the end of its own team's turn, the
// action points come back at the start of it, and a soldier may hold its points back for reaction
// fire or defence.

#include <memory>
#include <vector>

#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/indicators/VelmorIndicator3D.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/VelmorHitResult.h"

namespace {

// The soldiers of the team in the current level, taken before any of them changes.
std::vector<std::shared_ptr<VelmorActor>> TeamActors(int team) {
  std::vector<std::shared_ptr<VelmorActor>> actors;
  if (!VelmorGame::CurrentLevel) return actors;
  for (const auto& [name, object] : VelmorGame::CurrentLevel->ObjectList) {
    auto actor = std::dynamic_pointer_cast<VelmorActor>(object);
    if (actor && actor->Team == team) actors.push_back(std::move(actor));
  }
  return actors;
}

// A stunned weapon loses a turn of stun and recovers when none is left.
void CountDownWeapon(VelmorWeapon* weapon) {
  if (!weapon || weapon->Stunned != 1) return;
  weapon->StunTurns -= 1;
  if (weapon->StunTurns <= 0) {
    weapon->Stunned = 0;
    weapon->StunTurns = 0;
  }
}

}  // namespace

int VelmorActor::ProcessStunnedActors(int team) {
  for (const auto& actor : TeamActors(team)) {
    if (actor->Stunned == 1) {
      actor->StunTurns -= 1;
      if (actor->StunTurns <= 0) actor->UnStun();
    }
    CountDownWeapon(actor->Weapon.get());
    // Weapons carried in the grid recover as the one in hand does; a second weapon does not.
    if (!actor->Inventory) continue;
    for (int x = 0; x < VelmorInventory::Columns; ++x) {
      for (int y = 0; y < VelmorInventory::Rows; ++y) {
        CountDownWeapon(dynamic_cast<VelmorWeapon*>(actor->Inventory->GetEntity(x, y).get()));
      }
    }
  }
  return 0;
}

int VelmorActor::ReplenishAllActionPoints(int team) {
  for (const auto& actor : TeamActors(team)) {
    const int points = actor->Crippled == 1 ? static_cast<int>(actor->MaximumActionPoints * 0.25f)
                                            : actor->MaximumActionPoints;
    actor->SetActionPoints(points);
    actor->PassiveAttackActionPoints = 0;
    actor->PassiveDefenseActionPoints = 0;
  }
  return 0;
}

int VelmorActor::SetupPassiveAttackMode() {
  PassiveAttackActionPoints = ActionPoints;
  ActionPoints = 0;
  return 0;
}

int VelmorActor::SetupPassiveDefenseMode() {
  PassiveDefenseActionPoints = ActionPoints;
  ActionPoints = 0;
  return 0;
}

int VelmorActor::EndTurn() {
  TurnHasEnded = 1;
  return 0;
}

int VelmorActor::Stun(float distance, float radius, float strength) {
  const int turns = VelmorHitResult::CalculateStunTurns(distance, radius, strength);
  if (turns <= 0) return 0;
  if (Stunned == 0) CreateStunIndicator();
  Stunned = 1;
  StunTurns += turns;
  return 0;
}

int VelmorActor::UnStun() {
  Stunned = 0;
  StunTurns = 0;
  if (StunIndicator) {
    StunIndicator->Destroy();
    StunIndicator.reset();
  }
  return 0;
}
