// The script functions through which menu and mission scripts drive the game: loading a mission
// (from the menu or from inside a running one), ending the turn, and the main menu.

#include <string>

#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"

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

}  // namespace

int VelmorGame::RegisterGameScriptFunctions(VelmorVirtualMachine& machine) {
  machine.RegisterFunction("VelmorGame_LoadVelmorMission", Lua_LoadVelmorMission);
  machine.RegisterFunction("VelmorGame_LoadVelmorMissionInGame", Lua_LoadVelmorMissionInGame);
  machine.RegisterFunction("VelmorGame_EndTurn", Lua_EndTurn);
  machine.RegisterFunction("VelmorGame_InitiallyOpenMainMenu", Lua_InitiallyOpenMainMenu);
  machine.RegisterFunction("VelmorGame_LoadMainMenu", Lua_LoadMainMenu);
  return 0;
}
