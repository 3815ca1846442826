#pragma once
// The script functions of trigger zones: "VelmorTriggerZone_Enable" (zone),
// "VelmorTriggerZone_Disable" (zone) and "VelmorTriggerZone_SetTriggered" (zone, Int), which marks
// the zone as fired (non-zero) or ready to fire again (0) without disabling it. Then
// "Scripts/Bindings/TriggerZone.lua" runs when the data holds it.

class VelmorVirtualMachine;

class Lua_VelmorTriggerZone {
 public:
  Lua_VelmorTriggerZone() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};
