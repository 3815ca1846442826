/*
 * Runs a timed full-screen warp over one shared set of static fields. The WarpIn methods record
 * mode and duration and put one texture edge at its starting value; UpdateAll then moves that edge
 * with elapsed time and sends it to the shader, and RenderAll copies the frame and redraws it
 * through that shader. Init has to run before anything can be drawn, because rendering needs both
 * the shader and the copy surface. As the fields are shared, a new start replaces a warp still in
 * progress.
 */
#include "engine/render/effects/VelmorPostProcessEffects.h"

#include "engine/render/graphics/VelmorEngineCaps.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"
#include "foundation/tv3d65/surfaces/CTVScreen2DImmediate.h"
#include "foundation/tv3d65/surfaces/CTVShader.h"

std::shared_ptr<CTVShader> VelmorPostProcessEffects::WarpShader;
std::shared_ptr<CTVRenderSurface> VelmorPostProcessEffects::ScreenCopy;
int VelmorPostProcessEffects::Active = 0;
int VelmorPostProcessEffects::Running = 0;
float VelmorPostProcessEffects::TexLeft = 0.0f;
float VelmorPostProcessEffects::TexRight = 1.0f;
float VelmorPostProcessEffects::TexTop = 0.0f;
float VelmorPostProcessEffects::TexBottom = 1.0f;
int VelmorPostProcessEffects::WarpMode = 0;
float VelmorPostProcessEffects::Elapsed = 0.0f;
float VelmorPostProcessEffects::Duration = 0.0f;

namespace {
using PP = VelmorPostProcessEffects;

bool ShadersReady() {
  return VelmorEngineCaps::VSVersion >= 2.0f && VelmorEngineCaps::PSVersion >= 2.0f;
}

void Send(const char* name, float value) {
  if (PP::WarpShader) PP::WarpShader->SetEffectParamFloat(name, value);
}

// The value parameter refers to the static edge field itself, so assigning it here moves TexLeft,
// TexRight, TexTop or TexBottom directly.
int Start(float duration, const char* edge, float& value, float start, int mode) {
  PP::Active = 1;
  PP::Running = 1;
  PP::Elapsed = 0.0f;
  PP::Duration = duration;
  // The shader hears of the edge only from the first update on.
  (void)edge;
  value = start;
  PP::WarpMode = mode;
  return 0;
}
}  // namespace

int VelmorPostProcessEffects::Init() {
  if (!ShadersReady()) return 0;
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!engine) return 0;
  WarpShader = engine->LoadShader("Shaders/PostProcess/Warp.fx", "WarpPP");
  ScreenCopy = engine->CreateRenderSurface(512, 512, 0);
  return 0;
}

int VelmorPostProcessEffects::Shutdown() {
  if (!ShadersReady()) return 0;
  if (WarpShader) WarpShader->Destroy();
  if (ScreenCopy) ScreenCopy->Destroy();
  // Destroy comes before reset because reset only gives up this class's reference, and another
  // holder could keep the object alive.
  WarpShader.reset();
  ScreenCopy.reset();
  return 0;
}

int VelmorPostProcessEffects::WarpInLeft(float duration) {
  return Start(duration, "TexRight", TexRight, 0.0f, WARPMODE_INLEFT);
}
int VelmorPostProcessEffects::WarpInRight(float duration) {
  return Start(duration, "TexLeft", TexLeft, 1.0f, WARPMODE_INRIGHT);
}
int VelmorPostProcessEffects::WarpInBottom(float duration) {
  return Start(duration, "TexTop", TexTop, 1.0f, WARPMODE_INBOTTOM);
}
int VelmorPostProcessEffects::WarpInTop(float duration) {
  return Start(duration, "TexBottom", TexBottom, 0.0f, WARPMODE_INTOP);
}

int VelmorPostProcessEffects::UpdateAll(float step) {
  if (Active == 0 || Running == 0) return 0;
  Elapsed += step;
  // With Duration 2 and Elapsed 0.5, t is 0.25: WARPMODE_INLEFT then puts TexRight at 0.25, while
  // WARPMODE_INRIGHT, running from 1 down to 0, puts TexLeft at 0.75.
  const float t = Elapsed / Duration;
  // A zero duration gives an infinite (or undefined) t; either way the warp is over.
  if (!(t <= 1.0f)) {
    // Clearing Active also stops RenderAll from drawing, so the frame shows unwarped from here on.
    Active = 0;
    Running = 0;
    return 0;
  }
  auto animate = [t](const char* edge, float& value, float start, float end) {
    value = start + t * (end - start);
    Send(edge, value);
  };
  switch (WarpMode) {
    case WARPMODE_INLEFT:
      animate("TexRight", TexRight, 0.0f, 1.0f);
      break;
    case WARPMODE_INRIGHT:
      animate("TexLeft", TexLeft, 1.0f, 0.0f);
      break;
    case WARPMODE_INBOTTOM:
      animate("TexTop", TexTop, 1.0f, 0.0f);
      break;
    case WARPMODE_INTOP:
      animate("TexBottom", TexBottom, 0.0f, 1.0f);
      break;
    default:
      break;
  }
  return 0;
}

int VelmorPostProcessEffects::RenderAll() {
  if (!ShadersReady() || Active == 0) return 0;
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!engine || !engine->TVScreen2D || !WarpShader || !ScreenCopy) return 0;
  CTVScreen2DImmediate& screen = *engine->TVScreen2D;
  // The copy must be taken before the quad is drawn, since the quad covers the screen and uses the
  // copied frame as its texture.
  ScreenCopy->BltFromMainBuffer();
  screen.Settings_SetTextureFilter(1);
  screen.Settings_SetAlphaBlending(1, 1);
  screen.Action_Begin2D();
  screen.Draw_FullscreenQuadWithShader(WarpShader, 0.0f, 0.0f, 1.0f, 1.0f, ScreenCopy->GetTexture(),
                                       0);
  screen.Action_End2D();
  screen.Settings_SetTextureFilter(0);
  return 0;
}

// Restores the same values as the definitions at the top, so a default changed there must be
// changed here too. The pointers are only dropped, without the Destroy calls that Shutdown makes.
void VelmorPostProcessEffects::ResetClassState() {
  WarpShader.reset();
  ScreenCopy.reset();
  Active = 0;
  Running = 0;
  TexLeft = 0.0f;
  TexRight = 1.0f;
  TexTop = 0.0f;
  TexBottom = 1.0f;
  WarpMode = 0;
  Elapsed = 0.0f;
  Duration = 0.0f;
}

namespace {
const velmor::ClassStateReset kPostProcessState("VelmorPostProcessEffects",
                                                velmor::StateLayer::Engine,
                                                &VelmorPostProcessEffects::ResetClassState);
}  // namespace
