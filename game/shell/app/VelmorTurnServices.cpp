/*
 * Short forwarding calls to the interface manager, the cutscene class and the player list, plus
 * one flag kept here. The turn flow shares that flag: while it is true, DoActionModeStuff ends the
 * settle wait on its next pass without counting time, and CompletelyCancelBusy lowers it again.
 */
#include "game/shell/app/VelmorTurnServices.h"

#include "foundation/core/ClassStateRegistry.h"
#include "game/interface/VelmorHUD.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/shell/app/PlaySwitches.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/sight/VelmorNewlyDiscoveredActor.h"
#include "gui/system/VelmorInterfaceManager.h"

namespace velmor::turnservices {

namespace {

bool g_nothingToSettle = false;

// A reset of the Game layer lowers the mark too, so one left raised does not cut short a later
// settle wait.
const velmor::ClassStateReset kNothingToSettle("NothingToSettle", velmor::StateLayer::Game,
                                               [] { g_nothingToSettle = false; });

}  // namespace

void MarkNothingToSettle(bool nothing) {
  g_nothingToSettle = nothing;
}

bool NothingToSettle() {
  return g_nothingToSettle;
}

int ShowHud(int shown) {
  // Hiding returns here, so the button and the soldier's display are refreshed only when the HUD
  // is shown.
  if (shown == 0) return VelmorInterfaceManager::HideAndDisableMainGameHUDInterface(1);
  VelmorInterfaceManager::ShowAndEnableMainGameHUDInterface(1);
  // The new-enemies button stays out of reach while its list is empty.
  VelmorNewlyDiscoveredActor::RefreshButton();
  return VelmorHUD::SetToActor(VelmorGame::SelectedActor());
}

int StartPendAllCutscenes(int toGame) {
  return VelmorCutscene::StartPendAllCutscenes(toGame);
}

int EndPendAllCutscenes() {
  return VelmorCutscene::EndPendAllCutscenes();
}

std::shared_ptr<VelmorPlayer> CreateMissionPlayers(int setUpTeamVisibility) {
  VelmorPlayer::DestroyAll();
  // With --ai-versus-ai the squad's side is a computer player too and the mission plays itself.
  const int squad = velmor::playswitches::SquadIsComputerDriven() == 1
                        ? VelmorPlayer::CONTROL_CPU
                        : VelmorPlayer::CONTROL_LOCAL;
  VelmorPlayer::Create(squad, 1, VelmorPlayer::TEAM_GOODIES);
  VelmorPlayer::Create(VelmorPlayer::CONTROL_CPU, 2, VelmorPlayer::TEAM_BADDIES);
  VelmorPlayer::Create(VelmorPlayer::CONTROL_CPU, 3, VelmorPlayer::TEAM_NEUTRALS);
  // Has to follow all three Create calls and precede GetFirst, which relies on the finished turn
  // order.
  VelmorPlayer::FinalizePlayers(setUpTeamVisibility);
  return VelmorPlayer::GetFirst();
}

}  // namespace velmor::turnservices
