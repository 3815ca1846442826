#include "game/shell/app/VelmorTurnServices.h"

#include <algorithm>
#include <vector>

#include "foundation/core/ClassStateRegistry.h"
#include "game/tactics/VelmorPlayer.h"

namespace velmor::turnservices {

namespace {

std::vector<std::shared_ptr<VelmorPlayer>> players;

const ClassStateReset kState("turn services", StateLayer::Game, [] {
  Shown = Screens{};
  CutsceneHoldBack = -1;
  QueuePendingCutscene.clear();
  players.clear();
});

}  // namespace

int StartPendAllCutscenes(int toGame) {
  CutsceneHoldBack = toGame != 0 ? 1 : 0;
  return 0;
}

int EndPendAllCutscenes() {
  CutsceneHoldBack = -1;
  return 0;
}

std::shared_ptr<VelmorPlayer> CreateMissionPlayers(int /*setUpTeamVisibility*/) {
  players.clear();
  auto make = [](int control, int turn, int team) {
    auto player = std::make_shared<VelmorPlayer>();
    player->Control = control;
    player->Turn = turn;
    player->Team = team;
    player->Controller = std::make_shared<VelmorPlayerController>();
    players.push_back(player);
  };
  make(VelmorPlayer::CONTROL_LOCAL, 1, 1);
  make(VelmorPlayer::CONTROL_CPU, 2, 2);
  make(VelmorPlayer::CONTROL_CPU, 3, 0);
  std::stable_sort(players.begin(), players.end(),
                   [](const auto& a, const auto& b) { return a->Turn < b->Turn; });
  return players.front();
}

std::shared_ptr<VelmorPlayer> NextPlayer(const std::shared_ptr<VelmorPlayer>& player) {
  auto it = std::find(players.begin(), players.end(), player);
  if (it == players.end() || ++it == players.end()) return players.empty() ? nullptr : players[0];
  return *it;
}

std::shared_ptr<VelmorPlayer> FindPlayerByControl(int control) {
  for (const auto& player : players) {
    if (player->Control == control) return player;
  }
  return nullptr;
}

int DestroyPlayers() {
  players.clear();
  return 0;
}

}  // namespace velmor::turnservices
