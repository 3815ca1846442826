#pragma once
// The script functions of the settings: the options screens read and change the graphics, audio
// and game settings, save, back up, restore and apply them. The graphics settings' names begin
// with "VelmorGraphicsEngine_" ("VelmorGraphicsEngine_GetDisplayMode" answers the current mode's
// index); each type then runs its binding script ("Scripts/Bindings/GraphicsSettings.lua",
// "AudioSettings.lua", "GameSettings.lua") when the data holds it.

class VelmorVirtualMachine;

class Lua_VelmorGraphicsSettings {
 public:
  Lua_VelmorGraphicsSettings() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};

class Lua_VelmorAudioSettings {
 public:
  Lua_VelmorAudioSettings() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};

class Lua_VelmorGameSettings {
 public:
  Lua_VelmorGameSettings() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};
