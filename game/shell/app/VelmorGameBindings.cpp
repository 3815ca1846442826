// The game's script functions on a machine without the rest of the standard bindings (the
// standard bindings, which every main and level machine gets, hold them already).

#include "game/script/bindings/VelmorGameBindings.h"
#include "game/shell/app/VelmorGame.h"

int VelmorGame::RegisterGameScriptFunctions(VelmorVirtualMachine& machine) {
  return Lua_VelmorGame::RegisterFunctions(&machine);
}
