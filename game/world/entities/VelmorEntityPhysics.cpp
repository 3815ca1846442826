// The entity's physics body: the control mechanism's kinds built from the physics mesh, object and
// body kept in step both ways, freezing; and the path-grid side (use node, blocked tiles).

#include <algorithm>
#include <cmath>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/physics/VelmorPhysicsMaterial.h"
#include "engine/render/physics/VelmorRigidBody.h"
#include "engine/render/physics/VelmorStaticBody.h"
#include "foundation/debug/TDebugger.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/VelmorBoundingBox.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"

using Mechanism = VelmorEntityControlMechanism;

int VelmorEntityControlMechanism::Destroy() {
  if (RigidBody) RigidBody->DestroyBody(1);
  RigidBody.reset();
  return 0;
}

VelmorRigidBody* VelmorEntity::Body() const {
  return PhysicsControlMechanism ? PhysicsControlMechanism->RigidBody.get() : nullptr;
}

int VelmorEntity::InstantiatePhysics() {
  RemovePhysics();
  float x = XPos, y = YPos, z = ZPos;
  GetGlobalPosition(x, y, z);
  VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get();
  if (IsInventoryEntity() == 1) {
    // The box is measured from the item's own place, as every other body's is: measured from the
    // world's origin it would sit off the body by wherever the item was loaded, and once the item
    // is put down elsewhere the box would rest (or fall) far from the item that is drawn.
    SetPhysicsControlInventoryEntity(x, y, z);
    if (VelmorRigidBody* body = Body()) {
      body->SetContinuousCollision(1);
      if (engine) body->SetMaterial(engine->GetPhysicsMaterialByName("Metal"));
    }
    return 0;
  }
  switch (PhysicsControlMechanism->BodyType) {
    case Mechanism::PHYSICSBODYTYPE_NOCONTROLBOUNDINGBOX:
      SetPhysicsControlAutoBoundingBox(x, y, z, 0, 1);
      break;
    case Mechanism::PHYSICSBODYTYPE_NOCONTROLBOUNDINGSPHERE:
      SetPhysicsControlAutoBoundingSphere(x, y, z, 0, 1);
      break;
    case Mechanism::PHYSICSBODYTYPE_NOCONTROLBOUNDINGCYLINDER:
      SetPhysicsControlAutoBoundingCylinder(x, y, z, 0, 1);
      break;
    case Mechanism::PHYSICSBODYTYPE_NOCONTROLCONVEXHULL:
      SetPhysicsControlAutoConvexHull(x, y, z, 0, 1);
      break;
    case Mechanism::PHYSICSBODYTYPE_STATICCONVEXHULL:
      SetPhysicsControlStaticConvexHull(x, y, z, 0);
      break;
    default:
      break;
  }
  if (VelmorRigidBody* body = Body()) {
    body->SetContinuousCollision(PhysicsControlMechanism->ContinuousCollision);
    if (engine) {
      if (auto material = engine->GetPhysicsMaterialByName(PhysicsMaterialName)) {
        body->SetMaterial(material);
      }
    }
  }
  return 0;
}

int VelmorEntity::RemovePhysics() {
  if (VelmorRigidBody* body = Body()) body->DestroyBody(0);
  return 0;
}

int VelmorEntity::RemoveCurrentControl() {
  if (VelmorRigidBody* body = Body()) body->DestroyBody(0);
  PhysicsControlMechanism->RigidBody.reset();
  PhysicsControlled = 0;
  return 0;
}

int VelmorEntity::SetPhysicsControlNone() {
  RemoveCurrentControl();
  PhysicsControlMechanism->BodyType = Mechanism::PHYSICSBODYTYPE_NONE;
  return 0;
}

namespace {

// The physics mesh's world box (none without a mesh).
bool PhysicsBox(Velmor3DMesh* mesh, cTV_3DVECTOR& min, cTV_3DVECTOR& max) {
  if (!mesh) return false;
  mesh->GetBoundingBox(min, max, 0);
  return true;
}

cTV_3DVECTOR Minus(const cTV_3DVECTOR& a, float x, float y, float z) {
  return {a.x - x, a.y - y, a.z - z};
}

}  // namespace

int VelmorEntity::BuildRigidBody(
    int kind, int noControlKind, float x, float y, float z, int removeFirst, int noControl,
    const std::function<void(VelmorRigidBody&, const cTV_3DVECTOR&, const cTV_3DVECTOR&)>& shape) {
  if (removeFirst == 1) RemoveCurrentControl();
  const bool controlled = noControl != 1;
  PhysicsControlMechanism->BodyType = controlled ? kind : noControlKind;
  VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get();
  if (!engine) return 0;
  auto body = engine->CreateRigidBody(controlled ? Mass : 0.0f);
  if (!body) return 0;
  PhysicsControlMechanism->RigidBody = body;
  body->SetTag(Name);
  if (controlled || kind == Mechanism::PHYSICSBODYTYPE_BOUNDINGCYLINDER) {
    body->SetAutoFreeze(1, 0.1f, 0.5f, 2);
  }
  cTV_3DVECTOR min, max;
  if (PhysicsBox(PhysicsMesh.get(), min, max)) {
    shape(*body, Minus(min, x, y, z), Minus(max, x, y, z));
  } else {
    TDebugger::DebugLog(
        "VelmorEntity->InstantiatePhysics:PhysicsMesh Is Null: entity \"" + Name + "\"", 1);
  }
  body->SetPosition(x, y, z);
  if (DevModeEnabled == 1) {
    FreezeAndEnableDebug();
  } else {
    Freeze();
  }
  PhysicsControlled = 1;
  return 0;
}

int VelmorEntity::SetPhysicsControlAutoBoundingBox(float x, float y, float z, int removeFirst,
                                                   int noControl) {
  return BuildRigidBody(Mechanism::PHYSICSBODYTYPE_BOUNDINGBOX,
                        Mechanism::PHYSICSBODYTYPE_NOCONTROLBOUNDINGBOX, x, y, z, removeFirst,
                        noControl,
                        [](VelmorRigidBody& body, const cTV_3DVECTOR& min,
                           const cTV_3DVECTOR& max) { body.AddBox(min, max); });
}

int VelmorEntity::SetPhysicsControlAutoBoundingSphere(float x, float y, float z, int removeFirst,
                                                      int noControl) {
  Velmor3DMesh* mesh = PhysicsMesh.get();
  return BuildRigidBody(Mechanism::PHYSICSBODYTYPE_BOUNDINGSPHERE,
                        Mechanism::PHYSICSBODYTYPE_NOCONTROLBOUNDINGSPHERE, x, y, z, removeFirst,
                        noControl,
                        [mesh, x, y, z](VelmorRigidBody& body, const cTV_3DVECTOR& /*min*/,
                                        const cTV_3DVECTOR& /*max*/) {
                          cTV_3DVECTOR centre;
                          float radius = 0.0f;
                          mesh->GetBoundingSphere(centre, radius, 0);
                          body.AddSphere(Minus(centre, x, y, z), radius);
                        });
}

int VelmorEntity::SetPhysicsControlAutoBoundingCylinder(float x, float y, float z, int removeFirst,
                                                        int noControl) {
  return BuildRigidBody(
      Mechanism::PHYSICSBODYTYPE_BOUNDINGCYLINDER,
      Mechanism::PHYSICSBODYTYPE_NOCONTROLBOUNDINGCYLINDER, x, y, z, removeFirst, noControl,
      [](VelmorRigidBody& body, const cTV_3DVECTOR& min, const cTV_3DVECTOR& max) {
        const float radius = 0.5f * std::max(max.x - min.x, max.z - min.z);
        body.AddCylinderEx(radius, max.y - min.y, 0.5f * (min.x + max.x), 0.5f * (min.y + max.y),
                           0.5f * (min.z + max.z), 0.0f, 0.0f, 0.0f);
      });
}

int VelmorEntity::SetPhysicsControlAutoConvexHull(float x, float y, float z, int removeFirst,
                                                  int noControl) {
  Velmor3DMesh* mesh = PhysicsMesh.get();
  const float ox = PhysicsOffsetX, oy = PhysicsOffsetY, oz = PhysicsOffsetZ;
  return BuildRigidBody(
      Mechanism::PHYSICSBODYTYPE_CONVEXHULL, Mechanism::PHYSICSBODYTYPE_NOCONTROLCONVEXHULL, x, y,
      z, removeFirst, noControl,
      [mesh, ox, oy, oz](VelmorRigidBody& body, const cTV_3DVECTOR&, const cTV_3DVECTOR&) {
        body.AddConvexHullEx(*mesh, ox, oy, oz, 0.0f, 0.0f, 0.0f);
      });
}

int VelmorEntity::SetPhysicsControlInventoryEntity(float x, float y, float z) {
  const float mass = Mass;
  Mass = 1.0f;
  SetPhysicsControlAutoBoundingBox(x, y, z, 0, 0);
  Mass = mass;
  // Items meet one another as the physics material library says (Metal against Metal, as it
  // ships). A heap on one tile stays cheap because its items are frozen at rest: Bullet skips a
  // pair of two sleeping bodies, and the world's pair cache keeps each body's pairs to hand.
  if (VelmorRigidBody* body = Body()) body->SetAutoFreeze(1, 0.001f, 0.5f, 2);
  return 0;
}

int VelmorEntity::SetPhysicsControlStaticConvexHull(float x, float y, float z, int removeFirst) {
  if (removeFirst == 1) RemoveCurrentControl();
  PhysicsControlMechanism->BodyType = Mechanism::PHYSICSBODYTYPE_STATICCONVEXHULL;
  VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get();
  if (engine && PhysicsMesh) {
    auto body = engine->CreateStaticBodyFromMesh(*PhysicsMesh, 0, 1);
    if (body) {
      body->SetTag(Name);
      body->SetPosition(x, y, z);
      if (DevModeEnabled == 1) body->EnableDebugInfo(1, -1);
    }
    PhysicsControlMechanism->StaticBody = body;
  }
  PhysicsControlled = 0;
  return 0;
}

int VelmorEntity::SetPhysicsControlManualBoundingBox(float x, float y, float z, int removeFirst) {
  if (removeFirst == 1) RemoveCurrentControl();
  PhysicsControlMechanism->BodyType = Mechanism::PHYSICSBODYTYPE_MANUALBOUNDINGBOX;
  cTV_3DVECTOR min, max;
  if (PhysicsBox(PhysicsMesh.get(), min, max)) {
    ManualBoundingBoxMin = Minus(min, x, y, z);
    ManualBoundingBoxMax = Minus(max, x, y, z);
  }
  PhysicsControlled = 1;
  return 0;
}

int VelmorEntity::SetPhysicsControlManualBoundingSphere(float x, float y, float z,
                                                        int removeFirst) {
  if (removeFirst == 1) RemoveCurrentControl();
  PhysicsControlMechanism->BodyType = Mechanism::PHYSICSBODYTYPE_MANUALBOUNDINGSPHERE;
  if (PhysicsMesh) {
    cTV_3DVECTOR centre;
    PhysicsMesh->GetBoundingSphere(centre, ManualBoundingSphereRadius, 0);
    ManualBoundingSphereCenter = Minus(centre, x, y, z);
  }
  PhysicsControlled = 1;
  return 0;
}

int VelmorEntity::MatchPhysicsBodyToObject() {
  if (!Pivot || !PhysicsControlMechanism) return 0;
  const int kind = PhysicsControlMechanism->BodyType;
  const bool rigidKind = (kind >= Mechanism::PHYSICSBODYTYPE_BOUNDINGBOX &&
                          kind <= Mechanism::PHYSICSBODYTYPE_CONVEXHULL) ||
                         (kind >= Mechanism::PHYSICSBODYTYPE_NOCONTROLBOUNDINGBOX &&
                          kind <= Mechanism::PHYSICSBODYTYPE_NOCONTROLCONVEXHULL);
  if (rigidKind && Body()) {
    Body()->SetMatrix(Pivot->GetMatrix());
    if (DevModeEnabled == 1) Body()->Freeze();
  } else if (kind == Mechanism::PHYSICSBODYTYPE_STATICCONVEXHULL &&
             PhysicsControlMechanism->StaticBody) {
    PhysicsControlMechanism->StaticBody->SetMatrix(Pivot->GetMatrix());
  }
  return 0;
}

int VelmorEntity::MatchObjectToPhysicsBody() {
  if (DevModeEnabled == 1 || !Pivot || !PhysicsControlMechanism) return 0;
  const int kind = PhysicsControlMechanism->BodyType;
  if (kind < Mechanism::PHYSICSBODYTYPE_BOUNDINGBOX ||
      kind > Mechanism::PHYSICSBODYTYPE_CONVEXHULL || !Body()) {
    return 0;
  }
  Pivot->SetMatrix(Body()->GetMatrix());
  Pivot->GetGlobalPosition(XPos, YPos, ZPos);
  VelmorBaseObject::SetQuaternion(Pivot->GetQuaternion());
  PreventFallingThroughFloor();
  // The use and target notes stay over the entity as its body carries it.
  const float noteY = YPos + 0.5f * (StaticBoxMin.y + StaticBoxMax.y);
  for (const auto* note : {&UseTextOverlay, &TargetTextOverlay}) {
    if (*note) (*note)->Set3DPosition(XPos, noteY, ZPos);
  }
  return 0;
}

int VelmorEntity::Freeze() {
  if (VelmorRigidBody* body = Body()) body->Freeze();
  return 0;
}

int VelmorEntity::FreezeAndEnableDebug() {
  if (VelmorRigidBody* body = Body()) {
    body->EnableDebugInfo(1, -1);
    body->Freeze();
  }
  if (PhysicsControlMechanism->StaticBody)
    PhysicsControlMechanism->StaticBody->EnableDebugInfo(1, -1);
  return 0;
}

int VelmorEntity::SetPhysicsMaterial(const std::shared_ptr<VelmorPhysicsMaterial>& material) {
  PhysicsMaterialName = material ? material->Name : "";
  if (VelmorRigidBody* body = Body()) body->SetMaterial(material);
  return 0;
}

int VelmorEntity::PreventFallingThroughFloor() {
  // A thin body (a clip lies 0.13 high) can pass the floor's triangles between two physics steps
  // and would then fall for ever, never settle and hold up the end of the turn. An entity whose
  // body has gone through the floor of its tile is put back on it, at rest; one above the floor,
  // or resting on it within the solver's give, is left to its body.
  const auto level = LevelOrCurrent();
  if (!level || !level->PathSystem) return 0;
  float x = XPos, y = YPos, z = ZPos;
  const auto node = level->PathSystem->FindNode(x, y, z, 0);
  if (!node) return 0;
  const cTV_PLANE& p = node->Plane;
  if (!(std::fabs(p.Normal.y) > 1e-3f)) return 0;
  // The floor's height under the entity, and the lowest point of its box above the pivot.
  const float floorY = -(p.Normal.x * XPos + p.Normal.z * ZPos + p.Dist) / p.Normal.y;
  const float bottom = YPos + StaticBoxMin.y;
  constexpr float kGive = 0.25f;
  if (!(bottom < floorY - kGive) || !std::isfinite(floorY)) return 0;
  YPos = floorY - StaticBoxMin.y;
  if (Pivot) Pivot->SetPosition(XPos, YPos, ZPos);
  if (VelmorRigidBody* body = Body()) {
    if (Pivot) body->SetMatrix(Pivot->GetMatrix());
    body->SetLinearVelocity(cTV_3DVECTOR{0.0f, 0.0f, 0.0f}, 1);
    body->SetAngularVelocity(cTV_3DVECTOR{0.0f, 0.0f, 0.0f}, 1);
  }
  return 0;
}

cTV_3DVECTOR VelmorEntity::GetLinearVelocity(int flag) {
  if (VelmorRigidBody* body = Body()) return body->GetLinearVelocity(flag);
  return {};
}

// ---- Path grid ----

std::shared_ptr<VelmorPathNode> VelmorEntity::GetUseNode(int recalculate) {
  const auto level = LevelOrCurrent();
  VelmorPathSystem* grid = level ? level->PathSystem.get() : nullptr;
  float x = XPos, y = YPos, z = ZPos;
  GetGlobalPosition(x, y, z);
  if (ObstructPaths == 0 || SpecifyUseNode == 1) {
    if (UseNode && recalculate == 0) return UseNode;
  }
  if (!grid) {
    UseNode.reset();
    return nullptr;
  }
  if (ObstructPaths == 0) {
    UseNode = grid->FindNode(x, y, z, 1);
    return UseNode;
  }
  if (SpecifyUseNode == 1) {
    std::shared_ptr<VelmorPathNode> n = grid->FindNode(x, y, z, 1);
    // The first search snapped the point to the tile centre; one more try from there.
    if (!n) n = grid->FindNode(x, y, z, 1);
    // An offset that leaves the grid gives no use node rather than a tile that is not there.
    UseNode = n ? grid->GetNode(n->MapX + UseNodeOffsetX, n->MapZ + UseNodeOffsetZ) : nullptr;
    return UseNode;
  }
  UseNode = grid->FindNode(x, y, z, 0);
  return UseNode;
}

int VelmorEntity::PlaceIntoMap() {
  UseNode = GetUseNode(1);
  return 0;
}

int VelmorEntity::PlotInPathSystem(int value) {
  const auto level = LevelOrCurrent();
  if (!level || !level->PathSystem) return 0;
  VelmorPathSystem& grid = *level->PathSystem;
  if (!DynamicBoundingBox) DetermineDynamicBoundingBox();
  const VelmorBoundingBox& box = *DynamicBoundingBox;
  const float sx = box.GetXSize();
  const float sz = box.GetZSize();
  const cTV_3DVECTOR c = box.GetCenter();
  int minX = 0, minZ = 0, maxX = 0, maxZ = 0;
  grid.FindNodeIndexBoundary(XPos + c.x - sx / 2.0f, ZPos + c.z - sz / 2.0f, XPos + c.x + sx / 2.0f,
                             ZPos + c.z + sz / 2.0f, minX, minZ, maxX, maxZ);
  for (int x = minX; x <= maxX; ++x) {
    for (int z = minZ; z <= maxZ; ++z) {
      if (VelmorPathNode* node = grid.NodeAt(x, z)) node->OccupiedByEntity = value;
    }
  }
  return 0;
}
