/*
 * Owns the GUI's drawing surface and moves its picture to the display. Initialize has to run
 * first: it fits the virtual screen, loads the theme and fonts and makes the surface. After that
 * PreRender runs the gadget callback into the surface when NeedToRedraw is 1, and Render copies
 * the result to the screen with the scale and offsets kept in the base class. Engine objects are
 * looked up at the time of use and tested for null, so a missing one skips its drawing step and
 * the methods still return 0.
 */
#include "gui/system/qnTV65GUISystem.h"

#include <memory>
#include <string>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"
#include "foundation/tv3d65/surfaces/CTVScreen2DImmediate.h"
#include "foundation/tv3d65/surfaces/CTVTextureFactory.h"
#include "gui/input/VelmorGUIKeyboard.h"
#include "gui/input/VelmorGUIMouse.h"

namespace {

CTVScreen2DImmediate* Screen2D() {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  return engine ? engine->TVScreen2D.get() : nullptr;
}

// All 32 bits set, so every channel of the corner colours is full and the surface is drawn in its
// own colours.
constexpr int kWhite = -1;

}  // namespace

int qnTV65GUISystem::SetClampingAndFiltering() {
  if (CTVScreen2DImmediate* s = Screen2D()) {
    s->Settings_SetClamping(1);
    s->Settings_SetTextureFilter(0);
  }
  return 0;
}

int qnTV65GUISystem::EnableBilinearFiltering() {
  if (CTVScreen2DImmediate* s = Screen2D()) s->Settings_SetTextureFilter(1);
  return 0;
}

int qnTV65GUISystem::DisableBilinearFiltering() {
  if (CTVScreen2DImmediate* s = Screen2D()) s->Settings_SetTextureFilter(0);
  return 0;
}

int qnTV65GUISystem::EnableAlphaWriting() {
  // AlphaWriting holds the last mask asked for, so a repeated request returns before it reaches
  // the scene.
  if (AlphaWriting == 1) return 0;
  AlphaWriting = 1;
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (engine && engine->TVScene) engine->TVScene->SetColorWriteEnable(1, 1, 1, 1);
  return 0;
}

int qnTV65GUISystem::DisableAlphaWriting() {
  if (AlphaWriting == 0) return 0;
  AlphaWriting = 0;
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (engine && engine->TVScene) engine->TVScene->SetColorWriteEnable(1, 1, 1, 0);
  return 0;
}

int qnTV65GUISystem::IndicateNeedToRedraw() {
  NeedToRedraw = 1;
  return 0;
}

int qnTV65GUISystem::Initialize(int width, int height, int depth, int windowed) {
  Mouse = std::make_shared<VelmorGUIMouse>();
  Keyboard = std::make_shared<VelmorGUIKeyboard>();
  FitVirtualScreen(width, height, depth, windowed);
  LoadTheme();
  VelmorGUIMouse::Initialize();
  VelmorGUIKeyboard::Initialize();
  SetClampingAndFiltering();
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  // The standard fonts come through the engine, which hands the loading back to the host's GUI.
  if (engine) {
    engine->GUILoadFont("VeraBold", "VeraBold", "VeraBoldFont");
    engine->GUILoadFont("BlackVera8", "BlackVera8", "BlackVera8");
    engine->GUILoadFont("Vera8", "Vera8", "Vera8");
  }
  if (engine && engine->TVScene) {
    RenderSurface = engine->TVScene->CreateAlphaRenderSurface(SurfaceSize, SurfaceSize, 0);
    if (RenderSurface) {
      // Wraps the surface's own texture handle, which lets RenderSurfaceToScreen draw the finished
      // GUI like an ordinary texture.
      RenderTexture = std::make_shared<VelmorTexture>();
      RenderTexture->TVTextureHandle = RenderSurface->GetTexture();
      if (engine->TVTextureFactory) {
        RenderTexture->TextureInfo =
            engine->TVTextureFactory->GetTextureInfo(RenderTexture->TVTextureHandle);
      }
      // Zero alpha in the background keeps the places where no gadget draws see-through.
      RenderSurface->SetBackgroundColor(engine->IntFromRGBA(0, 0, 0, 0));
    }
  }
  // Needs the theme loaded above, since GetThemeImage cuts from its atlas. Both arrays have 20
  // entries, so one index serves for name and swatch.
  for (std::size_t colour = 0; colour < ColorSwatches.size(); ++colour) {
    const std::string name = ColorSwatchNames[colour];
    ColorSwatches[colour] = name.empty() ? nullptr : GetThemeImage(name);
  }
  NeedToRedraw = 1;
  return 0;
}

int qnTV65GUISystem::Shutdown() {
  ColorSwatches = {};
  return qnGUISystem::Shutdown();
}

int qnTV65GUISystem::RenderAllGadgets() {
  return RenderAllGadgetsCallback ? RenderAllGadgetsCallback() : 0;
}

int qnTV65GUISystem::PreRender() {
  if (NeedToRedraw != 1) return 0;
  // The surface is cleared on every redraw: what a hidden or moved gadget drew must not stay.
  if (RenderSurface) RenderSurface->StartRender(0);
  if (CTVScreen2DImmediate* s = Screen2D()) {
    s->Settings_SetAlphaBlending(1, 1);
    s->Settings_SetAlphaTest(0, 128);
  }
  const int drawn = RenderAllGadgets();
  TDebugger::DebugLog("GUI-PreRender:Rendered" + std::to_string(drawn) + " Interfaces.");
  if (RenderSurface) RenderSurface->EndRender();
  // Cleared after the callback, so a request raised while the gadgets draw counts as met by this
  // pass.
  NeedToRedraw = 0;
  ++Redraws;
  return 0;
}

int qnTV65GUISystem::Render() {
  // The cursor comes second so that it lies on top. As it is not part of the surface, moving it
  // needs no gadget redraw.
  RenderSurfaceToScreen();
  RenderMouse();
  return 0;
}

int qnTV65GUISystem::RenderSurfaceToScreen() {
  CTVScreen2DImmediate* s = Screen2D();
  if (!s || !RenderTexture) return 0;
  // Filtering smooths the stretch to the display size and is switched off again below, so later 2D
  // drawing starts unfiltered.
  EnableBilinearFiltering();
  s->Action_Begin2D();
  const float x1 = static_cast<float>(GUIOffsetX), y1 = static_cast<float>(GUIOffsetY);
  // The far corner is the last pixel covered, hence the - 1. On a 1920 x 1080 display the area is
  // 1440 x 1080 with offset 240 and scale 1.40625, so x runs from 240 to 1679 and y from 0 to
  // 1079.
  const float x2 = static_cast<float>(VirtualWidth) * GUIScaleX + x1 - 1.0f;
  const float y2 = static_cast<float>(VirtualHeight) * GUIScaleY + y1 - 1.0f;
  // The last coordinate is 768 / 1024 = 0.75, which leaves out the unused lower quarter of the
  // square surface.
  s->Draw_Texture(RenderTexture->TVTextureHandle, x1, y1, x2, y2, kWhite, kWhite, kWhite, kWhite,
                  0.0f, 0.0f, 1.0f, static_cast<float>(VirtualHeight) / SurfaceSize);
  s->Action_End2D();
  DisableBilinearFiltering();
  return 0;
}

int qnTV65GUISystem::RenderMouse() {
  CTVScreen2DImmediate* s = Screen2D();
  if (!s) return 0;
  EnableBilinearFiltering();
  s->Action_Begin2D();
  VelmorGUIMouse::Render();
  s->Action_End2D();
  DisableBilinearFiltering();
  return 0;
}
