#include "game/shell/app/VelmorTurnServices.h"

#include "foundation/core/ClassStateRegistry.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/tactics/VelmorPlayer.h"

namespace velmor::turnservices {

namespace {

std::string& BriefingText() {
  static std::string text;
  return text;
}

const ClassStateReset kState("turn services", StateLayer::Game, [] {
  Shown = Screens{};
  BriefingText().clear();
});

}  // namespace

int StartPendAllCutscenes(int toGame) {
  return VelmorCutscene::StartPendAllCutscenes(toGame);
}

int EndPendAllCutscenes() {
  return VelmorCutscene::EndPendAllCutscenes();
}

std::string MissionBriefingText() {
  return BriefingText();
}

int SetMissionBriefingText(const std::string& text) {
  BriefingText() = text;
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
