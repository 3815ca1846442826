#pragma once
// The player's graphics options: a game set (INI file "Game") and a developer set (INI file "Dev"),
// both in section "Graphics"; every accessor works on the game set in game mode (the game's
// MODE_GAME is 1) and on the developer set otherwise. Never instantiated.
//
// This holds the values and the plain accessors the graphics engine reads; loading, saving, the
// backup copy and the switches with side effects come with the settings screen's work.

class VelmorGraphicsSettings {
 public:
  VelmorGraphicsSettings() = delete;

  struct Values {
    int Windowed = 1;
    int Width = 1024;
    int Height = 768;
    int BPP = 32;
    int TNL = 1;
    int VSync = 1;
    int DynamicLighting = 1;
    int DynamicShadows = 1;
    int GlowEffects = 0;
    int AA = 0;
    int Filtering = 0;
    int Textures32 = 1;  // key "32BitTextures"
    int SoftShadows = 0;
  };

  static Values& Current();
  static Values Game;
  static Values Dev;

  static int GetGlowEffectsEnabled();
  static int GetGlowEffectsDisabled();
  static int GetDynamicLightingEnabled();
  static int GetDynamicLightingDisabled();
  static int GetDynamicShadowsEnabled();
  static int GetDynamicShadowsDisabled();

  // Both sets back to their defaults.
  static void ResetToDefaults();
};
