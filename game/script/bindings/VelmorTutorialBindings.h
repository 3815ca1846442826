#pragma once
// The tutorial's script functions. Lua_VelmorTutorialSystem registers "VelmorTutorialSystem_"
// functions (68): Activate, Deactivate, one Enable... per mode a script may ask for (the mode
// becomes the only active one), one Set...Callback per mode (the name of a global function of the
// level script), ResetFirearmFired and SetTurnEnded (value); then runs
// "Scripts/Bindings/TutorialSystem.lua" when the data holds it. Lua_VelmorTutorialFunctions
// registers the 17 "VelmorTutorialFunctions_Set...Prohibited" (boolean: true prohibits, false
// permits), "VelmorTutorialFunctions_ProhibitAll" and "_PermitAll", then runs
// "Scripts/Bindings/TutorialFunctions.lua". None returns a value. An argument of the wrong kind
// (a callback name that is not text, a value that is not a number or a boolean) is a script error
// naming the function.

class VelmorVirtualMachine;

class Lua_VelmorTutorialSystem {
 public:
  Lua_VelmorTutorialSystem() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};

class Lua_VelmorTutorialFunctions {
 public:
  Lua_VelmorTutorialFunctions() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};
