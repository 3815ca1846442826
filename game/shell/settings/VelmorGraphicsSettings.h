#pragma once
// The player's graphics options: a game set (INI file "Game") and a developer set (INI file "Dev"),
// both in section "Graphics"; every accessor works on the game set in game mode (the game's
// MODE_GAME is 1) and on the developer set otherwise. Never instantiated.
//
// Each set has a backup copy taken when it is loaded (or on request), so that an options screen
// can cancel its changes, and so that applying the game set to the running engine touches only
// what changed. All operations return 0 unless they are getters.

#include <string>

class VelmorGraphicsSettings {
 public:
  VelmorGraphicsSettings() = delete;

  static constexpr int SHADOWSSETTING_HARD = 0;
  static constexpr int SHADOWSSETTING_SOFT = 1;
  static constexpr int SHADOWSSETTING_SOFTEST = 2;

  // The resolutions the settings take (from the file or a script); the largest is 8K's.
  static constexpr int kLeastWidth = 320;
  static constexpr int kMostWidth = 7680;
  static constexpr int kLeastHeight = 240;
  static constexpr int kMostHeight = 4320;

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
    // Kept in the game set only, and never backed up.
    int MouseBorderLeft = 0;
    int MouseBorderRight = 0;
    int MouseBorderTop = 0;
    int MouseBorderBottom = 0;
  };

  static Values& Current();
  static Values Game;
  static Values Dev;
  static Values GameBackup;
  static Values DevBackup;

  // ---- Loading, saving, backup ----
  // Reads the set (a missing key is written back with its default by the INI store), then backs
  // it up.
  static int LoadGame();
  static int LoadDev();
  static int SaveGame();
  static int SaveDev();
  static int BackupGame();
  static int RestoreGame();
  static int BackupDev();
  static int RestoreDev();
  // Applies the game set to the running graphics engine, compared with the backup copy.
  static int InstantiateChangesGame();
  static int InstantiateChangesDev();

  // ---- Plain accessors ----
  // SetWidth and SetHeight refuse (-1, nothing changed) a value outside the ranges above.
  static int SetWidth(int width);
  static int GetWidth();
  static int SetHeight(int height);
  static int GetHeight();
  static int SetBPP(int bpp);
  static int GetBPP();
  static int SetAntiAliasing(int choice);
  static int GetAntiAliasing();
  static int SetFiltering(int choice);
  static int GetFiltering();
  static int EnableTNL();
  static int DisableTNL();
  static int GetTNLEnabled();
  static int GetTNLDisabled();
  static int EnableVSync();
  static int DisableVSync();
  static int GetVSyncEnabled();
  static int GetVSyncDisabled();
  static int Enable32BitTextures();
  static int Disable32BitTextures();
  static int Get32BitTexturesEnabled();
  static int Get32BitTexturesDisabled();
  static int SetWindowed();
  static int SetFullscreen();
  static int GetWindowed();
  static int GetFullscreen();
  static int GetGlowEffectsEnabled();
  static int GetGlowEffectsDisabled();
  static int GetDynamicLightingEnabled();
  static int GetDynamicLightingDisabled();
  static int GetDynamicShadowsEnabled();
  static int GetDynamicShadowsDisabled();
  static int GetShadowsSetting();
  static int GetSoftShadowsEnabled();
  static int GetSoftShadowsDisabled();

  // ---- Mode lists of the graphics engine ----
  static int CountAvailableDisplayModes();
  static int GetDisplayModeInfo(int index, int& width, int& height, int& depth, std::string& text);
  static int GetDisplayModeIndex();
  // Writes the mode's width, height and colour depth into the game set, whatever the mode.
  static int SetDisplayMode(int index);
  static int CountAvailableAntiAliasModes();
  static int GetAntiAliasModeInfo(int index);
  static int CountAvailableFilteringModes();
  static std::string GetFilteringModeInfo(int index);

  // ---- Switches with side effects on the running game ----
  static int EnableGlowEffects();
  static int DisableGlowEffects();
  static int EnableDynamicLighting();
  static int DisableDynamicLighting();
  static int EnableDynamicShadows();
  static int DisableDynamicShadows();
  static int SetShadowsSetting(int setting);
  static int EnableSoftShadows();
  static int DisableSoftShadows();

  // Both sets and their backups back to their defaults.
  static void ResetToDefaults();
};
