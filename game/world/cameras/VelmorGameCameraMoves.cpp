// The game camera's eased moves (cutscene glides) and its state in the saved game.

#include <libxml/tree.h>

#include <string>

#include "foundation/core/NumberText.h"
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
    EaseChangeHorizontalAngle -= 360.0f;
  } else if (EaseChangeHorizontalAngle < -180.0f) {
    EaseChangeHorizontalAngle += 360.0f;
  }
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
  StartMove(p, duration, easeMode, horizontal, vertical, radius);
  return 0;
}

int VelmorGameCamera::Update_Cutscene(float dt) {
  const EaseEquation equation = EaseInOutOfMode(EaseMode);
  if (!equation) return 0;
  // A move of no duration has no curve to follow (the equations divide by it): it shows its end.
  const auto value = [&](float from, float change) {
    return EaseDuration == 0.0f ? from + change : equation(EaseTime, from, change, EaseDuration);
  };
  const float radius = value(EaseFromRadius, EaseChangeRadius);
  const float horizontal = value(EaseFromHorizontalAngle, EaseChangeHorizontalAngle);
  const float vertical = value(EaseFromVerticalAngle, EaseChangeVerticalAngle);
  const float x = value(EaseFromPos.x, EaseChangePos.x);
  const float y = value(EaseFromPos.y, EaseChangePos.y);
  const float z = value(EaseFromPos.z, EaseChangePos.z);

  EaseTime += dt;
  if (EaseTime > EaseDuration) {
    EaseMode = EASEMODE_NONE;
    RadiusTarget = radius;
    HorizontalAngleTarget = horizontal;
    VerticalAngleTarget = vertical;
    OriginTargetX = x;
    OriginTargetY = y;
    OriginTargetZ = z;
  }
  OriginPos = {x, y, z};
  SetLookAt(x, y, z);
  SetRadius(radius);
  SetVerticalAngle(vertical);
  SetHorizontalAngle(horizontal);
  return 0;
}

// ---- Saved state ----

namespace {

void SetIntAttribute(xmlNode* node, const char* name, int value) {
  velmor::world::SetAttribute(node, name, velmor::FormatInt(value));
}

}  // namespace

int VelmorGameCamera::SaveToNode(xmlNode* node) const {
  if (!node) return 0;
  using velmor::world::SetFloatAttribute;
  SetFloatAttribute(node, "OriginPosX", OriginPos.x);
  SetFloatAttribute(node, "OriginPosY", OriginPos.y);
  SetFloatAttribute(node, "OriginPosZ", OriginPos.z);
  SetFloatAttribute(node, "CameraPosX", CameraPos.x);
  SetFloatAttribute(node, "CameraPosY", CameraPos.y);
  SetFloatAttribute(node, "CameraPosZ", CameraPos.z);
  SetFloatAttribute(node, "LookAtX", LookAtX);
  SetFloatAttribute(node, "LookAtY", LookAtY);
  SetFloatAttribute(node, "LookAtZ", LookAtZ);
  SetFloatAttribute(node, "CamPosX", CamPosX);
  SetFloatAttribute(node, "CamPosY", CamPosY);
  SetFloatAttribute(node, "CamPosZ", CamPosZ);
  SetFloatAttribute(node, "Radius", Radius);
  SetFloatAttribute(node, "VerticalAngle", VerticalAngle);
  SetFloatAttribute(node, "HorizontalAngle", HorizontalAngle);
  SetFloatAttribute(node, "MinVerticalAngle", MinVerticalAngle);
  SetFloatAttribute(node, "MaxVerticalAngle", MaxVerticalAngle);
  SetIntAttribute(node, "WrapHorizontal", WrapHorizontal);
  SetFloatAttribute(node, "MinRadius", MinRadius);
  SetFloatAttribute(node, "MaxRadius", MaxRadius);
  SetFloatAttribute(node, "DefaultVerticalAngle", DefaultVerticalAngle);
  SetFloatAttribute(node, "DefaultHorizontalAngle", DefaultHorizontalAngle);
  SetFloatAttribute(node, "DefaultRadius", DefaultRadius);
  SetIntAttribute(node, "VerticalAngleLimittingEnabled", VerticalAngleLimittingEnabled);
  SetIntAttribute(node, "HorizontalAngleLimittingEnabled", HorizontalAngleLimittingEnabled);
  SetIntAttribute(node, "Mode", Mode);
  SetIntAttribute(node, "EaseMode", EaseMode);
  SetIntAttribute(node, "SmoothingEnabled", SmoothingEnabled);
  SetFloatAttribute(node, "HorizontalAngleTarget", HorizontalAngleTarget);
  SetFloatAttribute(node, "VerticalAngleTarget", VerticalAngleTarget);
  SetFloatAttribute(node, "RadiusTarget", RadiusTarget);
  SetFloatAttribute(node, "OriginChangeX", OriginChange.x);
  SetFloatAttribute(node, "OriginChangeY", OriginChange.y);
  SetFloatAttribute(node, "OriginChangeZ", OriginChange.z);
  SetFloatAttribute(node, "OriginTargetX", OriginTargetX);
  SetFloatAttribute(node, "OriginTargetY", OriginTargetY);
  SetFloatAttribute(node, "OriginTargetZ", OriginTargetZ);
  return 0;
}

int VelmorGameCamera::LoadFromNode(const xmlNode* node) {
  if (!node) return 0;
  const velmor::world::AttributeReader in(node, "game camera");
  // A missing attribute reads as 0; the values go straight into their fields, unclamped.
  const auto f = [&](const char* name) { return in.Float(name, 0.0f, false); };
  const auto i = [&](const char* name) {
    return velmor::ParseIntPrefix(in.Get(name).value_or(""));
  };
  OriginPos = {f("OriginPosX"), f("OriginPosY"), f("OriginPosZ")};
  CameraPos = {f("CameraPosX"), f("CameraPosY"), f("CameraPosZ")};
  LookAtX = f("LookAtX");
  LookAtY = f("LookAtY");
  LookAtZ = f("LookAtZ");
  CamPosX = f("CamPosX");
  CamPosY = f("CamPosY");
  CamPosZ = f("CamPosZ");
  Radius = f("Radius");
  VerticalAngle = f("VerticalAngle");
  HorizontalAngle = f("HorizontalAngle");
  MinVerticalAngle = f("MinVerticalAngle");
  MaxVerticalAngle = f("MaxVerticalAngle");
  WrapHorizontal = i("WrapHorizontal");
  MinRadius = f("MinRadius");
  MaxRadius = f("MaxRadius");
  VerticalAngleLimittingEnabled = i("VerticalAngleLimittingEnabled");
  HorizontalAngleLimittingEnabled = i("HorizontalAngleLimittingEnabled");
  Mode = i("Mode");
  EaseMode = i("EaseMode");
  SmoothingEnabled = i("SmoothingEnabled");
  HorizontalAngleTarget = f("HorizontalAngleTarget");
  VerticalAngleTarget = f("VerticalAngleTarget");
  RadiusTarget = f("RadiusTarget");
  OriginChange = {f("OriginChangeX"), f("OriginChangeY"), f("OriginChangeZ")};
  OriginTargetX = f("OriginTargetX");
  OriginTargetY = f("OriginTargetY");
  OriginTargetZ = f("OriginTargetZ");
  return 0;
}
