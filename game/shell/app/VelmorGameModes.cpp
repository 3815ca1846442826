// The game's two cameras, game mode with its glow and shadows, and the developer mode in which a
// host embeds the engine with the editors' assets.

#include <array>
#include <exception>
#include <memory>
#include <string>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/effects/VelmorShadowMappingSystem.h"
#include "engine/render/entities/Velmor3DCamera.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorEngineCaps.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "game/interface/VelmorActorIDCard.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/services/VelmorGameServices.h"
#include "game/shell/settings/VelmorGraphicsSettings.h"
#include "game/world/cameras/VelmorCamera.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/cameras/VelmorStaticCamera.h"
#include "game/world/objects/VelmorBoundingBox.h"
#include "game/world/particles/VelmorParticleSystem.h"

namespace svc = velmor::gameservices;

namespace {

const velmor::ClassStateReset kModesState("VelmorGame modes", velmor::StateLayer::Game, [] {
  VelmorGame::MenuCamera.reset();
  VelmorGame::DevCamera.reset();
  VelmorGame::DevStandardBrush.reset();
  VelmorGame::GuideBrush.reset();
  VelmorGame::HighlightedBrush.reset();
  VelmorGame::YellowAxisBrush.reset();
  VelmorGame::CheckTexture.reset();
  for (auto& mesh : VelmorGame::DevMeshes) mesh.reset();
});

// Glow and shadow maps need both shader versions at 2.0 or above.
bool ShadersReady() {
  return VelmorEngineCaps::VSVersion >= 2.0f && VelmorEngineCaps::PSVersion >= 2.0f;
}

std::shared_ptr<CTVCamera> EngineCameraOf(const VelmorCamera* camera) {
  return camera && camera->Camera ? camera->Camera->TVCameraHandle : nullptr;
}

// The developer meshes in the order InitAllTabs loads them: file, then name.
constexpr std::array<std::array<const char*, 2>, 5> kDevMeshes{{
    {"Dev/OneUnitScale.TVM", "OneUnitScale"},
    {"Dev/SoundIcon.TVM", "SoundIconMesh"},
    {"Dev/LightIcon.TVM", "LightIconMesh"},
    {"Dev/ParticleEmitter.TVM", "ParticleEmitterIconMesh"},
    {"Dev/ParticleAttractor.TVM", "ParticleAttractorIconMesh"},
}};

}  // namespace

int VelmorGame::SetupCameras() {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!engine) return 0;
  MenuCamera = VelmorStaticCamera::CreateFromcTV(engine->GetCamera());
  GameCamera = VelmorGameCamera::create(0, 0, 0, 10.0f, -45.0f, 0);
  GameCamera->SetVerticalAngleConstraints(-75.0f, -45.0f);
  GameCamera->SetRadiusConstraints(4.0f, 15.0f);
  GameCamera->EnableHorizontalWrapping();
  GameCamera->VerticalAngleLimittingEnabled = 1;
  // Particle systems that shake the view when they start (explosions) shake this camera.
  VelmorParticleSystem::CameraShaker() = [](float force, float seconds) {
    if (GameCamera) GameCamera->Shake(force, seconds);
  };
  return 0;
}

int VelmorGame::UseMainGameCamera() {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (engine && GameCamera) engine->SetCamera(EngineCameraOf(GameCamera.get()));
  return 0;
}

int VelmorGame::UseMenuCamera() {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (engine && MenuCamera) engine->SetCamera(EngineCameraOf(MenuCamera.get()));
  return 0;
}

int VelmorGame::EnterGameMode(const std::shared_ptr<VelmorCamera>& camera,
                              const cTV_3DVECTOR& lightVector) {
  InGameMode = 1;
  VelmorActorIDCard::Initialize();
  InitDynamicShadows(0, lightVector);
  InitGlowEffect(EngineCameraOf(camera.get()));
  if (GameCamera) {
    GameCamera->SetRadius(8.0f);
    // The camera's controls drive the radius towards its target every step: without the target
    // the next step would take the radius straight back to where it was.
    GameCamera->RadiusTarget = GameCamera->GetRadius();
  }
  return 0;
}

int VelmorGame::ExitGameMode() {
  if (InGameMode != 1) return 0;
  InGameMode = 0;
  ShutdownDynamicShadows();
  ShutdownGlowEffect();
  VelmorActorIDCard::Shutdown();
  return 0;
}

int VelmorGame::InitDynamicShadows(int mode, const cTV_3DVECTOR& lightVector) {
  if (!ShadersReady() || VelmorGraphicsSettings::GetDynamicShadowsEnabled() == 0) return 0;
  const VelmorCamera* view = MODE_DEV == 1 ? DevCamera.get() : GameCamera.get();
  VelmorShadowMappingSystem::Setup(mode, lightVector.x, lightVector.y, lightVector.z,
                                   view ? view->Camera : nullptr, 1024, 1024);
  using SMS = VelmorShadowMappingSystem;
  SMS::ShadowCasterBrush = svc::GetBrush("EngineBrushes", "ShadowCasterBrush");
  SMS::ActorShadowCasterBrush = svc::GetBrush("EngineBrushes", "ActorShadowCasterBrush");
  SMS::AlphaTestedShadowCasterBrush =
      svc::GetBrush("EngineBrushes", "AlphaTestedShadowCasterBrush");
  for (const auto* brush : {&SMS::ShadowCasterBrush, &SMS::ActorShadowCasterBrush,
                            &SMS::AlphaTestedShadowCasterBrush}) {
    if (*brush) (*brush)->Instantiate();
  }
  return 0;
}

int VelmorGame::ShutdownDynamicShadows() {
  // The lighting setting decides here, not the shadows one: switching shadows off stores 0 first
  // and then comes here to release the maps.
  if (ShadersReady() && VelmorGraphicsSettings::GetDynamicLightingEnabled() != 0) {
    VelmorShadowMappingSystem::Shutdown();
  }
  return 0;
}

int VelmorGame::EnableGameMode() {
  MODE_GAME = 1;
  return 0;
}

int VelmorGame::DisableGameMode() {
  MODE_GAME = 0;
  return 0;
}

int VelmorGame::SetDevCamera(const std::shared_ptr<VelmorCamera>& camera) {
  DevCamera = camera;
  return 0;
}

int VelmorGame::DevInit() {
  DevStandardBrush = svc::GetBrush("DevBrushes", "StandardBrush");
  return InitAllTabs();
}

int VelmorGame::InitAllTabs() {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!engine) return 0;
  if (engine->TVScene) engine->TVScene->SetBackgroundColor(0.2f, 0, 0, 1.0f);
  CheckTexture = engine->LoadTexture("Dev/Checker.dds", "CheckTexture");
  GuideBrush = svc::GetBrush("DevBrushes", "GuideBrush");
  HighlightedBrush = svc::GetBrush("DevBrushes", "HighlightedBrush");
  YellowAxisBrush = svc::GetBrush("DevBrushes", "YellowAxis");
  for (std::size_t k = 0; k < kDevMeshes.size(); ++k) {
    std::shared_ptr<Velmor3DMesh> mesh;
    // A missing icon mesh costs the editors that icon, not the developer start.
    try {
      mesh = engine->LoadMesh(BaseFolder + kDevMeshes[k][0], kDevMeshes[k][1], 0, 0);
    } catch (const std::exception& e) {
      TDebugger::DebugLog(
          std::string("Developer mesh ") + kDevMeshes[k][0] + " could not be loaded: " + e.what(),
          1);
    }
    if (mesh) {
      mesh->Paint(DevStandardBrush, -1, 0);
      mesh->Disable(1);
    }
    DevMeshes[k] = mesh;
  }
  return 0;
}

int VelmorGame::ShutdownAllTabs() {
  for (auto mesh = DevMeshes.rbegin(); mesh != DevMeshes.rend(); ++mesh) {
    if (*mesh) (*mesh)->Destroy(1, 0);
    mesh->reset();
  }
  for (auto* texture : {&CheckTexture, &InvisibleTexture, &WhiteTexture}) {
    if (*texture) (*texture)->Destroy(1, 0);
    texture->reset();
  }
  DevStandardBrush.reset();
  HighlightedBrush.reset();
  GuideBrush.reset();
  return 0;
}

bool VelmorGame::ShadowViewBounds(const std::shared_ptr<Velmor3DCamera>& camera, cTV_3DVECTOR& min,
                                  cTV_3DVECTOR& max) {
  if (!camera) return false;
  // The shadow map's view camera is the game's or the developer's; its box comes from that
  // camera's own view centre.
  for (VelmorCamera* candidate : {static_cast<VelmorCamera*>(GameCamera.get()), DevCamera.get()}) {
    if (!candidate || candidate->Camera != camera) continue;
    const std::shared_ptr<VelmorBoundingBox> box = GetAllVisibleBoundings(*candidate);
    min = box->vMin;
    max = box->vMax;
    return true;
  }
  return false;
}
