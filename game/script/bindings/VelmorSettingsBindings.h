#pragma once
// The script functions of the settings: the graphics settings (named "VelmorGraphicsEngine_..."),
// the audio settings and the gameplay settings, read, changed, saved, backed up, restored and
// applied by the options screen. Each type registers its names and then runs its binding script
// ("Scripts/Bindings/GraphicsSettings.lua", "AudioSettings.lua", "GameSettings.lua") when the
// data holds it.

class VelmorVirtualMachine;

class Lua_VelmorGraphicsSettings {
 public:
  Lua_VelmorGraphicsSettings() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
};

class Lua_VelmorAudioSettings {
 public:
  Lua_VelmorAudioSettings() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
};

class Lua_VelmorGameSettings {
 public:
  Lua_VelmorGameSettings() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
};
