/*
 * Fills the two static sets of VelmorGraphicsSettings from the INI store, so that the accessors
 * there answer with the player's stored options. Each loader builds its own defaults and hands
 * them, with a file name and a target set, to one shared reader, which keeps the keys of both
 * files alike. The loaders return 0 whatever the store held, so their result does not tell a fresh
 * file from a full one. The other functions do no work and return a constant.
 */
#include "game/shell/VelmorGameServices.h"

#include "engine/render/VelmorBrush.h"
#include "foundation/ini/INIFileManager.h"
#include "game/shell/VelmorGraphicsSettings.h"

namespace velmor::gameservices {

namespace {

// Reads one graphics set from the INI store in the settings' key order; the store writes every
// missing key back with its default, so a fresh file holds the full set after the first start.
void ReadGraphicsSet(const char* file, VelmorGraphicsSettings::Values& v,
                     const VelmorGraphicsSettings::Values& def, bool mouseBorders) {
  // Every key goes through here with its own default, so a key missing from the file takes the
  // value in def and whatever v held before the load is overwritten.
  auto read = [file](const char* key, int d) {
    return INIFileManager::ReadInt(file, "Graphics", key, d);
  };
  v.Windowed = read("Windowed", def.Windowed);
  v.Width = read("Width", def.Width);
  v.Height = read("Height", def.Height);
  v.BPP = read("BPP", def.BPP);
  v.TNL = read("TNL", def.TNL);
  v.VSync = read("VSync", def.VSync);
  v.DynamicLighting = read("DynamicLighting", def.DynamicLighting);
  v.DynamicShadows = read("DynamicShadows", def.DynamicShadows);
  v.GlowEffects = read("GlowEffects", def.GlowEffects);
  v.AA = read("AA", def.AA);
  v.Filtering = read("Filtering", def.Filtering);
  v.Textures32 = read("32BitTextures", def.Textures32);
  v.SoftShadows = read("SoftShadows", def.SoftShadows);
  if (mouseBorders) {
    // The results are dropped on purpose: these reads matter for their side effect, which is that
    // the store writes a missing border key back as 0.
    for (const char* key :
         {"MouseBorderLeft", "MouseBorderRight", "MouseBorderTop", "MouseBorderBottom"}) {
      read(key, 0);
    }
  }
}

}  // namespace

int FindAvailableMods() { return 0; }

int LoadGraphicsSettingsGame() {
  VelmorGraphicsSettings::Values def;  // the game set's defaults
  ReadGraphicsSet("Game", VelmorGraphicsSettings::Game, def, true);
  return 0;
}

int LoadGraphicsSettingsDev() {
  VelmorGraphicsSettings::Values def;
  // These three must match DevDefaults in VelmorGraphicsSettings.cpp; otherwise a reset and a
  // first load from an empty file would give different developer sets.
  def.VSync = 0;
  def.DynamicLighting = 0;
  def.DynamicShadows = 0;
  ReadGraphicsSet("Dev", VelmorGraphicsSettings::Dev, def, false);
  return 0;
}

int PostProcessEffectsInit() { return 0; }
int PostProcessEffectsShutdown() { return 0; }
int MouseLagFixerInit() { return 0; }
int MouseLagFixerShutdown() { return 0; }
int InitializeBoundings() { return 0; }
int LoadObjectLibraries(int /*devMode*/) { return 0; }
int InitializeGUIGadgetClasses(int /*screenWidth*/, int /*screenHeight*/) { return 0; }
int ShutdownGUIGadgetClasses() { return 0; }
int SetRenderAllGadgetsCallback() { return 0; }
int SetupCamerasAndCallbacks() { return 0; }
int DevInit() { return 0; }
int ShutdownAllTabs() { return 0; }
// The result is null for every category and name, so a caller has to test it before use.
std::shared_ptr<VelmorBrush> GetBrush(const std::string& /*category*/,
                                      const std::string& /*name*/) {
  return nullptr;
}
int SkillRollInit() { return 0; }
int LoadStandardInterfaces() { return 0; }
int UnloadStandardInterfaces() { return 0; }
int ShowAndEnableDeveloperInterface(const std::string& /*name*/) { return 0; }
int ModHandlerShutdown() { return 0; }
int SaveGameHandlerShutdown() { return 0; }
int CheckMissionLoading() { return 0; }
int Indicator3DUpdateAll(float /*delta*/) { return 0; }
int DoActionModeStuff(float /*delta*/) { return 0; }
int SetNoActionMode(int /*a*/, int /*b*/) { return 0; }
int OcclusionManagerUpdate() { return 0; }

}  // namespace velmor::gameservices
