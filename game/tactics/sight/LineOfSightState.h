#pragma once
// Shared inside the sight code only: the manager's class-wide state and the walks over the current
// level's soldiers that its files share.

#include <memory>
#include <vector>

#include "game/actors/VelmorActor.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"

namespace velmor::sight {

struct SightState {
  int numberOfTeams = 0;
  // One per team index; null while the team has no table.
  std::vector<std::unique_ptr<VelmorLineOfSightManager::TeamTable>> tables;
  int pending = 0;
  long long rays = 0;
  std::vector<VelmorLineOfSightManager::Ray>* recording = nullptr;
};

SightState& State();

// The soldiers of the current level's object list, in list order.
std::vector<std::shared_ptr<VelmorActor>> LevelActors();
// The current player's team, -1 without a player.
int CurrentPlayerTeam();
// Files the soldier in one of the owner's three maps, taking it out of the other two.
void FileUnder(VelmorActor::ActorMap& into, VelmorActor& owner,
               const std::shared_ptr<VelmorActor>& actor);
// Drops every pending sight event the soldier sees or is seen in, undoing its provisional counts.
void DropEventsOf(const VelmorActor& actor);

}  // namespace velmor::sight
