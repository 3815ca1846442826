// The world update inside each logic step and the frame with its passes in their fixed order.

#include <string>

#include "engine/host/EngineHost.h"
#include "engine/render/effects/VelmorGlowEffect.h"
#include "engine/render/effects/VelmorPostProcessEffects.h"
#include "engine/render/effects/VelmorShadowMappingSystem.h"
#include "engine/render/entities/Velmor2DEntity.h"
#include "engine/render/entities/Velmor2DRenderableEntity.h"
#include "engine/render/entities/Velmor3DEntity.h"
#include "engine/render/entities/Velmor3DRenderableEntity.h"
#include "engine/render/graphics/VelmorEngineCaps.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/core/CTVEngine.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/core/CTVViewport.h"
#include "foundation/tv3d65/core/CTVWindow.h"
#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"
#include "foundation/tv3d65/surfaces/CTVTextureFactory.h"

std::function<void(const char* pass)> VelmorGraphicsEngine::FramePassObserver;

namespace {
const velmor::ClassStateReset kFrameState("VelmorGraphicsEngine frame", velmor::StateLayer::Engine,
                                          [] {
                                            VelmorGraphicsEngine::FramePassObserver = nullptr;
                                          });
}  // namespace

namespace {

// Tells the test seam which pass runs; costs one test per pass in the game.
inline void Pass(const char* name) {
  if (VelmorGraphicsEngine::FramePassObserver) VelmorGraphicsEngine::FramePassObserver(name);
}

// The conditions are tested afresh every frame, in this order (game mode first, then the
// capabilities and the setting, then the engine's own flag), so a changed setting shows in the
// next frame.
bool GlowPassesOn(velmor::EngineHost& host) {
  return host.InGameMode() == 1 && VelmorEngineCaps::VSVersion >= 2.0f &&
         VelmorEngineCaps::PSVersion >= 2.0f && host.GlowEffectsEnabled() == 1 &&
         VelmorGraphicsEngine::AnyGlow != 0;
}

bool ShadowPassOn(velmor::EngineHost& host, const VelmorGraphicsEngine& engine) {
  return host.InGameMode() == 1 && host.DynamicLightingEnabled() == 1 &&
         VelmorEngineCaps::VSVersion >= 2.0f && VelmorEngineCaps::PSVersion >= 2.0f &&
         engine.ShadowRenderingEnabled == 1;
}

void SetTargetArea(CTVEngine* engine, int x, int y, int w, int h) {
  if (!engine) return;
  if (auto viewport = engine->GetViewport()) viewport->SetTargetArea(x, y, w, h);
}

// The smallest power of two (from 2 up) that is at least n.
int PowerOfTwoAtLeast(int n) {
  int p = 2;
  while (p < n && p < (1 << 30)) p *= 2;
  return p;
}

}  // namespace

int VelmorGraphicsEngine::CaptureWorld_Begin() {
  Velmor3DEntity::CaptureAllDynamic_Begin();
  Velmor2DEntity::CaptureAllDynamic_Begin();
  return 0;
}

int VelmorGraphicsEngine::CaptureWorld_End() {
  Velmor3DEntity::CaptureAllDynamic_End();
  Velmor2DEntity::CaptureAllDynamic_End();
  return 0;
}

int VelmorGraphicsEngine::UpdateTVWindow() {
  if (WindowQuitFlag == 1 && QuitHook) QuitHook();
  return TVWindow ? TVWindow->Update() : 0;
}

int VelmorGraphicsEngine::UpdateInput(float delta) {
  velmor::EngineHost::Get().UpdateGUIInput(delta);
  return 0;
}

int VelmorGraphicsEngine::UpdateWorld(float delta, int physicsOn) {
  int result = 1;
  // A host window in developer mode is pumped by its host.
  if (DevMode == 0) result = UpdateTVWindow();
  if (result == 0) return 0;
  if (physicsOn == 1) UpdatePhysics(delta);
  HandlePhysicsEvents();
  Velmor3DRenderableEntity::UpdateBrushes(AnyGlow);
  VelmorPostProcessEffects::UpdateAll(delta);
  velmor::EngineHost::Get().UpdateGUI(delta);
  return result;
}

int VelmorGraphicsEngine::HandlePhysicsEvents() {
  if (HandlePhysicsEventsCallback) HandlePhysicsEventsCallback();
  return 0;
}

int VelmorGraphicsEngine::UpdateAllParticles(float delta) {
  velmor::EngineHost::Get().UpdateParticles(delta);
  return 0;
}

int VelmorGraphicsEngine::RenderAllParticles() {
  velmor::EngineHost::Get().RenderParticles();
  return 0;
}

int VelmorGraphicsEngine::RenderWorld(float alpha) {
  velmor::EngineHost& host = velmor::EngineHost::Get();
  Pass("Tween3D");
  Velmor3DEntity::TweenAll(alpha);
  if (RenderCallback) {
    Pass("RenderCallback");
    RenderCallback();
  }
  const bool glow = GlowPassesOn(host) && GlowEffect;
  if (glow) {
    Pass("GlowPrePass");
    GlowEffect->Update();
  }
  // The off-screen passes see the whole back buffer.
  if (UMSAdjustmentRequired == 1) {
    Pass("FullViewport");
    SetTargetArea(TVEngine.get(), 0, 0, gWidth, gHeight);
  }
  if (ShadowPassOn(host, *this)) {
    Pass("ShadowPass");
    VelmorShadowMappingSystem::Update();
  }
  if (gui) {
    Pass("GUIPreRender");
    host.GUIPreRender(*gui);
  }
  Pass("Clear");
  if (TVEngine) TVEngine->Clear(0);
  // From here on everything lands in the 4:3 area; the borders keep the clear colour.
  if (UMSAdjustmentRequired != 0) {
    Pass("TargetArea");
    SetTargetArea(TVEngine.get(), UMSTargetAreaX, UMSTargetAreaY, UMSTargetAreaWidth,
                  UMSTargetAreaHeight);
  }
  if (RenderingDisabled == 0) {
    Pass("OutlinePass");
    Velmor3DRenderableEntity::RenderOutlinePass();
    Pass("Render3D");
    Velmor3DRenderableEntity::RenderAll();
  }
  Pass("Particles");
  RenderAllParticles();
  if (glow) {
    Pass("GlowComposite");
    GlowEffect->Render();
  }
  Pass("Render2D");
  Velmor2DEntity::TweenAll(alpha);
  Velmor2DRenderableEntity::RenderAll();
  if (gui) {
    Pass("GUIRender");
    host.GUIRender(*gui);
  }
  Pass("Render2DOverGUI");
  Velmor2DRenderableEntity::RenderAllOverGUI();
  Pass("PostProcess");
  VelmorPostProcessEffects::RenderAll();
  if (PostRenderCallback) {
    Pass("PostRenderCallback");
    PostRenderCallback();
  }
  Pass("PhysicsDebug");
  RenderDebugInfo(1);
  Pass("Present");
  if (TVEngine) TVEngine->RenderToScreen();
  if (TakeScreenshotNextFrame == 1) {
    Pass("Screenshot");
    ReallyTakeScreenshot(ScreenshotPathAndFilename, ScreenshotFormat);
  }
  host.FrameDrawn();
  return 0;
}

int VelmorGraphicsEngine::TakeScreenshot(const std::string& file, int format,
                                         FileFunction callback) {
  ScreenshotPathAndFilename = file;
  ScreenshotFormat = format;
  TakeScreenshotCallback = std::move(callback);
  TakeScreenshotNextFrame = 1;
  return 0;
}

// The pending request's file is saved (the argument names the same file when the frame calls).
int VelmorGraphicsEngine::ReallyTakeScreenshot(const std::string& /*file*/, int format) {
  TakeScreenshotNextFrame = 0;
  const int w = PowerOfTwoAtLeast(gWidth);
  const int h = PowerOfTwoAtLeast(gHeight);
  int saved = 0;
  if (TVScene && TVTextureFactory) {
    if (auto surface = TVScene->CreateRenderSurface(w, h, 1, 0)) {
      surface->BltFromMainBuffer();
      saved =
          TVTextureFactory->SaveTexture(surface->GetTexture(), ScreenshotPathAndFilename, format);
      surface->Destroy();
    }
  }
  // The callback is called whether the file was saved or not; it must cope with a missing file.
  if (saved != 1) {
    TDebugger::DebugLog("Screenshot could not be saved to " + ScreenshotPathAndFilename, 1);
  }
  if (TakeScreenshotCallback) TakeScreenshotCallback(ScreenshotPathAndFilename);
  return 0;
}
