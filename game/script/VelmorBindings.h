#pragma once
// The four debugging functions every standard machine has, under bare names: "DebugLog",
// "DebugInteger", "RunTimeError" and "DebugStop".

class VelmorVirtualMachine;

class VelmorBindings {
 public:
  VelmorBindings() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};
