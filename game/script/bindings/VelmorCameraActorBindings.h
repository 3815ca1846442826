#pragma once
// Small binding types of the standard script interface: the game camera ("VelmorGameCamera_...",
// whose objects are named and looked up in the current level), path-node tests
// ("VelmorPathNode_FitsActor", "VelmorPathNode_IsEqualTo"), particle-system switches
// ("VelmorParticleSystem_...") and the soldiers' accessors ("VelmorActor_..."). Each registers its
// names, then runs its binding script ("Scripts/Bindings/GameCamera.lua", "PathNode.lua",
// "ParticleSystem.lua", "Actor.lua") when the data holds it.

class VelmorVirtualMachine;

class Lua_VelmorGameCamera {
 public:
  Lua_VelmorGameCamera() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};

class Lua_VelmorPathNode {
 public:
  Lua_VelmorPathNode() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};

class Lua_VelmorParticleSystem {
 public:
  Lua_VelmorParticleSystem() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};

class Lua_VelmorActor {
 public:
  Lua_VelmorActor() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};
