// The tactical teardown a level runs when it is destroyed.

#include "game/tactics/VelmorCleanup.h"

#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventoryManager.h"
#include "game/combat/VelmorPassiveAttackers.h"
#include "game/script/VelmorBindings.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/sight/LineOfSightState.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"

// Releases the game-wide references to tactical objects in a fixed order, from the selected actor
// down to the current mission and level, and returns 0.
int VelmorCleanup::CleanupAll(int /*unused*/) {
  VelmorGame::SelectActor(nullptr);
  VelmorPlayer::DestroyAll();
  VelmorActor::SetClickingActor(nullptr);
  VelmorPassiveAttackers::Clear();
  if (auto theme = VelmorInventoryManager::GetTheme()) {
    theme->Clear();
    VelmorInventoryManager::SetTheme(nullptr);
  }
  if (VelmorGame::Game && VelmorGame::Game->AIScript) {
    // The local copy keeps the machine alive until this block ends, even after the game's own
    // pointer is reset. The bindings shut down first because they are handed the machine, which
    // Destroy then takes down.
    auto machine = VelmorGame::Game->AIScript;
    VelmorBindings::Lua_Shutdown(machine.get());
    machine->Destroy();
    VelmorGame::Game->AIScript.reset();
  }
  for (auto& table : velmor::sight::State().tables) table.reset();
  // The caller (the level's Destroy) holds its own reference while it finishes.
  VelmorGame::CurrentMission.reset();
  VelmorGame::CurrentLevel.reset();
  return 0;
}
