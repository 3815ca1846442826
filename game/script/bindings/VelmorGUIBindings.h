#pragma once
// The script functions of the interfaces, their gadgets and the gadgets' items: importing,
// showing and hiding interfaces, finding gadgets by name, building gadgets at run time, and
// reading and changing gadgets and items. Each binding type registers its names and then runs its
// binding script ("Scripts/Bindings/Interface.lua", "Gadget.lua", "GadgetItem.lua") when the data
// holds it.

class VelmorVirtualMachine;

class Lua_VelmorInterface {
 public:
  Lua_VelmorInterface() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
};

class Lua_VelmorGUIGadget {
 public:
  Lua_VelmorGUIGadget() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
};

class Lua_VelmorGUIGadgetItem {
 public:
  Lua_VelmorGUIGadgetItem() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
};

// "VelmorGameEngine_Terminate": ends the main loop after the current frame.
class Lua_VelmorGameEngine {
 public:
  Lua_VelmorGameEngine() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
};
