#pragma once
// The least of the level and entity script functions, until those binding types are written in
// full: a level script finds an entity of the current level by name and lets it block or free the
// tiles under it (a door's open function frees its doorway).
//   "VelmorLevel_GetEntityByName" (name): the entity of that name in the current level, or nil.
//   "VelmorEntity_ObstructPaths" (entity), "VelmorEntity_AllowPaths" (entity): the entity's
//   ObstructPaths flag to 1 or 0, nothing else; no entity (nil) changes nothing.

class VelmorVirtualMachine;

class Lua_VelmorEntity {
 public:
  Lua_VelmorEntity() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
};

class Lua_VelmorLevel {
 public:
  Lua_VelmorLevel() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
};
