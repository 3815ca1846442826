/*
 * Steers an orbit camera over the battlefield once per game step, from player input, a followed
 * object or an eased move. The update for the current mode changes look-at, origin, radius and
 * angles, partly through separate target values; SuperUpdate then turns origin, radius, angles and
 * shake offsets into the place of the engine camera. Key callbacks only raise flags, which the
 * next step reads and clears. Snapping the view sets the targets too, because a stale target would
 * pull the view away in the next game-mode step.
 */
#include "game/world/cameras/VelmorGameCamera.h"

#include <cmath>
#include <numbers>

#include "engine/render/entities/Velmor3DCamera.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/Random.h"
#include "foundation/easing/Easing.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInvisibleActor.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/shell/settings/VelmorGraphicsSettings.h"
#include "game/tactics/VelmorKeyResponseManager.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/world/ScreenNotices.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/particles/VelmorBulletTrail.h"
#include "gui/input/VelmorMouseState.h"

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// The flag of the game's own camera that a key callback sets; the callbacks act on the game's
// camera, not on the camera that made the response.
int SetFlagOfGameCamera(int VelmorGameCamera::*flag) {
  // The pointer to member picks the flag, so one function serves all ten callbacks. While there is
  // no game camera the key press is dropped.
  if (VelmorGame::GameCamera) (*VelmorGame::GameCamera).*flag = 1;
  return 0;
}

std::shared_ptr<VelmorKeyResponse> MakeKeyResponse(const char* setting, int (*callback)()) {
  const int key =
      VelmorGameSettings::KeyCodeFromKeyString(VelmorGameSettings::GetKeyBinding(setting));
  auto response = VelmorKeyResponseManager::CreateResponse(key);
  response->SetOnHoldCallback(callback);
  return response;
}

}  // namespace

// The settings decide which key drives each response, so a member name such as PageUpKeyController
// marks an action (zoom in) and not the key in use.
VelmorGameCamera::VelmorGameCamera()
    : LeftArrowKeyController(MakeKeyResponse("PanCameraLeft", &OnLeftArrowHeld)),
      RightArrowKeyController(MakeKeyResponse("PanCameraRight", &OnRightArrowHeld)),
      UpArrowKeyController(MakeKeyResponse("PanCameraUp", &OnUpArrowHeld)),
      DownArrowKeyController(MakeKeyResponse("PanCameraDown", &OnDownArrowHeld)),
      PageUpKeyController(MakeKeyResponse("ZoomCameraIn", &OnPageUpHeld)),
      PageDownKeyController(MakeKeyResponse("ZoomCameraOut", &OnPageDownHeld)),
      KeypadLeftKeyController(MakeKeyResponse("RotateCameraLeft", &OnKeypadLeftHeld)),
      KeypadRightKeyController(MakeKeyResponse("RotateCameraRight", &OnKeypadRightHeld)),
      KeypadUpKeyController(MakeKeyResponse("RotateCameraUp", &OnKeypadUpHeld)),
      KeypadDownKeyController(MakeKeyResponse("RotateCameraDown", &OnKeypadDownHeld)) {}

std::shared_ptr<VelmorGameCamera> VelmorGameCamera::create(float x, float y, float z, float radius,
                                                           float vertical, float horizontal) {
  auto camera = std::make_shared<VelmorGameCamera>();
  camera->InitOrbit(x, y, z, radius, vertical, horizontal);
  // The targets must start at the values given to InitOrbit, or the first game-mode step would
  // move the view towards targets of 0. Note the order vertical, horizontal: MoveToActorEx takes
  // the two angles the other way round.
  camera->OriginTargetX = x;
  camera->OriginTargetY = y;
  camera->OriginTargetZ = z;
  camera->RadiusTarget = radius;
  camera->VerticalAngleTarget = vertical;
  camera->HorizontalAngleTarget = horizontal;
  camera->OriginChange = {};
  return camera;
}

int VelmorGameCamera::Destroy() {
  OriginChange = {};
  return VelmorOrbitCamera::Destroy();
}

cTV_3DVECTOR VelmorGameCamera::GetViewCenter() {
  return {LookAtX, LookAtY, LookAtZ};
}

// ---- The step ----

int VelmorGameCamera::Update(float dt) {
  if (VelmorGame::CurrentLevel) {
    // Heading in degrees from the horizontal direction camera to origin: an origin along +x gives
    // atan2 0 and so -90, one along +z gives 90 and so -180. CameraPos is still the last placed
    // one, as this step's move comes later.
    const float heading =
        -std::atan2(OriginPos.z - CameraPos.z, OriginPos.x - CameraPos.x) / kRadiansPerDegree -
        90.0f;
    velmor::ScreenNotices::Get().CameraHeading(heading);
  }
  // Runs in every mode, and before the placing, so that SuperUpdate uses this step's offsets.
  if (Shaking == 1) Update_Shake(dt);
  switch (Mode) {
    case MODE_GAME:
      if (InputEnabled == 1) Update_GameMode(dt);
      break;
    case MODE_CUTSCENE:
      Update_Cutscene(dt);
      break;
    case MODE_BOUNDTOACTOR:
      Update_BoundActorMode(dt);
      break;
    case MODE_BOUNDTOTRAIL:
      Update_BoundTrailMode(dt);
      break;
    case MODE_BOUNDTOENTITY:
      Update_BoundEntityMode(dt);
      break;
    case MODE_BOUNDTOPATHNODE:
      Update_BoundPathNodeMode(dt);
      break;
    default:
      break;
  }
  SuperUpdate(dt);
  // A held key has to raise its flag again for each step, so a released key stops acting. Presses
  // left unread by modes other than game mode are dropped here too.
  return ClearKeyResponses();
}

int VelmorGameCamera::UpdatePaused(float dt) {
  // Flags are cleared during the pause as well; otherwise a key held then would act on the first
  // step after it.
  SuperUpdate(dt);
  return ClearKeyResponses();
}

int VelmorGameCamera::SuperUpdate(float /*dt*/) {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!engine) return 0;
  // The offsets change the distance for this call alone and Radius keeps its value, so a shake
  // leaves no drift: radius 20 with offsets 0.3 and -0.1 places the camera 20.2 away.
  CameraPos = engine->MoveAroundPoint(OriginPos, Radius + ShakeVectorX + ShakeVectorZ,
                                      HorizontalAngle, VerticalAngle);
  PlaceCamera();
  return 0;
}

int VelmorGameCamera::GetWorldPosition(float& x, float& y, float& z) const {
  x = OriginPos.x + ShakeVectorX;
  y = OriginPos.y;
  z = OriginPos.z + ShakeVectorZ;
  return 0;
}

// ---- Player controls ----

int VelmorGameCamera::Update_GameMode(float dt) {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  const VelmorMouseState* mouse = VelmorGame::MouseState.get();
  const VelmorGraphicsSettings::Values& borders = VelmorGraphicsSettings::Game;
  const int rightButton = mouse ? mouse->MB2 : 0;

  // Movement here is per call and not scaled by dt, which goes only to the tutorial system. While
  // the right button is down the mouse turns the camera, and the pan and turn keys and the screen
  // edges are ignored.
  OriginChange = {};
  if (rightButton == 0) {
    // Without a mouse snapshot only the keys pan.
    bool left = LeftArrowKeyPressed == 1, right = RightArrowKeyPressed == 1;
    bool forward = UpArrowKeyPressed == 1, backward = DownArrowKeyPressed == 1;
    if (mouse) {
      int borderX = 0, borderY = 0, width = 0, height = 0;
      if (engine) {
        engine->GetUMSBorderSize(borderX, borderY);
        engine->GetVirtualScreenResolution(width, height);
      }
      // Takes the mouse position relative to the virtual screen. Its last pixel column is width -
      // 1, hence the - 1 in the tests below: width 1920 with a right border of 0 pans right from
      // mx 1919 on.
      const int mx = mouse->MX - borderX, my = mouse->MY - borderY;
      const int rightEdge = width - borders.MouseBorderRight;
      const int bottomEdge = height - borders.MouseBorderBottom;
      left = left || mx <= borders.MouseBorderLeft;
      right = right || mx >= rightEdge - 1;
      forward = forward || my <= borders.MouseBorderTop;
      backward = backward || my >= bottomEdge - 1;
    }
    if (left) {
      OriginChange.x = -PanSpeed;
    } else if (right) {
      OriginChange.x = PanSpeed;
    }
    if (forward) {
      // The step is in camera axes and is rotated into world axes below, where only x and z are
      // used. Up (y) together with ahead (z) keeps a horizontal part at any tilt from level to
      // straight down; ahead alone would have none when looking straight down.
      OriginChange.y = OriginChange.z = PanSpeed / 2.0f;
    } else if (backward) {
      OriginChange.y = OriginChange.z = -PanSpeed / 2.0f;
    }
    if (left || right || forward || backward) VelmorTutorialSystem::CameraBeingPanned(dt);
  }

  // Without an engine or a 3D camera the step stays unrotated and counts as world axes.
  if (engine && Camera) {
    const cTV_3DQUATERNION rotation = Camera->GetQuaternion();
    OriginChange = engine->TFormVectorcTV(OriginChange, &rotation, nullptr);
  }
  OriginTargetX += OriginChange.x;
  OriginTargetZ += OriginChange.z;

  // The gap to the target is stretched with the distance, so a far view pans faster. Radius 20
  // gives factor 2: a target 0.4 ahead asks for 0.8, and PanSmoothing makes that a pan of 0.24.
  const float zoomFactor = Radius >= 0.1f ? Radius / 10.0f : 1.0f;
  const float dx = (OriginTargetX - LookAtX) * zoomFactor;
  const float dz = (OriginTargetZ - LookAtZ) * zoomFactor;

  const int wheel = mouse ? mouse->RollC : 0;
  // A held key counts as five wheel units, and opposite keys cancel. Zooming in gives 5 * -0.8 =
  // -4, which ZoomSmoothing turns into 0.04 off the radius per step.
  const float zoom =
      static_cast<float>((PageUpKeyPressed - PageDownKeyPressed) * 5 + wheel) * -ZoomSpeed;
  if (zoom != 0.0f) VelmorTutorialSystem::CameraBeingZoomed(dt);

  float heading = 0.0f, elevation = 0.0f;
  if (rightButton != 0) {
    heading = static_cast<float>(mouse->MXC) * RotationXSpeed;
    elevation = static_cast<float>(mouse->MYC) * RotationYSpeed;
  } else {
    // A held key counts as five units of mouse travel: 20 degrees sideways or 10 up or down, cut
    // to 2 and 1 by RotationSmoothing.
    heading =
        static_cast<float>((KeypadRightKeyPressed - KeypadLeftKeyPressed) * 5) * RotationXSpeed;
    elevation =
        static_cast<float>((KeypadUpKeyPressed - KeypadDownKeyPressed) * 5) * RotationYSpeed;
  }
  if (std::fabs(heading) + std::fabs(elevation) > 0.0f) {
    VelmorTutorialSystem::CameraBeingRotated(dt);
  }

  // For angles and radius, smoothing is just a smaller step, since the setters below get the whole
  // target at once. Only the pan trails its target.
  if (SmoothingEnabled == 1) {
    VerticalAngleTarget -= elevation * RotationSmoothing;
    HorizontalAngleTarget += heading * RotationSmoothing;
    RadiusTarget += zoom * ZoomSmoothing;
    Pan(dx * PanSmoothing, dz * PanSmoothing);
  } else {
    VerticalAngleTarget -= elevation;
    HorizontalAngleTarget += heading;
    RadiusTarget += zoom;
    Pan(dx, dz);
  }

  // On a result of 0 the target returns to the radius in effect; refused input would otherwise
  // pile up and have to be undone before the camera moved back.
  if (SetRadius(RadiusTarget) == 0) RadiusTarget = Radius;
  SetHorizontalAngle(HorizontalAngleTarget);
  // Read back in either case, because the setter may store a different angle, such as a wrapped
  // one.
  HorizontalAngleTarget = HorizontalAngle;
  if (SetVerticalAngle(VerticalAngleTarget) == 0) VerticalAngleTarget = VerticalAngle;
  return 0;
}

int VelmorGameCamera::OnLeftArrowHeld() {
  return SetFlagOfGameCamera(&VelmorGameCamera::LeftArrowKeyPressed);
}
int VelmorGameCamera::OnRightArrowHeld() {
  return SetFlagOfGameCamera(&VelmorGameCamera::RightArrowKeyPressed);
}
int VelmorGameCamera::OnUpArrowHeld() {
  return SetFlagOfGameCamera(&VelmorGameCamera::UpArrowKeyPressed);
}
int VelmorGameCamera::OnDownArrowHeld() {
  return SetFlagOfGameCamera(&VelmorGameCamera::DownArrowKeyPressed);
}
int VelmorGameCamera::OnPageUpHeld() {
  return SetFlagOfGameCamera(&VelmorGameCamera::PageUpKeyPressed);
}
int VelmorGameCamera::OnPageDownHeld() {
  return SetFlagOfGameCamera(&VelmorGameCamera::PageDownKeyPressed);
}
int VelmorGameCamera::OnKeypadLeftHeld() {
  return SetFlagOfGameCamera(&VelmorGameCamera::KeypadLeftKeyPressed);
}
int VelmorGameCamera::OnKeypadRightHeld() {
  return SetFlagOfGameCamera(&VelmorGameCamera::KeypadRightKeyPressed);
}
int VelmorGameCamera::OnKeypadUpHeld() {
  return SetFlagOfGameCamera(&VelmorGameCamera::KeypadUpKeyPressed);
}
int VelmorGameCamera::OnKeypadDownHeld() {
  return SetFlagOfGameCamera(&VelmorGameCamera::KeypadDownKeyPressed);
}

int VelmorGameCamera::ClearKeyResponses() {
  LeftArrowKeyPressed = RightArrowKeyPressed = UpArrowKeyPressed = DownArrowKeyPressed = 0;
  PageUpKeyPressed = PageDownKeyPressed = 0;
  KeypadLeftKeyPressed = KeypadRightKeyPressed = KeypadUpKeyPressed = KeypadDownKeyPressed = 0;
  return 0;
}

int VelmorGameCamera::DisableInput() {
  InputEnabled = 0;
  return 0;
}

int VelmorGameCamera::EnableInput() {
  InputEnabled = 1;
  return 0;
}

int VelmorGameCamera::EnableSmoothing() {
  SmoothingEnabled = 1;
  return 0;
}

int VelmorGameCamera::DisableSmoothing() {
  SmoothingEnabled = 0;
  return 0;
}

// ---- Modes ----

int VelmorGameCamera::SetGameMode() {
  Mode = MODE_GAME;
  // These targets may date from before a bound or cutscene mode; taking the current values keeps
  // the view from jumping. The origin targets are not touched, so an unfinished pan goes on.
  RadiusTarget = Radius;
  VerticalAngleTarget = VerticalAngle;
  HorizontalAngleTarget = HorizontalAngle;
  SmoothingEnabled = 1;
  return 0;
}

int VelmorGameCamera::ForceUpdate() {
  if (Mode != MODE_GAME) return 0;
  HorizontalAngle = HorizontalAngleTarget;
  VerticalAngle = VerticalAngleTarget;
  Radius = RadiusTarget;
  OriginPos = {OriginTargetX, OriginTargetY, OriginTargetZ};
  SetLookAt(OriginTargetX, OriginTargetY, OriginTargetZ);
  return 0;
}

int VelmorGameCamera::SetCutsceneMode(int flag) {
  // Has to come before Mode changes, as ForceUpdate does nothing outside game mode. It completes
  // an unfinished pan, so the cutscene starts from the settled view.
  if (flag == 1) ForceUpdate();
  Mode = MODE_CUTSCENE;
  SmoothingEnabled = 0;
  return 0;
}

// Null is accepted: the mode changes and its update then leaves the view still. Bindings of other
// modes stay stored but are not followed.
int VelmorGameCamera::SetBoundPathNodeMode(const std::shared_ptr<VelmorPathNode>& node) {
  Mode = MODE_BOUNDTOPATHNODE;
  BoundPathNode = node;
  return 0;
}

int VelmorGameCamera::IsBoundToBulletTrail(const std::shared_ptr<VelmorBulletTrail>& trail) const {
  // The mode is tested too, since the trail stays stored after a change to another mode.
  return Mode == MODE_BOUNDTOTRAIL && BoundBulletTrail == trail ? 1 : 0;
}

int VelmorGameCamera::SetBoundTrailMode(const std::shared_ptr<VelmorBulletTrail>& trail) {
  Mode = MODE_BOUNDTOTRAIL;
  BoundBulletTrail = trail;
  return 0;
}

int VelmorGameCamera::SetBoundEntityMode(const std::shared_ptr<VelmorEntity>& entity) {
  Mode = MODE_BOUNDTOENTITY;
  BoundEntity = entity;
  return 0;
}

int VelmorGameCamera::SetBoundActorMode(const std::shared_ptr<VelmorActor>& actor) {
  BoundActor = actor;
  if (Mode != MODE_BOUNDTOPATHNODE) Mode = MODE_BOUNDTOACTOR;
  return 0;
}

int VelmorGameCamera::ReleaseBindings() {
  BoundActor.reset();
  BoundBulletTrail.reset();
  BoundEntity.reset();
  BoundPathNode.reset();
  // Relies on the bound modes being numbered in a row, 2 to 5. Game and cutscene mode fall
  // outside, so a running cutscene is not cut off.
  if (Mode >= MODE_BOUNDTOACTOR && Mode <= MODE_BOUNDTOPATHNODE) SetGameMode();
  return 0;
}

// ---- Following ----

void VelmorGameCamera::FollowPoint(const cTV_3DVECTOR& point) {
  // With origin, target and look-at at x 10, a point at x 12 gives a change of 2, a target of 12
  // and a pan of 2. The change is added to the target, so target and origin must match beforehand
  // for it to land on the point. The y part is recorded but not applied.
  OriginChange = {point.x - OriginPos.x, point.y - OriginPos.y, point.z - OriginPos.z};
  OriginTargetX += OriginChange.x;
  OriginTargetZ += OriginChange.z;
  Pan((OriginTargetX - LookAtX) * BoundPanSmoothing, (OriginTargetZ - LookAtZ) * BoundPanSmoothing);
}

int VelmorGameCamera::Update_BoundActorMode(float /*dt*/) {
  if (!BoundActor || (!BoundActor->Pivot && !BoundActor->BaseActor)) return 0;
  cTV_3DVECTOR p;
  BoundActor->GetGlobalPosition(p.x, p.y, p.z);
  FollowPoint(p);
  return 0;
}

int VelmorGameCamera::Update_BoundEntityMode(float /*dt*/) {
  if (!BoundEntity) return 0;
  cTV_3DVECTOR p;
  // A result of 0 makes the entity's own coordinates the point to follow.
  if (BoundEntity->GetGlobalPosition(p.x, p.y, p.z) == 0) {
    p = {BoundEntity->XPos, BoundEntity->YPos, BoundEntity->ZPos};
  }
  FollowPoint(p);
  return 0;
}

int VelmorGameCamera::Update_BoundPathNodeMode(float /*dt*/) {
  if (!BoundPathNode) return 0;
  FollowPoint({BoundPathNode->X, BoundPathNode->Y[0], BoundPathNode->Z});
  return 0;
}

int VelmorGameCamera::Update_BoundTrailMode(float /*dt*/) {
  // The view holds still while the trail flies; the trail moves the camera on when it ends.
  return 0;
}

// ---- Snapping ----

int VelmorGameCamera::SetToAbsolutePosition(float x, float y, float z, int anglesFlag,
                                            int radiusFlag) {
  // Look-at, origin and origin targets get the same point, so the next game-mode step finds no gap
  // to pan across.
  SetLookAt(x, y, z);
  OriginPos = {x, y, z};
  if (radiusFlag == 1) SetRadius(DefaultRadius);
  if (anglesFlag == 1) {
    SetHorizontalAngle(DefaultHorizontalAngle);
    SetVerticalAngle(DefaultVerticalAngle);
  }
  EaseMode = EASEMODE_NONE;
  HorizontalAngleTarget = HorizontalAngle;
  VerticalAngleTarget = VerticalAngle;
  RadiusTarget = Radius;
  OriginTargetX = x;
  OriginTargetY = y;
  OriginTargetZ = z;
  return 0;
}

int VelmorGameCamera::SetToBulletTrail(const std::shared_ptr<VelmorBulletTrail>& trail,
                                       int anglesFlag, int radiusFlag) {
  // A null target changes nothing and returns 0, just like success, so the caller cannot tell them
  // apart. The other SetTo methods that take a pointer do the same.
  if (!trail) return 0;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  trail->GetGlobalPosition(x, y, z);
  return SetToAbsolutePosition(x, y, z, anglesFlag, radiusFlag);
}

int VelmorGameCamera::SetToVirtualPathNode(const VelmorVirtualPathNode& node, int anglesFlag,
                                           int radiusFlag) {
  return SetToAbsolutePosition(node.X, node.Y, node.Z, anglesFlag, radiusFlag);
}

int VelmorGameCamera::SetToPathNode(const std::shared_ptr<VelmorPathNode>& node, int anglesFlag,
                                    int radiusFlag) {
  if (!node) return 0;
  return SetToAbsolutePosition(node->X, node->Y[0], node->Z, anglesFlag, radiusFlag);
}

int VelmorGameCamera::SetToInvisibleActor(const std::shared_ptr<VelmorInvisibleActor>& actor,
                                          int anglesFlag, int radiusFlag) {
  if (!actor) return 0;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  actor->GetGlobalPosition(x, y, z);
  return SetToAbsolutePosition(x, y, z, anglesFlag, radiusFlag);
}

int VelmorGameCamera::SetToActor(const std::shared_ptr<VelmorActor>& actor, int anglesFlag,
                                 int radiusFlag) {
  if (!actor) return 0;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  actor->GetGlobalPosition(x, y, z);
  return SetToAbsolutePosition(x, y, z, anglesFlag, radiusFlag);
}

int VelmorGameCamera::SetToEntity(const std::shared_ptr<VelmorEntity>& entity, int anglesFlag,
                                  int radiusFlag) {
  if (!entity) return 0;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  entity->GetGlobalPosition(x, y, z);
  return SetToAbsolutePosition(x, y, z, anglesFlag, radiusFlag);
}

// ---- Shaking ----

int VelmorGameCamera::Shake(float force, float duration) {
  if (VelmorGameSettings::IsCameraShakeEnabled() == 0) return 0;
  Shaking = 1;
  // Picks a random horizontal direction and swings from one side to the opposite one, force wide
  // in all: force 2 at angle 0 takes x from -1 to 1 and leaves z at 0.
  const float theta = velmor::Random::Float(0.0f, 359.0f) * kRadiansPerDegree;
  ShakeToX = std::cos(theta) * force / 2.0f;
  ShakeToZ = std::sin(theta) * force / 2.0f;
  ShakeFromX = -ShakeToX;
  ShakeFromZ = -ShakeToZ;
  ShakeTime = 0.0f;
  // Each swing lasts 0.75 of the one before, so the lengths add up towards four times the first: a
  // duration of 3.75 starts with 1, then 0.75, then 0.5625. About ten swings fill the duration.
  ShakeDuration = duration / 3.75f;
  return 0;
}

int VelmorGameCamera::StopShaking() {
  Shaking = 0;
  // Cleared as well, because SuperUpdate adds the offsets whether or not a shake is running.
  ShakeVectorX = ShakeVectorZ = 0.0f;
  return 0;
}

// Nothing here resets Shaking; the swings shrink and go on until StopShaking.
int VelmorGameCamera::Update_Shake(float dt) {
  ShakeTime += dt;
  if (ShakeTime <= ShakeDuration) {
    ShakeVectorX = EaseSineInOut(ShakeTime, ShakeFromX, ShakeToX - ShakeFromX, ShakeDuration);
    ShakeVectorZ = EaseSineInOut(ShakeTime, ShakeFromZ, ShakeToZ - ShakeFromZ, ShakeDuration);
    return 0;
  }
  // The end of this swing is the start of the next, whose end lies on the other side at 0.7 of the
  // size: -1 to 1, then 1 to -0.7, then -0.7 to 0.49. The offsets must take ShakeTo before it is
  // scaled, since the new start is copied from them.
  ShakeVectorX = ShakeToX;
  ShakeVectorZ = ShakeToZ;
  ShakeTime = 0.0f;
  ShakeDuration *= 0.75f;
  ShakeToX *= -0.7f;
  ShakeToZ *= -0.7f;
  ShakeFromX = ShakeVectorX;
  ShakeFromZ = ShakeVectorZ;
  return 0;
}
