// The script functions through which menu and mission scripts drive the game: loading a mission
// (from the menu or from inside a running one), ending the turn, the main menu, and closing the
// inventory screen.

#include <string>

#include "game/actors/VelmorInventoryManager.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/app/VelmorTurnServices.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "gui/VelmorInterface.h"
#include "gui/VelmorInterfaceManager.h"

namespace {

std::string StringArgument(lua_State* state) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(state);
  if (!vm) return {};
  std::string text = vm->RetrieveFromLua->RetrieveString();
  vm->RetrieveFromLua->FinishRetrieving();
  return text;
}

int Lua_LoadVelmorMission(lua_State* state) {
  VelmorGame::LoadMission(StringArgument(state));
  return 0;
}

int Lua_LoadVelmorMissionInGame(lua_State* state) {
  VelmorGame::LoadMissionInGame(StringArgument(state));
  return 0;
}

int Lua_EndTurn(lua_State* /*state*/) {
  VelmorGame::EndTurn();
  return 0;
}

int Lua_InitiallyOpenMainMenu(lua_State* /*state*/) {
  VelmorGame::InitiallyOpenMainMenu();
  return 0;
}

int Lua_LoadMainMenu(lua_State* /*state*/) {
  VelmorGame::LoadMainMenu();
  return 0;
}

// The inventory screen closes: the game's own screen takes the mouse again, what the screen shows
// goes back into the inventories, and the inventory order waiting for the screen finishes.
int Lua_CloseInventory(lua_State* /*state*/) {
  if (const auto& main = VelmorInterfaceManager::Get(VelmorInterfaceManager::MainGameGame)) {
    main->Enable(1);
  }
  if (const auto screen = VelmorInterfaceManager::Get(VelmorInterfaceManager::Inventory)) {
    screen->Hide(0);
    screen->Disable(1);
  }
  velmor::turnservices::Shown.Inventory = 0;
  VelmorInventoryManager::PopulateInventoryFromInterface();
  VelmorActorActionQueue::FinishCurrent();
  return 0;
}

}  // namespace

int VelmorGame::RegisterGameScriptFunctions(VelmorVirtualMachine& machine) {
  machine.RegisterFunction("VelmorGame_LoadVelmorMission", Lua_LoadVelmorMission);
  machine.RegisterFunction("VelmorGame_LoadVelmorMissionInGame", Lua_LoadVelmorMissionInGame);
  machine.RegisterFunction("VelmorGame_EndTurn", Lua_EndTurn);
  machine.RegisterFunction("VelmorGame_InitiallyOpenMainMenu", Lua_InitiallyOpenMainMenu);
  machine.RegisterFunction("VelmorGame_LoadMainMenu", Lua_LoadMainMenu);
  machine.RegisterFunction("VelmorGame_CloseInventory", Lua_CloseInventory);
  return 0;
}
