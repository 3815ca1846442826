#pragma once
// The binding types of the menus' pages and the in-game screens: the save-game and mod pages
// ("VelmorSaveGame_", "VelmorMod_"), the mission briefing ("VelmorMissionBriefing_") and the
// scrolling credits ("VelmorScroller_", always in the GUI's bold font). Each registers its names,
// then runs its binding script ("Scripts/Bindings/<file>.lua") when the data holds it.

class VelmorVirtualMachine;

class Lua_VelmorSaveGameHandler {
 public:
  Lua_VelmorSaveGameHandler() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};

class Lua_VelmorModHandler {
 public:
  Lua_VelmorModHandler() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};

class Lua_VelmorMissionBriefing {
 public:
  Lua_VelmorMissionBriefing() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};

class Lua_VelmorScroller {
 public:
  Lua_VelmorScroller() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};
