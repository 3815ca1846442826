// The game camera's eased moves (cutscene glides) and its state in the saved game.

#include <libxml/tree.h>

#include <string>

#include "foundation/debug/TDebugger.h"
#include "foundation/easing/Easing.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInvisibleActor.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/objects/ObjectXml.h"

// ---- Eased moves ----

void VelmorGameCamera::StartMove(const cTV_3DVECTOR& p, float duration, int easeMode,
                                 float toHorizontal, float toVertical, float toRadius) {
  // The start is the view at the time of this call, and each change is end minus start;
  // Update_Cutscene plays them back. Mode is not switched here.
  EaseFromPos = {LookAtX, LookAtY, LookAtZ};
  EaseChangePos = {p.x - LookAtX, p.y - LookAtY, p.z - LookAtZ};
  EaseFromRadius = Radius;
  EaseChangeRadius = toRadius - Radius;
  EaseFromHorizontalAngle = HorizontalAngle;
  EaseFromVerticalAngle = VerticalAngle;
  EaseChangeHorizontalAngle = toHorizontal - HorizontalAngle;
  EaseChangeVerticalAngle = toVertical - VerticalAngle;
  // The heading takes the shorter way round.
  if (EaseChangeHorizontalAngle > 180.0f) {
    // From 10 to 350 the plain change is 340; taking off 360 gives -20, so the heading runs down
    // to -10 instead of up through 180. One correction is enough for changes of up to 540 degrees.
    EaseChangeHorizontalAngle -= 360.0f;
  } else if (EaseChangeHorizontalAngle < -180.0f) {
    EaseChangeHorizontalAngle += 360.0f;
  }
  // EASEMODE_NONE passes without a warning. The ease fields are already overwritten at this point,
  // so either case also ends a move that was under way.
  if (easeMode != EASEMODE_NONE && !EaseInOutOfMode(easeMode)) {
    TDebugger::DebugLog("**Warning** - game camera: unknown ease mode " + std::to_string(easeMode) +
                        "; the camera does not move");
    easeMode = EASEMODE_NONE;
  }
  EaseMode = easeMode;
  EaseDuration = duration;
  EaseTime = 0.0f;
}

void VelmorGameCamera::StartMoveWithFlags(const cTV_3DVECTOR& p, float duration, int easeMode,
                                          int anglesFlag, int radiusFlag) {
  // With a flag other than 1 the current value is also the end value; the change is then 0 and
  // that part of the view stays put during the move.
  StartMove(p, duration, easeMode, anglesFlag == 1 ? DefaultHorizontalAngle : HorizontalAngle,
            anglesFlag == 1 ? DefaultVerticalAngle : VerticalAngle,
            radiusFlag == 1 ? DefaultRadius : Radius);
}

int VelmorGameCamera::MoveToVirtualPathNode(const VelmorVirtualPathNode& node, float duration,
                                            int easeMode, int anglesFlag, int radiusFlag) {
  StartMoveWithFlags({node.X, node.Y, node.Z}, duration, easeMode, anglesFlag, radiusFlag);
  return 0;
}

int VelmorGameCamera::MoveToPathNode(const std::shared_ptr<VelmorPathNode>& node, float duration,
                                     int easeMode, int anglesFlag, int radiusFlag) {
  // A null target leaves a running move as it is; the other moves that take a pointer do the same.
  if (!node) return 0;
  StartMoveWithFlags({node->X, node->Y[0], node->Z}, duration, easeMode, anglesFlag, radiusFlag);
  return 0;
}

int VelmorGameCamera::MoveToInvisibleActor(const std::shared_ptr<VelmorInvisibleActor>& actor,
                                           float duration, int easeMode, int anglesFlag,
                                           int radiusFlag) {
  if (!actor) return 0;
  cTV_3DVECTOR p;
  actor->GetGlobalPosition(p.x, p.y, p.z);
  StartMoveWithFlags(p, duration, easeMode, anglesFlag, radiusFlag);
  return 0;
}

int VelmorGameCamera::MoveToActor(const std::shared_ptr<VelmorActor>& actor, float duration,
                                  int easeMode, int anglesFlag, int radiusFlag) {
  if (!actor) return 0;
  cTV_3DVECTOR p;
  // The position is read once: if the actor walks on, the move still ends where the actor stood at
  // the start.
  actor->GetGlobalPosition(p.x, p.y, p.z);
  StartMoveWithFlags(p, duration, easeMode, anglesFlag, radiusFlag);
  return 0;
}

int VelmorGameCamera::MoveToEntity(const std::shared_ptr<VelmorEntity>& entity, float duration,
                                   int easeMode, int anglesFlag, int radiusFlag) {
  if (!entity) return 0;
  cTV_3DVECTOR p;
  entity->GetGlobalPosition(p.x, p.y, p.z);
  StartMoveWithFlags(p, duration, easeMode, anglesFlag, radiusFlag);
  return 0;
}

int VelmorGameCamera::MoveToActorEx(const std::shared_ptr<VelmorActor>& actor, float duration,
                                    int easeMode, float horizontal, float vertical, float radius) {
  if (!actor) return 0;
  cTV_3DVECTOR p;
  actor->GetGlobalPosition(p.x, p.y, p.z);
  // The caller's end values take the place of the defaults; the heading still goes the shorter way
  // round.
  StartMove(p, duration, easeMode, horizontal, vertical, radius);
  return 0;
}

int VelmorGameCamera::Update_Cutscene(float dt) {
  const EaseEquation equation = EaseInOutOfMode(EaseMode);
  // After a move has ended EaseMode is EASEMODE_NONE, and the view rests there while Mode stays at
  // cutscene.
  if (!equation) return 0;
  // A move of no duration has no curve to follow (the equations divide by it): it shows its end.
  const auto value = [&](float from, float change) {
    return EaseDuration == 0.0f ? from + change : equation(EaseTime, from, change, EaseDuration);
  };
  // The six values are worked out for one EaseTime before it advances, so the first step shows the
  // start. With duration 1 and steps of 0.25, the times shown are 0, 0.25, 0.5, 0.75 and 1; only
  // then does the time exceed the duration and end the move.
  const float radius = value(EaseFromRadius, EaseChangeRadius);
  const float horizontal = value(EaseFromHorizontalAngle, EaseChangeHorizontalAngle);
  const float vertical = value(EaseFromVerticalAngle, EaseChangeVerticalAngle);
  const float x = value(EaseFromPos.x, EaseChangePos.x);
  const float y = value(EaseFromPos.y, EaseChangePos.y);
  const float z = value(EaseFromPos.z, EaseChangePos.z);

  EaseTime += dt;
  if (EaseTime > EaseDuration) {
    EaseMode = EASEMODE_NONE;
    // Handing the last values to the targets lets a later SetGameMode go on from here: it leaves
    // the origin targets alone, and old ones would make the camera pan away.
    RadiusTarget = radius;
    HorizontalAngleTarget = horizontal;
    VerticalAngleTarget = vertical;
    OriginTargetX = x;
    OriginTargetY = y;
    OriginTargetZ = z;
  }
  // Look-at and origin move as one point. The engine camera itself follows in SuperUpdate, later
  // in the same step.
  OriginPos = {x, y, z};
  SetLookAt(x, y, z);
  SetRadius(radius);
  SetVerticalAngle(vertical);
  SetHorizontalAngle(horizontal);
  return 0;
}

// ---- Saved state ----

namespace {

// The camera element's attributes, in the order they are written. A missing number reads as 0;
// the values go straight into their fields, unclamped. The defaults are written for the reader of
// the file and never read: the game's settings give them.
using Kind = velmor::world::FieldKind;
using C = VelmorGameCamera;
using velmor::world::Inside;
// Saving and loading share this table, so the two cannot drift apart. The names are the keys in
// existing saves; a renamed one would read as missing. Inside reaches one component of a vector
// member. The bound pointers are not listed: after loading, a bound mode follows whatever its
// pointer holds then, and stays still if that is null.
const velmor::world::Field<VelmorGameCamera> kFields[] = {
    {"OriginPosX", &Inside<&C::OriginPos, &cTV_3DVECTOR::x, C>, Kind::kFloat},
    {"OriginPosY", &Inside<&C::OriginPos, &cTV_3DVECTOR::y, C>, Kind::kFloat},
    {"OriginPosZ", &Inside<&C::OriginPos, &cTV_3DVECTOR::z, C>, Kind::kFloat},
    {"CameraPosX", &Inside<&C::CameraPos, &cTV_3DVECTOR::x, C>, Kind::kFloat},
    {"CameraPosY", &Inside<&C::CameraPos, &cTV_3DVECTOR::y, C>, Kind::kFloat},
    {"CameraPosZ", &Inside<&C::CameraPos, &cTV_3DVECTOR::z, C>, Kind::kFloat},
    {"LookAtX", &C::LookAtX, Kind::kFloat},
    {"LookAtY", &C::LookAtY, Kind::kFloat},
    {"LookAtZ", &C::LookAtZ, Kind::kFloat},
    {"CamPosX", &C::CamPosX, Kind::kFloat},
    {"CamPosY", &C::CamPosY, Kind::kFloat},
    {"CamPosZ", &C::CamPosZ, Kind::kFloat},
    {"Radius", &C::Radius, Kind::kFloat},
    {"VerticalAngle", &C::VerticalAngle, Kind::kFloat},
    {"HorizontalAngle", &C::HorizontalAngle, Kind::kFloat},
    {"MinVerticalAngle", &C::MinVerticalAngle, Kind::kFloat},
    {"MaxVerticalAngle", &C::MaxVerticalAngle, Kind::kFloat},
    {"WrapHorizontal", &C::WrapHorizontal, Kind::kLeadingInt},
    {"MinRadius", &C::MinRadius, Kind::kFloat},
    {"MaxRadius", &C::MaxRadius, Kind::kFloat},
    {"DefaultVerticalAngle", &C::DefaultVerticalAngle, Kind::kWrittenFloat},
    {"DefaultHorizontalAngle", &C::DefaultHorizontalAngle, Kind::kWrittenFloat},
    {"DefaultRadius", &C::DefaultRadius, Kind::kWrittenFloat},
    {"VerticalAngleLimittingEnabled", &C::VerticalAngleLimittingEnabled, Kind::kLeadingInt},
    {"HorizontalAngleLimittingEnabled", &C::HorizontalAngleLimittingEnabled, Kind::kLeadingInt},
    {"Mode", &C::Mode, Kind::kLeadingInt},
    {"EaseMode", &C::EaseMode, Kind::kLeadingInt},
    {"SmoothingEnabled", &C::SmoothingEnabled, Kind::kLeadingInt},
    {"HorizontalAngleTarget", &C::HorizontalAngleTarget, Kind::kFloat},
    {"VerticalAngleTarget", &C::VerticalAngleTarget, Kind::kFloat},
    {"RadiusTarget", &C::RadiusTarget, Kind::kFloat},
    {"OriginChangeX", &Inside<&C::OriginChange, &cTV_3DVECTOR::x, C>, Kind::kFloat},
    {"OriginChangeY", &Inside<&C::OriginChange, &cTV_3DVECTOR::y, C>, Kind::kFloat},
    {"OriginChangeZ", &Inside<&C::OriginChange, &cTV_3DVECTOR::z, C>, Kind::kFloat},
    {"OriginTargetX", &C::OriginTargetX, Kind::kFloat},
    {"OriginTargetY", &C::OriginTargetY, Kind::kFloat},
    {"OriginTargetZ", &C::OriginTargetZ, Kind::kFloat},
};

}  // namespace

int VelmorGameCamera::SaveToNode(xmlNode* node) {
  // Nothing is settled first: a pan under way is saved with its targets and can go on after
  // loading.
  velmor::world::SaveFields(node, *this, kFields);
  return 0;
}

int VelmorGameCamera::LoadFromNode(const xmlNode* node) {
  // A null node leaves the camera as it is.
  if (!node) return 0;
  // The values bypass SetRadius and the angle setters. The engine camera takes them over at the
  // next SuperUpdate, which also works out CameraPos afresh.
  velmor::world::LoadFields(velmor::world::AttributeReader(node, "game camera"), *this, kFields);
  return 0;
}
