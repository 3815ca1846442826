#pragma once
// The game's screens answering what the world, the soldiers and the turns tell them
// (game/world/ScreenNotices.h): the mission briefing, the unit scanner, the HUD, the soldiers' ID
// cards and the inventory screen.

namespace velmor {

// Makes the game's screens the ones told. The game object does it when it is made, beside the GUI
// host, so every level and soldier made after it reaches the screens.
void InstallGameScreenNotices();

}  // namespace velmor
