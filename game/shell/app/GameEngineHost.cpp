/*
 * Connects the engine to the game by overriding the toolkit's host: the engine calls the virtual
 * methods, and each one forwards to static state or functions of the game, its settings, lights
 * and particle systems. Little is kept here, so answers follow the game's current state at each
 * call. InstallGameEngineHost has to run before the engine can reach any of this.
 */
#include "game/shell/app/GameEngineHost.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/host/EngineHost.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/settings/VelmorGraphicsSettings.h"
#include "game/world/lights/VelmorLight.h"
#include "game/world/particles/VelmorParticleSystem.h"
#include "gui/system/ToolkitEngineHost.h"

namespace velmor {
namespace {

// The GUI members are the toolkit's own answers; the game adds its mode, settings and world.
class GameEngineHost final : public ToolkitEngineHost {
 public:
  int InGameMode() override { return VelmorGame::InGameMode; }
  int GlowEffectsEnabled() override { return VelmorGraphicsSettings::GetGlowEffectsEnabled(); }
  int DynamicLightingEnabled() override {
    return VelmorGraphicsSettings::GetDynamicLightingEnabled();
  }
  std::string DataFolder() override { return VelmorGame::DataFolder; }
  void GraphicsWindowChanged(int windowHandle) override {
    // The window can change while no game object exists; the handle is then dropped, not kept for
    // a later game.
    if (VelmorGame::Game) VelmorGame::Game->GraphicsWindowHandle = windowHandle;
  }
  void FrameDrawn() override { VelmorGame::FrameDrawnSinceLoadRequest = 1; }
  void UpdateParticles(float delta) override { VelmorParticleSystem::UpdateAll(delta); }
  void RenderParticles() override { VelmorParticleSystem::RenderAll(); }

  bool VisibleBounds(const std::shared_ptr<Velmor3DCamera>& camera, cTV_3DVECTOR& min,
                     cTV_3DVECTOR& max) override {
    return VelmorGame::ShadowViewBounds(camera, min, max);
  }
  int LevelLoaded() override { return VelmorGame::CurrentLevel ? 1 : 0; }
  int ShadowsSetting() override { return VelmorGraphicsSettings::GetShadowsSetting(); }
  void UpdateObjectShadows() override { VelmorGame::UpdateObjectShadows(); }
  void RenderShadowReceivers() override { VelmorGame::RenderShadowReceivers(); }
  void LinkObjectsToShadows() override { VelmorGame::LinkObjectsToShadows(); }

  std::vector<PointLight> PointLights() override {
    // The list is built afresh and returned by value, so it is a snapshot: a light that moves
    // afterwards does not change it.
    std::vector<PointLight> lights;
    for (VelmorLight* light : VelmorLight::AllLights()) {
      // Other kinds of light fail the cast and are skipped, as a null entry would be.
      if (!dynamic_cast<VelmorPointLight*>(light)) continue;
      PointLight l;
      light->GetGlobalPosition(l.Position.x, l.Position.y, l.Position.z);
      light->GetDiffuseColor(l.Diffuse.r, l.Diffuse.g, l.Diffuse.b);
      // GetDiffuseColor fills red, green and blue only, so alpha is set here to opaque.
      l.Diffuse.a = 1.0f;
      l.Range = light->GetRange();
      lights.push_back(l);
    }
    return lights;
  }
};

}  // namespace

void InstallGameEngineHost() {
  // Static because the engine is handed a bare pointer: the host must outlive this call. Calling
  // again installs the same object.
  static GameEngineHost host;
  EngineHost::Install(&host);
}

}  // namespace velmor
