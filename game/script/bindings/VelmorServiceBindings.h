#pragma once
// Small binding types of the standard script interface: the camera's turn to the next newly seen
// enemy ("VelmorNewlyDiscoveredActor_ShowNext"), the user account and update checks of the menus,
// a weapon's ammunition ("VelmorWeapon_...") and achievements ("VelmorAchievementSystem_Activate").
// Each registers its names, then runs its binding script ("Scripts/Bindings/<type>.lua") when the
// data holds it.
//
// "VelmorAchievementSystem_Activate" (name, code) activates only for a code whose four characters
// are, in order: the first and the last character of the running script file's base name (without
// its folder and its ".lua"), then the first and the last character of the achievement's name.
// Anything else does nothing and logs nothing.

#include <string>

class VelmorVirtualMachine;

class Lua_VelmorNewlyDiscoveredActor {
 public:
  Lua_VelmorNewlyDiscoveredActor() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};

class Lua_VelmorUserAccountManager {
 public:
  Lua_VelmorUserAccountManager() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};

class Lua_VelmorUpdateManager {
 public:
  Lua_VelmorUpdateManager() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};

class Lua_VelmorWeapon {
 public:
  Lua_VelmorWeapon() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};

class Lua_VelmorAchievementSystem {
 public:
  Lua_VelmorAchievementSystem() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
  // Whether the code passes the verification rule for that script file and achievement name.
  static bool CodeMatches(const std::string& scriptFile, const std::string& name,
                          const std::string& code);
};
