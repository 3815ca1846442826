#include "game/shell/app/GameEngineHost.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/EngineHost.h"
#include "engine/render/resources/VelmorTexture.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/settings/VelmorGraphicsSettings.h"
#include "game/world/lights/VelmorLight.h"
#include "game/world/particles/VelmorParticleSystem.h"
#include "gui/input/VelmorGUIKeyboard.h"
#include "gui/input/VelmorMouseState.h"
#include "gui/system/qnGUIEvent.h"
#include "gui/system/qnGUISystem.h"
#include "gui/system/qnTV65GUISystem.h"
#include "gui/text/qnGUIFont.h"

namespace velmor {
namespace {

class GameEngineHost final : public EngineHost {
 public:
  int InGameMode() override { return VelmorGame::InGameMode; }
  int GlowEffectsEnabled() override { return VelmorGraphicsSettings::GetGlowEffectsEnabled(); }
  int DynamicLightingEnabled() override {
    return VelmorGraphicsSettings::GetDynamicLightingEnabled();
  }
  std::string DataFolder() override { return VelmorGame::DataFolder; }
  void GraphicsWindowChanged(int windowHandle) override {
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
    std::vector<PointLight> lights;
    for (VelmorLight* light : VelmorLight::AllLights()) {
      if (!dynamic_cast<VelmorPointLight*>(light)) continue;
      PointLight l;
      light->GetGlobalPosition(l.Position.x, l.Position.y, l.Position.z);
      light->GetDiffuseColor(l.Diffuse.r, l.Diffuse.g, l.Diffuse.b);
      l.Diffuse.a = 1.0f;
      l.Range = light->GetRange();
      lights.push_back(l);
    }
    return lights;
  }

  std::shared_ptr<qnGUISystem> StartGUI(int width, int height, int bpp) override {
    auto gui = std::make_shared<qnTV65GUISystem>();
    gui->Initialize(width, height, bpp, 0);
    return gui;
  }
  void ShutdownGUI(qnGUISystem& gui) override { gui.Shutdown(); }
  void GUIPreRender(qnGUISystem& gui) override { gui.PreRender(); }
  void GUIRender(qnGUISystem& gui) override { gui.Render(); }
  void RedrawGUI(qnGUISystem& gui) override { gui.IndicateNeedToRedraw(); }
  void UpdateGUI(float delta) override { qnGUISystem::Update(delta); }
  void UpdateGUIInput(float delta) override { qnGUISystem::UpdateInput(delta); }
  void ChangeGUIResolution(int width, int height, int bpp, int windowed) override {
    qnGUISystem::ChangeResolution(width, height, bpp, windowed);
  }

  GUIScreen Screen() override {
    GUIScreen s;
    s.Width = qnGUISystem::ScreenWidth;
    s.Height = qnGUISystem::ScreenHeight;
    s.BorderOffsetX = qnGUISystem::GUIOffsetX;
    s.BorderOffsetY = qnGUISystem::GUIOffsetY;
    s.ScaleFactorX = qnGUISystem::GUIScaleX;
    s.ScaleFactorY = qnGUISystem::GUIScaleY;
    s.DrawingScaleFactorX = qnGUISystem::TwoDDrawingScaleFactorX;
    s.DrawingScaleFactorY = qnGUISystem::TwoDDrawingScaleFactorY;
    s.DrawingOffsetX = static_cast<float>(qnGUISystem::TwoDDrawingOffsetX);
    s.DrawingOffsetY = static_cast<float>(qnGUISystem::TwoDDrawingOffsetY);
    s.ThemeTexture = qnGUISystem::ThemeTexture ? qnGUISystem::ThemeTexture->TVTextureHandle : 0;
    return s;
  }
  // Colours 1-9 and 11-19 have swatches; 0 and 10 do not.
  bool ColorSwatch(int colour, Swatch& out) override {
    if (colour < 1 || colour > 19 || colour == 10) return false;
    const auto& uv = qnGUISystem::ColorSwatches[static_cast<std::size_t>(colour)];
    if (!uv) return false;
    out = {uv->U1, uv->V1, uv->U2, uv->V2};
    return true;
  }
  int FontID(const qnGUIFont& font) override { return font.FontID; }
  std::shared_ptr<qnGUIFont> LoadGUIFont(const std::string& glyphFile,
                                         const std::string& textureFile,
                                         const std::string& fontName) override {
    return qnTV65GUIFont::Load(glyphFile, textureFile, fontName);
  }
  std::shared_ptr<qnGUIFont> CreateGUIFont(const std::string& typeface, const std::string& name,
                                           int size, int bold, int underline, int italic,
                                           int antialias) override {
    return qnTV65GUIFont::Create(typeface, name, size, bold, underline, italic, antialias);
  }
  std::shared_ptr<qnGUIEvent> PeekGUIEvent() override { return qnGUIEvent::Peek(); }
  std::shared_ptr<qnGUIEvent> PopGUIEvent() override { return qnGUIEvent::Pop(); }

  int KeyState(int code) override { return Key(VelmorGUIKeyboard::KeyState, code); }
  int PreviousKeyState(int code) override { return Key(VelmorGUIKeyboard::PreviousKeyState, code); }
  void MousePosition(int& x, int& y) override { VelmorMouseState::GetPosition(x, y); }

 private:
  template <typename Keys>
  static int Key(const Keys& keys, int code) {
    if (code < 0 || static_cast<std::size_t>(code) >= keys.size()) return 0;
    return keys[static_cast<std::size_t>(code)];
  }
};

}  // namespace

void InstallGameEngineHost() {
  static GameEngineHost host;
  EngineHost::Install(&host);
}

}  // namespace velmor
