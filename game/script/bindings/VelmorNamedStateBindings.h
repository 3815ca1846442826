#pragma once
// The script functions of the named switches and values:
//   "VelmorNamedSwitch_GetSwitchState" (name) -> Boolean, "VelmorNamedSwitch_SetSwitchState"
//   (name, state as a Boolean), "VelmorNamedValue_GetValue" (name) -> Int,
//   "VelmorNamedValue_SetValue" (name, Int).
// Each type then runs "Scripts/Bindings/NamedSwitch.lua" or "NamedValue.lua" when the data holds
// it.

class VelmorVirtualMachine;

class Lua_VelmorNamedSwitch {
 public:
  Lua_VelmorNamedSwitch() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};

class Lua_VelmorNamedValue {
 public:
  Lua_VelmorNamedValue() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};
