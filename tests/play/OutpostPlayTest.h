#pragma once
// The Outpost mission started from the command line and played by a script of the player's X
// input (PlayerInput.h), its opening camera flight left out so that the squad's first turn starts
// at once (the cutscene tests cover the flight); and steps of such scripts that any mission's
// play tests share.

#include <functional>
#include <string>

#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"

namespace velmor::test {

// The squad has the turn and the game waits for the player's input.
inline bool SquadsTurn() {
  return PlayerHasTurn() && VelmorGame::ActionMode != VelmorGame::ACTIONMODE_CUTSCENE &&
         VelmorGame::CurrentPlayer && VelmorGame::CurrentPlayer->Team == VelmorPlayer::TEAM_GOODIES;
}

// The mission's briefing, open at the start of any mission, put away with the HUD's button as a
// player does when it covers what he wants to click.
inline void PutBriefingAway(PlayerScript& player) {
  player
      .Click([] {
        return GadgetMiddle(*Gadget(VelmorInterfaceManager::MainGameHUD, "ShowHideMissionButton"));
      })
      .WaitUntil(
          "the briefing put away",
          [] {
            const VelmorGUIGadget* w =
                Gadget(VelmorInterfaceManager::MainGameHUD, "CurrentMissionWindow");
            return w && w->Hidden == 1;
          },
          30);
}

class OutpostPlayTest : public PlayTest {
 protected:
  // Plays Outpost with the player's script advanced once a frame until it ends or `frames` have
  // passed; `observe`, when given, sees every step part first. Returns the game's exit code.
  int PlayOutpost(XTestInput& hands, PlayerScript& player, int frames,
                  const std::function<void(const std::string&)>& observe = {}) {
    return Play({"--mission", "Missions/Outpost/Mission.xml"}, [&](const std::string& part) {
      if (VelmorGame::CurrentMission && VelmorGame::CurrentMission->Started == 0) {
        VelmorGame::CurrentMission->OnStartCutscene.clear();
      }
      if (observe) observe(part);
      if (part != "Render") return;
      hands.UseWindow(GameXWindow());
      if (player.Advance() || player.Frames() > frames) VelmorGame::Terminate();
    });
  }
};

}  // namespace velmor::test
