#include "game/world/cameras/VelmorCamera.h"

#include <algorithm>

#include "engine/render/entities/Velmor3DCamera.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/tv3d65/core/CTVCameraFactory.h"
#include "game/shell/app/VelmorGame.h"

namespace {

// Raw pointers: the list is the order of creation, not ownership; a camera leaves it when it is
// destroyed or released, whichever comes first. Never freed, so that a camera still held by a
// class-wide reference at exit can leave a list that is still there.
std::vector<VelmorCamera*>& Cameras() {
  static auto* cameras = new std::vector<VelmorCamera*>();
  return *cameras;
}

velmor::ClassStateReset g_reset("VelmorCamera", velmor::StateLayer::Game,
                                [] { Cameras().clear(); });

}  // namespace

VelmorCamera::VelmorCamera() {
  Cameras().push_back(this);
}

VelmorCamera::~VelmorCamera() {
  Unlink();
}

void VelmorCamera::Unlink() {
  auto& cameras = Cameras();
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

const std::vector<VelmorCamera*>& VelmorCamera::All() {
  return Cameras();
}

int VelmorCamera::Destroy() {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (Camera && Camera->TVCameraHandle) {
    if (engine && engine->TVCameraFactory) {
      engine->TVCameraFactory->RemoveCamera(Camera->TVCameraHandle);
    }
    // Removed here, so the wrapper's own release does not remove it a second time.
    Camera->TVCameraHandle.reset();
  }
  Camera.reset();
  Unlink();
  return 0;
}

cTV_3DVECTOR VelmorCamera::GetViewCenter() {
  if (!Camera) return {};
  const cTV_3DVECTOR position = Camera->GetPositionVector();
  cTV_3DVECTOR forward =
      VelmorGraphicsEngine::MultiplyVectorByQuat(cTV_3DVECTOR{0, 0, 1}, Camera->GetQuaternion());
  const float length = forward.Length();
  if (length > 0.0f) {
    forward.x /= length;
    forward.y /= length;
    forward.z /= length;
  }
  if (forward.y == 0.0f) return {position.x, 0.0f, position.z};
  const float scale = -position.y / forward.y;
  return {position.x + forward.x * scale, position.y + forward.y * scale,
          position.z + forward.z * scale};
}

int VelmorCamera::Activate() {
  for (VelmorCamera* camera : Cameras()) camera->Active = camera == this ? 1 : 0;
  Active = 1;
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (engine && Camera) engine->SetCamera(Camera->TVCameraHandle);
  return 0;
}

int VelmorCamera::UpdateAll(float dt) {
  // A copy: an update may create or destroy cameras.
  const std::vector<VelmorCamera*> cameras = Cameras();
  const bool paused = VelmorGame::Paused != 0;
  for (VelmorCamera* camera : cameras) {
    if (std::find(Cameras().begin(), Cameras().end(), camera) == Cameras().end()) continue;
    if (camera->Active != 1) continue;
    if (paused) {
      camera->UpdatePaused(dt);
    } else {
      camera->Update(dt);
    }
  }
  return 0;
}
