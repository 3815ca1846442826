#pragma once
// The cutscene scripts' functions ("VelmorCutscene_..."): each queues the timed events of one step
// on the cutscene timeline and returns the time at which the script may place its next step.
// Actors, invisible actors and entities are passed by name and looked up in the current level;
// a name that matches nothing of the kind, or a tile outside the grid, queues nothing (a line
// naming the function and the script's file and line goes to the debug log) and returns the start
// time unchanged.

class VelmorVirtualMachine;

class Lua_VelmorCutscene {
 public:
  Lua_VelmorCutscene() = delete;
  // Registers the 42 functions, then runs "Scripts/Bindings/Cutscene.lua" when the data has it.
  static int Lua_Init(VelmorVirtualMachine* machine);
};
