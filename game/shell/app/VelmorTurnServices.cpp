#include "game/shell/app/VelmorTurnServices.h"

#include "foundation/core/ClassStateRegistry.h"
#include "game/tactics/VelmorPlayer.h"

namespace velmor::turnservices {

namespace {

const ClassStateReset kState("turn services", StateLayer::Game, [] {
  Shown = Screens{};
  CutsceneHoldBack = -1;
  QueuePendingCutscene.clear();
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

std::shared_ptr<VelmorPlayer> CreateMissionPlayers(int setUpTeamVisibility) {
  VelmorPlayer::DestroyAll();
  VelmorPlayer::Create(VelmorPlayer::CONTROL_LOCAL, 1, VelmorPlayer::TEAM_GOODIES);
  VelmorPlayer::Create(VelmorPlayer::CONTROL_CPU, 2, VelmorPlayer::TEAM_BADDIES);
  VelmorPlayer::Create(VelmorPlayer::CONTROL_CPU, 3, VelmorPlayer::TEAM_NEUTRALS);
  VelmorPlayer::FinalizePlayers(setUpTeamVisibility);
  return VelmorPlayer::GetFirst();
}

}  // namespace velmor::turnservices
