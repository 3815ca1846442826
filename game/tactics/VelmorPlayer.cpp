/*
 * Keeps the mission's players in one shared array and applies team-wide switches to the soldiers
 * of the current level. Create appends players with a provisional Link; FinalizePlayers has to run
 * after the last Create, because it sorts the array and renumbers Link, which GetNext uses as an
 * index. The shield and turn-ended methods store no soldiers: each call walks the object list of
 * VelmorGame::CurrentLevel afresh and filters by Team, so with no level loaded they change nothing
 * and still return 0.
 */
#include "game/tactics/VelmorPlayer.h"

#include <algorithm>

#include "foundation/core/ClassStateRegistry.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/level/VelmorLevel.h"

namespace {

// Empties the array alone; VelmorGame::CurrentPlayer is cleared by DestroyAll, not by this reset.
velmor::ClassStateReset g_reset("VelmorPlayer", velmor::StateLayer::Game,
                                [] { VelmorPlayer::Players().clear(); });

// Every actor of the current level's object list that passes the filter, in list order.
template <typename Filter, typename Action>
void ForEachActor(Filter filter, Action action) {
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return;
  // The list is walked in place, so an action must not add or remove level objects or replace the
  // current level.
  for (const auto& [name, object] : level->ObjectList) {
    auto actor = std::dynamic_pointer_cast<VelmorActor>(object);
    if (actor && filter(*actor)) action(actor);
  }
}

}  // namespace

std::vector<std::shared_ptr<VelmorPlayer>>& VelmorPlayer::Players() {
  // Built on the first call, so code that runs during static initialization can use the array
  // whatever the order of the source files.
  static std::vector<std::shared_ptr<VelmorPlayer>> players;
  return players;
}

int VelmorPlayer::Create(int control, int turn, int team) {
  auto player = std::make_shared<VelmorPlayer>();
  player->Control = control;
  player->Turn = turn;
  player->Team = team;
  // Taken before the push_back, so it equals the index the player is about to get: the third
  // player created gets 2.
  player->Link = static_cast<int>(Players().size());
  switch (control) {
    case CONTROL_LOCAL:
      player->Controller = VelmorPlayerController::CreateLocal();
      break;
    case CONTROL_CPU:
      player->Controller = VelmorPlayerController::CreateAI();
      break;
    case CONTROL_NETWORK:
      player->Controller = VelmorPlayerController::CreateNetwork();
      break;
    case CONTROL_EMAIL:
      player->Controller = VelmorPlayerController::CreateEmail();
      break;
    // An unknown control kind still yields a player, with a null Controller.
    default:
      break;
  }
  Players().push_back(std::move(player));
  // The shields that were up while an order played go down when the action queue has finished.
  VelmorActorActionQueue::Hooks().DisableAllActorShields = [] {
    // The hook captures nothing and reads the array when it runs, so setting it again on each
    // Create changes nothing, and it also covers players created later.
    for (const auto& p : Players()) p->DisableActorShields();
    return 0;
  };
  return 0;
}

int VelmorPlayer::DestroyAll() {
  Players().clear();
  VelmorGame::CurrentPlayer.reset();
  return 0;
}

std::shared_ptr<VelmorPlayer> VelmorPlayer::FindPlayerByControl(int control) {
  // Where several players share a control kind, the one with the lowest index wins.
  for (const auto& player : Players()) {
    if (player->Control == control) return player;
  }
  return nullptr;
}

std::shared_ptr<VelmorPlayer> VelmorPlayer::GetFirst() {
  return Players().empty() ? nullptr : Players().front();
}

int VelmorPlayer::FinalizePlayers(int flag) {
  auto& players = Players();
  // The sort is stable, so players with equal turns keep their creation order: turns 2, 1, 1 put
  // the second player first, then the third, then the first.
  std::stable_sort(players.begin(), players.end(),
                   [](const auto& a, const auto& b) { return a->Compare(*b) < 0; });
  // Each player's link follows it to its new place, so that GetNext walks the turn order
  // whatever order the players were created in.
  for (std::size_t i = 0; i < players.size(); ++i) players[i]->Link = static_cast<int>(i);
  if (flag == 1) VelmorLineOfSightManager::FinalizeTeamVisibility(static_cast<int>(players.size()));
  return 0;
}

int VelmorPlayer::Compare(const VelmorPlayer& other) const {
  if (Turn > other.Turn) return 1;
  if (Turn < other.Turn) return -1;
  return 0;
}

std::shared_ptr<VelmorPlayer> VelmorPlayer::GetNext() const {
  const auto& players = Players();
  // With three players, Link 0 leads to index 1, while Link 2 fails the test (3 < 3) and wraps to
  // the first. A lone player is its own successor.
  if (Link >= 0 && Link + 1 < static_cast<int>(players.size())) {
    return players[static_cast<std::size_t>(Link) + 1];
  }
  return GetFirst();
}

namespace {

template <typename Action>
int ForEachShield(int team, Action action) {
  // The a.Armor test in the filter is what allows the action to dereference Armor.
  ForEachActor([team](const VelmorActor& a) { return a.Team == team && a.Enabled == 1 && a.Armor; },
               [&action](const std::shared_ptr<VelmorActor>& a) { action(*a->Armor, a); });
  return 0;
}

template <typename Action>
int ForEachTeamMember(int team, Action action) {
  ForEachActor([team](const VelmorActor& a) { return a.Team == team; }, action);
  return 0;
}

}  // namespace

int VelmorPlayer::EnableActorShields() {
  return ForEachShield(Team,
                       [](VelmorArmor& armor, const auto& a) { armor.EnablePersonalShield(a); });
}

int VelmorPlayer::RunDownActorShields() {
  return ForEachShield(Team,
                       [](VelmorArmor& armor, const auto& a) { armor.RunDownPersonalShield(a); });
}

int VelmorPlayer::DisableActorShields() {
  return ForEachShield(Team,
                       [](VelmorArmor& armor, const auto& a) { armor.DisablePersonalShield(a); });
}

int VelmorPlayer::ClearAllActorsTurnEnded() {
  return ForEachTeamMember(Team, [](const auto& a) { a->TurnHasEnded = 0; });
}

int VelmorPlayer::ForceAllActorsTurnEnded() {
  return ForEachTeamMember(Team, [](const auto& a) { a->TurnHasEnded = 1; });
}
