#pragma once
// The script functions through which level, mission and behaviour scripts act on world objects:
// entities ("VelmorEntity_..."), prefabs, the current level's objects by name and missions. Each
// type registers its names, then runs its binding script(s) when the data holds them
// ("Scripts/Bindings/Entity.lua" and "Scripts/Behaviours/Entity.lua", "Prefab.lua" likewise,
// "Scripts/Bindings/Mission.lua", "Scripts/Bindings/Level.lua").
//
// A lookup by name answers nil for an unknown name, for an object of another class and when no
// level is current; the functions of the current mission answer 0, false or empty text without
// one.

class VelmorVirtualMachine;

class Lua_VelmorEntity {
 public:
  Lua_VelmorEntity() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};

class Lua_VelmorPrefab {
 public:
  Lua_VelmorPrefab() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};

class Lua_VelmorMission {
 public:
  Lua_VelmorMission() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};

class Lua_VelmorLevel {
 public:
  Lua_VelmorLevel() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};
