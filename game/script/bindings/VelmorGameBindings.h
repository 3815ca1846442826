#pragma once
// The script functions through which menu, interface, mission and cutscene scripts drive the game:
// loading missions, saved games and mods, saving, the main menu, pause, the turn's end, the busy
// state, the inventory screen, end-of-mission checks and camera defaults ("VelmorGame_..."). Then
// "Scripts/Bindings/Game.lua" runs when the data holds it.
//
// The functions that act on the current level, player or actor do nothing when there is none.

class VelmorVirtualMachine;

class Lua_VelmorGame {
 public:
  Lua_VelmorGame() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
  // The functions alone, without the binding script.
  static int RegisterFunctions(VelmorVirtualMachine* machine);
};
