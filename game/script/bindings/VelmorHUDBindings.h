#pragma once
// The HUD's script functions. For each of the 16 action buttons, "VelmorHUD_<part>ButtonPressed"
// does what clicking the button does (both HUD arguments 0), "...Enter" shows the button's action
// preview and "...Exit" hides the preview; then "VelmorHUD_ToggleScanner",
// "VelmorHUD_DisableAllButtons" (the menu buttons too) and "VelmorHUD_EnableAllButtons" (marked
// recently enabled). The HUD indicator's functions ("VelmorHUDIndicator_...") place and hide the
// tutorial's pointing arrow. Each type then runs its binding script ("Scripts/Bindings/HUD.lua",
// "Scripts/Bindings/HUDIndicator.lua") when the data holds it.

class VelmorVirtualMachine;

class Lua_VelmorHUD {
 public:
  Lua_VelmorHUD() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};

class Lua_VelmorHUDIndicator {
 public:
  Lua_VelmorHUDIndicator() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};
