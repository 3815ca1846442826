#pragma once
// The Outpost mission started from the command line and played by a script of the player's X
// input (PlayerInput.h), its opening camera flight left out so that the squad's first turn starts
// at once (the cutscene tests cover the flight).

#include <functional>
#include <string>

#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/play/NewGameSupport.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"

namespace velmor::test {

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
