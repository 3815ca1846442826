/*
 * Renders a directional light's depth map each frame and, with soft shadows, a blurred shadow
 * texture seen from the view camera. Setup creates the surfaces, cameras and shaders and stores
 * the light as a unit vector with its rotation and inverse. Update then fits the shadow camera to
 * the visible box, publishes the light matrices, draws the casters into the depth surface, and
 * draws and blurs the receivers if soft shadows are on. UpdateBrush hands the resulting textures
 * to brushes. All of it works on shared static state, and Update does nothing until Setup has run.
 */
#include "engine/render/effects/VelmorShadowMappingSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/host/EngineHost.h"
#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/brushes/VelmorBrushEffect.h"
#include "engine/render/brushes/VelmorShadowEffects.h"
#include "engine/render/entities/Velmor3DCamera.h"
#include "engine/render/entities/Velmor3DRenderableEntity.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/tv3d65/core/CTVCamera.h"
#include "foundation/tv3d65/core/CTVMathLibrary.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"
#include "foundation/tv3d65/surfaces/CTVScreen2DImmediate.h"
#include "foundation/tv3d65/surfaces/CTVShader.h"
#include "foundation/tv3d65/surfaces/CTVTextureFactory.h"

using SMS = VelmorShadowMappingSystem;

int SMS::SetupDone = 0;
int SMS::FirstUpdateDone = 0;
int SMS::SoftShadows = 0;
int SMS::BlurMode = SMS::BLUR_SOFT;
cTV_3DVECTOR SMS::LightDirection;
cTV_3DQUATERNION SMS::LightRotation{0, 0, 0, 1};
cTV_3DQUATERNION SMS::InverseLightRotation{0, 0, 0, 1};
std::shared_ptr<CTVRenderSurface> SMS::DepthSurface, SMS::ShadowSurface, SMS::BlurSurface;
std::shared_ptr<CTVRenderSurface> SMS::SpareSurface1, SMS::SpareSurface2;
std::shared_ptr<VelmorTexture> SMS::DepthTexture;
std::shared_ptr<VelmorTexture> SMS::ShadowTexture;
std::shared_ptr<Velmor3DCamera> SMS::ShadowCamera;
std::shared_ptr<Velmor3DCamera> SMS::ViewCamera;
std::shared_ptr<CTVShader> SMS::Blur4Shader, SMS::Blur5Shader;
cTV_3DMATRIX SMS::LightViewMatrix;
cTV_3DMATRIX SMS::LightViewProjectionMatrix;
std::shared_ptr<VelmorBrush> SMS::ShadowCasterBrush, SMS::ActorShadowCasterBrush,
    SMS::AlphaTestedShadowCasterBrush;
float SMS::MapHeight = SMS::DefaultMaxMapHeight;

// Returns the class to its start-up values, including the caster brushes and MapHeight, which
// ReleaseEverything leaves alone. A static field added to the class needs a line here as well.
void SMS::ResetClassState() {
  SetupDone = FirstUpdateDone = SoftShadows = 0;
  BlurMode = BLUR_SOFT;
  LightDirection = {};
  LightRotation = InverseLightRotation = {0, 0, 0, 1};
  DepthSurface.reset();
  ShadowSurface.reset();
  BlurSurface.reset();
  SpareSurface1.reset();
  SpareSurface2.reset();
  DepthTexture.reset();
  ShadowTexture.reset();
  ShadowCamera.reset();
  ViewCamera.reset();
  Blur4Shader.reset();
  Blur5Shader.reset();
  LightViewMatrix = LightViewProjectionMatrix = {};
  ShadowCasterBrush.reset();
  ActorShadowCasterBrush.reset();
  AlphaTestedShadowCasterBrush.reset();
  MapHeight = DefaultMaxMapHeight;
}

namespace {
const velmor::ClassStateReset kShadowState("VelmorShadowMappingSystem", velmor::StateLayer::Engine,
                                           &VelmorShadowMappingSystem::ResetClassState);

void DestroySurface(std::shared_ptr<CTVRenderSurface>& surface) {
  if (surface) surface->Destroy();
  surface.reset();
}

// The camera goes before the surfaces: the depth surface renders through it.
void ReleaseEverything() {
  SMS::ViewCamera.reset();
  SMS::ShadowCamera.reset();
  DestroySurface(SMS::BlurSurface);
  DestroySurface(SMS::SpareSurface1);
  DestroySurface(SMS::SpareSurface2);
  velmor::effects::DestroyShader(SMS::Blur4Shader);
  velmor::effects::DestroyShader(SMS::Blur5Shader);
  DestroySurface(SMS::ShadowSurface);
  DestroySurface(SMS::DepthSurface);
  SMS::DepthTexture.reset();
  SMS::ShadowTexture.reset();
}

// A wrapper around a surface's texture, kept out of the resource manager's counts.
std::shared_ptr<VelmorTexture> WrapSurfaceTexture(VelmorGraphicsEngine& engine,
                                                  CTVRenderSurface& surface) {
  auto texture = std::make_shared<VelmorTexture>();
  // The wrapper stores the handle the surface has now, so it has to be made again whenever the
  // surface is recreated, as Setup does.
  texture->TVTextureHandle = surface.GetTexture();
  if (engine.TVTextureFactory) {
    texture->TextureInfo = engine.TVTextureFactory->GetTextureInfo(texture->TVTextureHandle);
  }
  return texture;
}

cTV_3DQUATERNION Inverse(const cTV_3DQUATERNION& q) {
  const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (n == 0) return {0, 0, 0, 1};
  // The inverse is the conjugate divided by the squared length, so it also holds for a quaternion
  // that is not exactly unit length. A zero quaternion has no inverse and gave the identity above.
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

// One full-screen quad drawn with the blur shader's technique into the target surface.
void BlurInto(VelmorGraphicsEngine& engine, const std::shared_ptr<CTVShader>& shader,
              const char* technique, CTVRenderSurface& target, int texture1, int texture2) {
  shader->SetTechnique(technique);
  // The target must not be the surface that texture1 comes from, since a surface cannot be read
  // while it is being drawn into.
  target.StartRender(0);
  if (engine.TVScreen2D) {
    engine.TVScreen2D->Action_Begin2D();
    engine.TVScreen2D->Draw_FullscreenQuadWithShader(shader, 0, 0, 1, 1, texture1, texture2);
    engine.TVScreen2D->Action_End2D();
  }
  target.EndRender();
}
}  // namespace

// For a light straight down, d = (0, -1, 0): the axis is (1, 0, 0), the sine 1 and the angle 90
// degrees, which gives about (0.707, 0, 0, 0.707). The result is a unit quaternion only if d has
// unit length.
cTV_3DQUATERNION SMS::RotationFromZ(const cTV_3DVECTOR& d) {
  // The axis is (0, 0, 1) x d; its length is the sine of the angle.
  const float ax = -d.y, ay = d.x;
  const float sine = std::sqrt(ax * ax + ay * ay);
  // Rounding can leave d.z slightly outside -1 to 1, where acos would return NaN; the clamp
  // prevents that.
  const float angle = std::acos(std::clamp(d.z, -1.0f, 1.0f));
  // Straight along -Z any half turn serves: this one is about X.
  if (sine == 0) return d.z < 0 ? cTV_3DQUATERNION{1, 0, 0, 0} : cTV_3DQUATERNION{0, 0, 0, 1};
  // Dividing by the sine brings the axis to unit length in the same step that applies the
  // half-angle sine.
  const float s = std::sin(angle / 2) / sine;
  return {ax * s, ay * s, 0, std::cos(angle / 2)};
}

// Example: x and z from -10 to 10, y from 2 to 5, light straight down. The height becomes 0 to 12,
// so the centre is (0, 6, 0) and the light-space sizes are 20, 20 and 12. The camera lands at y =
// 6 + 7 = 13, one unit above the box, and the far plane of 13 reaches exactly down to y = 0.
SMS::Fit SMS::FitToBox(cTV_3DVECTOR min, cTV_3DVECTOR max, const cTV_3DVECTOR& lightDirection,
                       const cTV_3DQUATERNION& inverseLightRotation) {
  max.y = std::max(max.y, DefaultMaxMapHeight);
  min.y = std::min(min.y, 0.0f);
  Fit fit;
  fit.Centre = {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f};
  // The box turned into light space: its eight corners turned, and a box fitted around them.
  cTV_3DVECTOR lo{}, hi{};
  for (int k = 0; k < 8; ++k) {
    const cTV_3DVECTOR corner{(k & 1) ? max.x : min.x, (k & 2) ? max.y : min.y,
                              (k & 4) ? max.z : min.z};
    // The corners are turned about the world origin, not the box centre. That shifts lo and hi by
    // the same amount, so the sizes taken from their differences are unaffected.
    const cTV_3DVECTOR r = VelmorGraphicsEngine::MultiplyVectorByQuat(corner, inverseLightRotation);
    // The first corner seeds both bounds; starting from zero would wrongly stretch the box to
    // include the origin.
    if (k == 0) lo = hi = r;
    lo = {std::min(lo.x, r.x), std::min(lo.y, r.y), std::min(lo.z, r.z)};
    hi = {std::max(hi.x, r.x), std::max(hi.y, r.y), std::max(hi.z, r.z)};
  }
  fit.SizeX = std::fabs(hi.x - lo.x);
  fit.SizeY = std::fabs(hi.y - lo.y);
  fit.SizeZ = std::fabs(hi.z - lo.z);
  // Half the box's depth and one unit back from the centre, against the light.
  const float back = -1.0f - 0.5f * fit.SizeZ;
  fit.CameraPosition = {fit.Centre.x + lightDirection.x * back,
                        fit.Centre.y + lightDirection.y * back,
                        fit.Centre.z + lightDirection.z * back};
  // The shadow camera's view is square, so the larger side is taken to make both fit.
  fit.IsometricSize = fit.SizeX > fit.SizeY ? fit.SizeX : fit.SizeY;
  // The extra unit matches the one the camera stands back, so the far plane falls on the far side
  // of the box.
  fit.FarPlane = fit.SizeZ + 1.0f;
  return fit;
}

int SMS::SetLightDirection(float x, float y, float z) {
  cTV_3DVECTOR d{x, y, z};
  const float length = d.Length();
  // A zero vector has no direction; it is kept as it is rather than divided by zero.
  if (length > 0) d = d.Multiply(1.0f / length);
  // The direction and both rotations have to change together: FitToBox uses the direction with the
  // inverse rotation, and Update gives the rotation to the camera. They are stored even when no
  // shadow camera exists yet.
  LightDirection = d;
  LightRotation = RotationFromZ(d);
  InverseLightRotation = Inverse(LightRotation);
  if (ShadowCamera) ShadowCamera->SetQuaternion(LightRotation);
  return 0;
}

int SMS::Setup(int linkNow, float lx, float ly, float lz,
               const std::shared_ptr<Velmor3DCamera>& viewCamera, int width, int height) {
  SetupDone = 1;
  // Releasing first lets Setup be called repeatedly, for instance with a new size, without leaving
  // the earlier surfaces and shaders undestroyed.
  ReleaseEverything();
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (engine && engine->TVScene) {
    // Format 21 is the engine's single-channel depth format.
    auto make = [&] { return engine->TVScene->CreateRenderSurface(width, height, 1, 21); };
    DepthSurface = make();
    // Where no caster is drawn the map holds the farthest depth, so nothing there is in shadow
    // (a surface's own clear colour is black: the nearest depth, shadow everywhere).
    if (DepthSurface) DepthSurface->SetBackgroundColor(static_cast<int>(0xFFFFFFFFu));
    DepthTexture = WrapSurfaceTexture(*engine, *DepthSurface);
    ShadowSurface = make();
    ShadowTexture = WrapSurfaceTexture(*engine, *ShadowSurface);
    BlurSurface = make();
    SpareSurface1 = make();
    SpareSurface2 = make();
    Blur5Shader = engine->LoadShader("Shaders/blur5.fx", "BlurShader");
    Blur4Shader = engine->LoadShader("Shaders/blur4.fx", "BlurShader");
  }
  ViewCamera = viewCamera;
  // The new ShadowSurface has not been given the view camera yet, so the one-time work in Update
  // must run again.
  FirstUpdateDone = 0;
  LightViewMatrix = LightViewProjectionMatrix = {};
  // The depth surface's own camera: made here and given to the surface, which draws through it.
  if (engine && engine->TVCameraFactory && DepthSurface) {
    ShadowCamera = engine->CreateCamera("");
    DepthSurface->SetNewCamera(ShadowCamera->TVCameraHandle);
  }
  // This follows the creation of the camera so that the new camera receives the light's rotation
  // at once.
  SetLightDirection(lx, ly, lz);
  if (linkNow == 1) {
    HandleSoftShadows();
    LinkObjectsToShadows();
  }
  return 0;
}

// The order matters: the fit sets the camera, the camera gives the matrices, the objects' shadow
// parameters follow from those, and the depth map must be drawn before the receivers that are
// tested against it.
int SMS::Update() {
  if (SetupDone != 1) return 0;
  velmor::EngineHost& host = velmor::EngineHost::Get();
  cTV_3DVECTOR min{}, max{};
  host.VisibleBounds(ViewCamera, min, max);
  // The fit relies on LightDirection being a unit vector, because it is multiplied by a distance
  // in world units.
  const Fit fit = FitToBox(min, max, LightDirection, InverseLightRotation);

  if (ShadowCamera) {
    ShadowCamera->SetQuaternion(LightRotation);
    ShadowCamera->SetPosition(fit.CameraPosition.x, fit.CameraPosition.y, fit.CameraPosition.z);
    if (const auto& camera = ShadowCamera->TVCameraHandle) {
      camera->SetCustomAspectRatio(1.0f);
      camera->SetViewIsometric(fit.IsometricSize, fit.FarPlane, 1.0f);
      // The binding's camera matrix is already the view matrix: the inverse of the camera's
      // world matrix.
      LightViewMatrix = camera->GetMatrix();
      // View comes first and projection second, so the product takes a world position straight
      // into the light's clip space.
      Velmor3DEntity::Maths().TVMatrixMultiply(LightViewProjectionMatrix, LightViewMatrix,
                                               camera->GetProjectionMatrix());
    }
  }
  // The depth shader gets the same far plane as the shadow camera; both change every frame with
  // the fit and have to agree.
  velmor::effects::SetFloat(VelmorBrushEffect_ShadowMappingDepth::SharedShader, "FarPlane",
                            fit.FarPlane);
  host.UpdateObjectShadows();
  if (SoftShadows == 1) SetDepthRendering();

  if (DepthSurface) {
    DepthSurface->StartRender(0);
    Velmor3DRenderableEntity::RenderAllCasters();
    DepthSurface->EndRender();
  }
  if (FirstUpdateDone == 0 && ShadowSurface && ViewCamera) {
    // The receivers are drawn from the viewer's position, not the light's, so this surface takes
    // the view camera while the depth surface keeps the shadow camera.
    ShadowSurface->SetNewCamera(ViewCamera->TVCameraHandle);
  }
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (SoftShadows == 1 && ShadowSurface && engine) {
    StartShadowMapRendering();
    ShadowSurface->StartRender(0);
    host.RenderShadowReceivers();
    ShadowSurface->EndRender();
    EndShadowMapRendering();
    const std::shared_ptr<CTVShader>& blur = BlurMode == BLUR_SOFT      ? Blur4Shader
                                             : BlurMode == BLUR_SOFTEST ? Blur5Shader
                                                                        : nullptr;
    if (blur && BlurSurface) {
      const int depth = DepthSurface ? DepthSurface->GetTexture() : 0;
      // The horizontal pass reads ShadowSurface and writes BlurSurface, and the vertical pass goes
      // back the other way. The finished result is therefore in ShadowSurface, the one
      // ShadowTexture wraps for the brushes.
      BlurInto(*engine, blur, "Horiz", *BlurSurface, ShadowSurface->GetTexture(), depth);
      BlurInto(*engine, blur, "Vert", *ShadowSurface, BlurSurface->GetTexture(), depth);
    }
  }
  if (FirstUpdateDone == 0) {
    FirstUpdateDone = 1;
    // This runs after the passes above, so a soft-shadow choice made here first shows in the next
    // Update, unless Setup already made it through linkNow.
    HandleSoftShadows();
    // Setting 1 picks the blur4 shader and any other value the blur5 shader. For the hard setting
    // 0 the choice has no effect, since the blur runs only while SoftShadows is 1.
    if (host.ShadowsSetting() == 1) {
      UseSoftBlur();
    } else {
      UseSoftestBlur();
    }
    LinkObjectsToShadows();
  }
  return 0;
}

int SMS::UpdateBrush(VelmorBrush& brush) {
  // A brush without an effect has no shadow channels.
  if (!brush.Effect) return 0;
  const int depth = brush.Effect->GetDynamicShadowMappingDepthTextureChannel();
  // Only stages 0 to 3 are written; any other channel number leaves the brush's stages as they
  // are.
  if (depth >= 0 && depth <= 3) brush.StageTexture(depth) = DepthTexture;
  // A depth channel of -1 also rules out the shadow texture, even if the effect names a channel
  // for it.
  if (SoftShadows == 1 && depth != -1) {
    const int shadow = brush.Effect->GetDynamicShadowMappingShadowTextureChannel();
    if (shadow >= 0 && shadow <= 3) brush.StageTexture(shadow) = ShadowTexture;
  }
  return 0;
}

int SMS::EnableSoftShadows() {
  // The flag steers the passes in Update while the effect class keeps its own switch, so both are
  // set together; assigning SoftShadows alone would leave them out of step.
  SoftShadows = 1;
  return VelmorBrushEffect_ShadowMappingShadow::EnableSoftShadows();
}

int SMS::DisableSoftShadows() {
  SoftShadows = 0;
  return VelmorBrushEffect_ShadowMappingShadow::DisableSoftShadows();
}

int SMS::HandleSoftShadows() {
  velmor::EngineHost& host = velmor::EngineHost::Get();
  // Without a loaded level the current soft or hard state is kept, not reset.
  if (host.LevelLoaded() != 1) return 0;
  // The hard setting is 0.
  return host.ShadowsSetting() != 0 ? EnableSoftShadows() : DisableSoftShadows();
}

int SMS::UseSoftBlur() {
  BlurMode = BLUR_SOFT;
  return 0;
}

int SMS::UseSoftestBlur() {
  BlurMode = BLUR_SOFTEST;
  return 0;
}

int SMS::SetDepthRendering() {
  VelmorBrushEffect_ShadowMappingDepth::EnableDepthRender();
  VelmorBrushEffect_ShadowMappingDepthActor::EnableDepthRender();
  VelmorBrushEffect_ShadowMappingDepthAlpha::EnableDepthRender();
  return 0;
}

// Must be paired with EndShadowMapRendering around the receiver pass, so that the effect is back
// in its normal state when the scene itself is drawn.
int SMS::StartShadowMapRendering() {
  return VelmorBrushEffect_ShadowMappingShadow::EnableShadowMapRender();
}

int SMS::EndShadowMapRendering() {
  return VelmorBrushEffect_ShadowMappingShadow::DisableShadowMapRender();
}

int SMS::LinkObjectsToShadows() {
  velmor::EngineHost& host = velmor::EngineHost::Get();
  if (host.LevelLoaded() == 1) host.LinkObjectsToShadows();
  return 0;
}

int SMS::Shutdown() {
  // With the flag cleared, Update returns at once and does not touch the released objects. The
  // light direction and the caster brushes survive a shutdown.
  SetupDone = 0;
  ReleaseEverything();
  return 0;
}
