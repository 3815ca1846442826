/*
 * Drives the glow in two steps per frame: Update renders the glow pass into the surface and has it
 * blurred, then Render draws the result. Setup must come first, followed by SetCamera for the new
 * surface. Effect and Surface are shared by all instances, and without a surface both frame steps
 * do nothing.
 */
#include "engine/render/effects/VelmorGlowEffect.h"

#include "engine/render/entities/Velmor3DRenderableEntity.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/surfaces/CTVGraphicEffect.h"
#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"
#include "foundation/tv3d65/surfaces/CTVTextureFactory.h"

std::shared_ptr<CTVGraphicEffect> VelmorGlowEffect::Effect;
std::shared_ptr<CTVRenderSurface> VelmorGlowEffect::Surface;

namespace {
void DestroySurface() {
  if (VelmorGlowEffect::Surface) VelmorGlowEffect::Surface->Destroy();
  VelmorGlowEffect::Surface.reset();
}
}  // namespace

// The old surface goes before the new one is made. With no engine or scene, Surface stays null and
// the frame steps are skipped.
int VelmorGlowEffect::Setup(int size) {
  Effect = CTVGraphicEffect::Create();
  DestroySurface();
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (engine && engine->TVScene) Surface = engine->TVScene->CreateRenderSurface(size, size, 1, -1);
  Effect->InitGlowEffect(Surface);
  Effect->SetGlowParameters(cTV_COLOR{1.0f, 1.0f, 1.0f, 1.0f}, 1.5f, 1.0f);
  return 0;
}

// Effect is kept; losing the surface is enough to stop Update and Render.
int VelmorGlowEffect::ShutDown() {
  DestroySurface();
  NoGlowBrush.reset();
  return 0;
}

// Reaches just the surface that exists now, so call it again after Setup.
int VelmorGlowEffect::SetCamera(const std::shared_ptr<CTVCamera>& camera) {
  if (Surface) Surface->SetNewCamera(camera);
  return 0;
}

int VelmorGlowEffect::Update() {
  // Without a surface (glow switched off, or never set up) there is nothing to render into, and
  // the glow pass would otherwise land on the back buffer.
  if (!Surface || !Effect) return 0;
  Surface->StartRender(0);
  Velmor3DRenderableEntity::RenderGlowPass();
  Surface->EndRender();
  // The blur works on the finished picture, so it has to follow EndRender.
  Effect->UpdateGlow();
  return 0;
}

int VelmorGlowEffect::Render() {
  if (!Surface || !Effect) return 0;
  Effect->DrawGlow();
  return 0;
}

int VelmorGlowEffect::SetParameters(const cTV_COLOR& color, float intensity, float blur) {
  if (Effect) Effect->SetGlowParameters(color, intensity, blur);
  return 0;
}

int VelmorGlowEffect::SaveSurfaceToDisk(const std::string& file) {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!Surface || !engine || !engine->TVTextureFactory) return 0;
  engine->TVTextureFactory->SaveTexture(Surface->GetTexture(), file, 3);
  return 0;
}

// Lets go of the references without the explicit Destroy that ShutDown makes.
void VelmorGlowEffect::ResetClassState() {
  Effect.reset();
  Surface.reset();
}

namespace {
const velmor::ClassStateReset kGlowState("VelmorGlowEffect", velmor::StateLayer::Engine,
                                         &VelmorGlowEffect::ResetClassState);
}  // namespace
