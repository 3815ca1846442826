#include "game/shell/settings/VelmorGraphicsSettings.h"

#include <array>
#include <limits>
#include <span>
#include <string>

#include "engine/render/effects/VelmorGlowEffect.h"
#include "engine/render/effects/VelmorShadowMappingSystem.h"
#include "engine/render/entities/Velmor3DCamera.h"
#include "engine/render/graphics/VelmorEngineCaps.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/ini/INIFileManager.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/level/VelmorLevel.h"

namespace {

using Values = VelmorGraphicsSettings::Values;

constexpr const char* kSection = "Graphics";

// The developer set starts with fewer effects on.
constexpr Values DevDefaults() {
  Values v;
  v.VSync = 0;
  v.DynamicLighting = 0;
  v.DynamicShadows = 0;
  return v;
}

// One key of section "Graphics", where its value lives and the values it may take. A value
// outside them (a typing slip, or a file shared to stop the game from starting: a resolution no
// display offers makes the engine fail or take minutes to open) falls back to the default.
struct Key {
  const char* name;
  int Values::*field;
  int least;
  int most;
};

constexpr int kAnyValue = std::numeric_limits<int>::max();

// The game set's keys, in the order they are read and written. The first thirteen are kept in
// both sets and backed up; the mouse borders after them are the game set's alone.
constexpr std::array<Key, 17> kGameKeys = {{
    {"Windowed", &Values::Windowed, 0, 1},
    {"Width", &Values::Width, VelmorGraphicsSettings::kLeastWidth,
     VelmorGraphicsSettings::kMostWidth},
    {"Height", &Values::Height, VelmorGraphicsSettings::kLeastHeight,
     VelmorGraphicsSettings::kMostHeight},
    {"BPP", &Values::BPP, 16, 32},
    {"TNL", &Values::TNL, 0, 1},
    {"VSync", &Values::VSync, 0, 1},
    {"DynamicLighting", &Values::DynamicLighting, 0, 1},
    {"DynamicShadows", &Values::DynamicShadows, 0, 1},
    {"GlowEffects", &Values::GlowEffects, 0, 1},
    {"AA", &Values::AA, 0, 3},
    {"Filtering", &Values::Filtering, 0, 5},
    {"32BitTextures", &Values::Textures32, 0, 1},
    {"SoftShadows", &Values::SoftShadows, 0, 2},
    {"MouseBorderLeft", &Values::MouseBorderLeft, -kAnyValue, kAnyValue},
    {"MouseBorderRight", &Values::MouseBorderRight, -kAnyValue, kAnyValue},
    {"MouseBorderTop", &Values::MouseBorderTop, -kAnyValue, kAnyValue},
    {"MouseBorderBottom", &Values::MouseBorderBottom, -kAnyValue, kAnyValue},
}};
constexpr std::span<const Key> kKeptKeys = std::span(kGameKeys).first(13);

// What tells the two sets apart in their file: its name, the keys it holds and their defaults.
struct SetFile {
  const char* name;
  std::span<const Key> keys;
  Values defaults;
};

constexpr SetFile kGameFile{"Game", kGameKeys, Values()};
constexpr SetFile kDevFile{"Dev", kKeptKeys, DevDefaults()};

// Reads the set (a missing key is written back with its default by the INI store).
void Load(const SetFile& file, Values& v) {
  for (const Key& k : file.keys) {
    const int byDefault = file.defaults.*k.field;
    int value = INIFileManager::ReadInt(file.name, kSection, k.name, byDefault);
    if (value < k.least || value > k.most) {
      TDebugger::DebugLog("**Warning** - " + std::string(file.name) + " setting " + kSection + "/" +
                          k.name + " " + std::to_string(value) + " is outside " +
                          std::to_string(k.least) + " .. " + std::to_string(k.most) + "; using " +
                          std::to_string(byDefault));
      value = byDefault;
    }
    v.*k.field = value;
  }
}

void Save(const SetFile& file, const Values& v) {
  for (const Key& k : file.keys) INIFileManager::WriteInt(file.name, kSection, k.name, v.*k.field);
  INIFileManager::SaveFile(file.name);
}

// The backup holds the thirteen kept values; the mouse borders are left as they are both ways.
void CopyKept(const Values& from, Values& to) {
  for (const Key& k : kKeptKeys) to.*k.field = from.*k.field;
}

VelmorGraphicsEngine* Engine() {
  return VelmorGraphicsEngine::Get();
}

// Anti-aliasing choice 0-3 to a sample count the device supports in the given window mode; an
// unsupported count turns anti-aliasing off, an unknown choice gives -1 (leave it alone).
int AntiAliasSamples(int choice, int windowed) {
  const bool w = windowed == 1;
  switch (choice) {
    case 0:
      return 0;
    case 1:
      return (w ? VelmorEngineCaps::AntiAliasing2xWindowedSupported
                : VelmorEngineCaps::AntiAliasing2xFullscreenSupported) != 0
                 ? 2
                 : 0;
    case 2:
      return (w ? VelmorEngineCaps::AntiAliasing4xWindowedSupported
                : VelmorEngineCaps::AntiAliasing4xFullscreenSupported) != 0
                 ? 4
                 : 0;
    case 3:
      return (w ? VelmorEngineCaps::AntiAliasing8xWindowedSupported
                : VelmorEngineCaps::AntiAliasing8xFullscreenSupported) != 0
                 ? 8
                 : 0;
    default:
      return -1;
  }
}

void ApplyFiltering(VelmorGraphicsEngine& engine, int choice) {
  static constexpr std::array<int, 4> kAnisotropy = {2, 4, 8, 16};
  if (choice == 0) {
    TDebugger::DebugLog("Bilinear");
    engine.SetBilinearFiltering();
  } else if (choice == 1) {
    TDebugger::DebugLog("Trilinear");
    engine.SetTrilinearFiltering();
  } else if (choice >= 2 && choice <= 5) {
    const int level = kAnisotropy[static_cast<std::size_t>(choice - 2)];
    TDebugger::DebugLog("Anisotropic " + std::to_string(level) + "x");
    engine.SetAnisotropicFiltering(level);
  }
}

}  // namespace

Values VelmorGraphicsSettings::Game;
Values VelmorGraphicsSettings::Dev = DevDefaults();
Values VelmorGraphicsSettings::GameBackup;
Values VelmorGraphicsSettings::DevBackup = DevDefaults();

Values& VelmorGraphicsSettings::Current() {
  return VelmorGame::MODE_GAME == 1 ? Game : Dev;
}

// ---- Loading, saving, backup ----

int VelmorGraphicsSettings::LoadGame() {
  Load(kGameFile, Game);
  return BackupGame();
}

int VelmorGraphicsSettings::LoadDev() {
  Load(kDevFile, Dev);
  return BackupDev();
}

int VelmorGraphicsSettings::SaveGame() {
  Save(kGameFile, Game);
  return 0;
}

int VelmorGraphicsSettings::SaveDev() {
  Save(kDevFile, Dev);
  return 0;
}

int VelmorGraphicsSettings::BackupGame() {
  CopyKept(Game, GameBackup);
  return 0;
}
int VelmorGraphicsSettings::RestoreGame() {
  CopyKept(GameBackup, Game);
  return 0;
}
int VelmorGraphicsSettings::BackupDev() {
  CopyKept(Dev, DevBackup);
  return 0;
}
int VelmorGraphicsSettings::RestoreDev() {
  CopyKept(DevBackup, Dev);
  return 0;
}

int VelmorGraphicsSettings::InstantiateChangesGame() {
  VelmorGraphicsEngine* engine = Engine();
  if (!engine) return 0;
  const Values& g = Game;
  const Values& b = GameBackup;
  if (g.Windowed != b.Windowed) {
    if (g.Windowed == 1) {
      engine->SwitchToWindowed(g.Width, g.Height, g.BPP);
    } else {
      engine->SwitchToFullscreen(g.Width, g.Height, g.BPP);
    }
  } else if (g.Width != b.Width || g.Height != b.Height) {
    // A change of colour depth alone waits for the next start.
    if (g.Windowed == 1) {
      engine->ChangeWindowedResolution(g.Width, g.Height);
    } else {
      engine->ChangeFullscreenResolution(g.Width, g.Height, g.BPP);
    }
  }
  if (g.VSync == 1) {
    engine->EnableVSync();
  } else {
    engine->DisableVSync();
  }
  const int samples = AntiAliasSamples(g.AA, g.Windowed);
  if (samples >= 0) engine->SetAntiAliasing(samples);
  ApplyFiltering(*engine, g.Filtering);
  return 0;
}

int VelmorGraphicsSettings::InstantiateChangesDev() {
  return 0;
}

// ---- Plain accessors ----

int VelmorGraphicsSettings::SetWidth(int width) {
  // Scripts set it too: a width no display offers is refused as the settings file's is.
  if (width < kLeastWidth || width > kMostWidth) return -1;
  Current().Width = width;
  return 0;
}
int VelmorGraphicsSettings::GetWidth() {
  return Current().Width;
}
int VelmorGraphicsSettings::SetHeight(int height) {
  if (height < kLeastHeight || height > kMostHeight) return -1;
  Current().Height = height;
  return 0;
}
int VelmorGraphicsSettings::GetHeight() {
  return Current().Height;
}
int VelmorGraphicsSettings::SetBPP(int bpp) {
  Current().BPP = bpp;
  return 0;
}
int VelmorGraphicsSettings::GetBPP() {
  return Current().BPP;
}
int VelmorGraphicsSettings::SetAntiAliasing(int choice) {
  Current().AA = choice;
  return 0;
}
int VelmorGraphicsSettings::GetAntiAliasing() {
  return Current().AA;
}
int VelmorGraphicsSettings::SetFiltering(int choice) {
  Current().Filtering = choice;
  return 0;
}
int VelmorGraphicsSettings::GetFiltering() {
  return Current().Filtering;
}

int VelmorGraphicsSettings::EnableTNL() {
  Current().TNL = 1;
  return 0;
}
int VelmorGraphicsSettings::DisableTNL() {
  Current().TNL = 0;
  return 0;
}
int VelmorGraphicsSettings::GetTNLEnabled() {
  return Current().TNL;
}
int VelmorGraphicsSettings::GetTNLDisabled() {
  return 1 - Current().TNL;
}

int VelmorGraphicsSettings::EnableVSync() {
  Current().VSync = 1;
  return 0;
}
int VelmorGraphicsSettings::DisableVSync() {
  Current().VSync = 0;
  return 0;
}
int VelmorGraphicsSettings::GetVSyncEnabled() {
  return Current().VSync;
}
int VelmorGraphicsSettings::GetVSyncDisabled() {
  return 1 - Current().VSync;
}

int VelmorGraphicsSettings::Enable32BitTextures() {
  Current().Textures32 = 1;
  return 0;
}
int VelmorGraphicsSettings::Disable32BitTextures() {
  Current().Textures32 = 0;
  return 0;
}
int VelmorGraphicsSettings::Get32BitTexturesEnabled() {
  return Current().Textures32;
}
int VelmorGraphicsSettings::Get32BitTexturesDisabled() {
  return 1 - Current().Textures32;
}

int VelmorGraphicsSettings::SetWindowed() {
  Current().Windowed = 1;
  return 0;
}
int VelmorGraphicsSettings::SetFullscreen() {
  Current().Windowed = 0;
  return 0;
}
int VelmorGraphicsSettings::GetWindowed() {
  return Current().Windowed;
}
int VelmorGraphicsSettings::GetFullscreen() {
  return 1 - Current().Windowed;
}

int VelmorGraphicsSettings::GetGlowEffectsEnabled() {
  return Current().GlowEffects;
}
int VelmorGraphicsSettings::GetGlowEffectsDisabled() {
  return 1 - Current().GlowEffects;
}
int VelmorGraphicsSettings::GetDynamicLightingEnabled() {
  return Current().DynamicLighting;
}
int VelmorGraphicsSettings::GetDynamicLightingDisabled() {
  return 1 - Current().DynamicLighting;
}
int VelmorGraphicsSettings::GetDynamicShadowsEnabled() {
  return Current().DynamicShadows;
}
int VelmorGraphicsSettings::GetDynamicShadowsDisabled() {
  return 1 - Current().DynamicShadows;
}
int VelmorGraphicsSettings::GetShadowsSetting() {
  return Current().SoftShadows;
}
int VelmorGraphicsSettings::GetSoftShadowsEnabled() {
  return Current().SoftShadows;
}
int VelmorGraphicsSettings::GetSoftShadowsDisabled() {
  return 1 - Current().SoftShadows;
}

// ---- Mode lists of the graphics engine ----

int VelmorGraphicsSettings::CountAvailableDisplayModes() {
  VelmorGraphicsEngine* engine = Engine();
  return engine ? engine->CountAvailableDisplayModes() : 0;
}

int VelmorGraphicsSettings::GetDisplayModeInfo(int index, int& width, int& height, int& depth,
                                               std::string& text) {
  if (VelmorGraphicsEngine* engine = Engine()) {
    engine->GetDisplayModeInfo(index, width, height, depth, text);
  }
  return 0;
}

int VelmorGraphicsSettings::GetDisplayModeIndex() {
  VelmorGraphicsEngine* engine = Engine();
  return engine ? engine->GetDisplayMode() : 0;
}

int VelmorGraphicsSettings::SetDisplayMode(int index) {
  if (VelmorGraphicsEngine* engine = Engine()) {
    engine->SetDisplayMode(index, Game.Width, Game.Height, Game.BPP);
  }
  return 0;
}

int VelmorGraphicsSettings::CountAvailableAntiAliasModes() {
  VelmorGraphicsEngine* engine = Engine();
  return engine ? engine->CountAvailableAntiAliasModes() : 0;
}

int VelmorGraphicsSettings::GetAntiAliasModeInfo(int index) {
  VelmorGraphicsEngine* engine = Engine();
  return engine ? engine->GetAntiAliasModeInfo(index) : 0;
}

int VelmorGraphicsSettings::CountAvailableFilteringModes() {
  VelmorGraphicsEngine* engine = Engine();
  return engine ? engine->CountAvailableFilteringModes() : 0;
}

std::string VelmorGraphicsSettings::GetFilteringModeInfo(int index) {
  VelmorGraphicsEngine* engine = Engine();
  return engine ? engine->GetFilteringModeInfo(index) : std::string();
}

// ---- Switches with side effects ----
// The frame itself tests the setting and the shader versions every frame, so a stored value takes
// effect on screen at once; the set-up and release of the glow surface, the shadow maps and the
// level's lighting happen here, only when both shader versions are at least 2.0 (and, for most, a
// level is loaded).

namespace {
bool ShadersReady() {
  return VelmorEngineCaps::VSVersion >= 2.0f && VelmorEngineCaps::PSVersion >= 2.0f;
}
bool ShadersReadyWithLevel() {
  return ShadersReady() && VelmorGame::CurrentLevel != nullptr;
}
}  // namespace

int VelmorGraphicsSettings::EnableGlowEffects() {
  Current().GlowEffects = 1;
  // Every call sets the glow up afresh, so a second Enable rebuilds the surface.
  if (ShadersReadyWithLevel()) {
    const auto& camera = VelmorGame::GameCamera;
    VelmorGame::InitGlowEffect(camera && camera->Camera ? camera->Camera->TVCameraHandle : nullptr);
  }
  return 0;
}

int VelmorGraphicsSettings::DisableGlowEffects() {
  if (Current().GlowEffects != 1) return 0;
  Current().GlowEffects = 0;
  if (ShadersReadyWithLevel()) {
    VelmorGraphicsEngine* engine = Engine();
    if (engine && engine->GlowEffect) engine->GlowEffect->ShutDown();
  }
  return 0;
}

int VelmorGraphicsSettings::EnableDynamicLighting() {
  Current().DynamicLighting = 1;
  if (ShadersReadyWithLevel()) VelmorGame::CurrentLevel->EnableDynamicLighting();
  return 0;
}

int VelmorGraphicsSettings::DisableDynamicLighting() {
  Current().DynamicLighting = 0;
  if (ShadersReadyWithLevel()) VelmorGame::CurrentLevel->DisableDynamicLighting();
  return 0;
}

int VelmorGraphicsSettings::EnableDynamicShadows() {
  Current().DynamicShadows = 1;
  if (VelmorGraphicsEngine* engine = Engine()) engine->EnableShadowRendering();
  if (ShadersReadyWithLevel()) {
    // The level may go while the shadows are set up: hold it until its switch is thrown.
    const std::shared_ptr<VelmorLevel> level = VelmorGame::CurrentLevel;
    VelmorGame::InitDynamicShadows(1, level->GetShadowLightVector());
    level->EnableDynamicShadows();
  }
  return 0;
}

int VelmorGraphicsSettings::DisableDynamicShadows() {
  Current().DynamicShadows = 0;
  if (VelmorGraphicsEngine* engine = Engine()) engine->DisableShadowRendering();
  if (ShadersReadyWithLevel()) {
    VelmorGame::CurrentLevel->DisableDynamicShadows();
    // Releases the shadow maps when dynamic lighting is on (the shadows value is 0 by now).
    VelmorGame::ShutdownDynamicShadows();
  }
  return 0;
}

int VelmorGraphicsSettings::SetShadowsSetting(int setting) {
  const int previous = Current().SoftShadows;
  if (setting == previous) return 0;
  Current().SoftShadows = setting;
  if (!ShadersReady()) return 0;
  using SMS = VelmorShadowMappingSystem;
  if (setting == SHADOWSSETTING_HARD) {
    SMS::DisableSoftShadows();
  } else if (setting == SHADOWSSETTING_SOFT || setting == SHADOWSSETTING_SOFTEST) {
    const bool soft = setting == SHADOWSSETTING_SOFT;
    if (previous == SHADOWSSETTING_HARD) {
      SMS::EnableSoftShadows();
      SMS::HandleSoftShadows();
      soft ? SMS::UseSoftBlur() : SMS::UseSoftestBlur();
      SMS::LinkObjectsToShadows();
    } else if (previous == (soft ? SHADOWSSETTING_SOFTEST : SHADOWSSETTING_SOFT)) {
      soft ? SMS::UseSoftBlur() : SMS::UseSoftestBlur();
    }
  }
  return 0;
}

int VelmorGraphicsSettings::EnableSoftShadows() {
  Current().SoftShadows = SHADOWSSETTING_SOFT;
  if (ShadersReady()) {
    VelmorShadowMappingSystem::EnableSoftShadows();
    VelmorShadowMappingSystem::HandleSoftShadows();
    VelmorShadowMappingSystem::LinkObjectsToShadows();
  }
  return 0;
}

int VelmorGraphicsSettings::DisableSoftShadows() {
  // Only the plain soft setting is switched off here; the softest one stays.
  if (Current().SoftShadows != SHADOWSSETTING_SOFT) return 0;
  Current().SoftShadows = SHADOWSSETTING_HARD;
  if (ShadersReadyWithLevel()) VelmorShadowMappingSystem::DisableSoftShadows();
  return 0;
}

void VelmorGraphicsSettings::ResetToDefaults() {
  Game = Values();
  Dev = DevDefaults();
  GameBackup = Values();
  DevBackup = DevDefaults();
}

namespace {
const velmor::ClassStateReset kSettingsState("VelmorGraphicsSettings", velmor::StateLayer::Game,
                                             &VelmorGraphicsSettings::ResetToDefaults);
}  // namespace
