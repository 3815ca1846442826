#pragma once
// How a game of the Outpost mission ended, as one line a test pins for a fixed seed: the result
// screen shown, why (from the mission's own switches and the field), and the game's turn.
//   "Mission Failed: the garrison's relief arrived, turn 12"
// A test that plays a fixed seed compares it with one constant, so that a change of the rules or
// the data that changes what the seed plays out is one line to update.

#include <string>

#include "game/script/named/VelmorNamedSwitch.h"
#include "game/shell/app/VelmorGame.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"

namespace velmor::test {

inline std::string OutpostEnding() {
  const auto shown = [](VelmorInterfaceManager::Screen s) {
    const auto& screen = VelmorInterfaceManager::Get(s);
    return screen && screen->Hidden == 0;
  };
  const bool complete = shown(VelmorInterfaceManager::MissionComplete);
  const bool failed = shown(VelmorInterfaceManager::MissionFailed);
  std::string ending = complete && failed ? "both screens"
                       : complete         ? "Mission Complete"
                       : failed           ? "Mission Failed"
                                          : "no result";
  std::string why;
  if (VelmorNamedSwitch::GetSwitchState("OutpostReliefArrived") != 0) {
    why = "the garrison's relief arrived";
  } else if (VelmorNamedSwitch::GetSwitchState("OutpostRadioReached") != 0) {
    why = "the radio room reached";
  } else if (VelmorGame::CurrentLevel && VelmorGame::AllEnabledBaddiesDead() != 0) {
    why = "no raider standing";
  } else {
    why = "the squad down";
  }
  return ending + ": " + why + ", turn " + std::to_string(VelmorGame::TurnNumber);
}

}  // namespace velmor::test
