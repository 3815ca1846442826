// A soldier's outlines, its placement on the path grid, occlusion, the physics rays that decide
// whether two soldiers (or a soldier and an entity) have a free line between them, its eye
// offsets and the sight lists rebuilt from the names a saved game stores.

#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/physics/VelmorRigidBody.h"
#include "engine/render/physics/VelmorStaticBody.h"
#include "foundation/tv3d65/geometry/CTVActor.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/tactics/VelmorAITrigger.h"
#include "game/tactics/actions/VelmorProspectiveActorState.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/level/VelmorOcclusionManager.h"
#include "game/world/objects/VelmorOutlinePaint.h"

namespace {

// The setting that gates the outline methods below; with it off they paint nothing, except that a
// forced DisableSelectionOutline still clears the outline.
bool GlowOn() {
  return VelmorGameSettings::IsSelectedActorGlowEnabled() == 1;
}

// The physics ray between the two points: the hit, or none.
cTV_COLLISIONRESULT Ray(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b) {
  cTV_COLLISIONRESULT result;
  const VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get();
  if (engine && engine->TVPhysics) engine->TVPhysics->AdvancedCollision(a, b, result);
  return result;
}

// Whether anything physical lies between the two points: all a line of sight between soldiers
// asks, so the ray stops at the first body it finds.
bool Blocked(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b) {
  // Without an engine or its physics nothing counts as blocking, so the sight tests between
  // soldiers then answer 1.
  const VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get();
  return engine && engine->TVPhysics && engine->TVPhysics->RayBlocked(a, b) == 1;
}

cTV_3DVECTOR Moved(const cTV_3DVECTOR& p, const VelmorActor& actor,
                   const VelmorProspectiveActorState* state) {
  if (!state) return p;
  // Shifts the point by the way from the actor's present place to the state's, so its offset from
  // the body is kept. With YPos 2, a point at height 3 and a state at height 5, the result is 3 +
  // 5 - 2 = 6.
  return {p.x + state->Position.x - actor.XPos, p.y + state->Position.y - actor.YPos,
          p.z + state->Position.z - actor.ZPos};
}

cTV_3DVECTOR Centre(const VelmorActor& actor) {
  cTV_3DVECTOR p;
  actor.GetCenterPoint(p.x, p.y, p.z);
  return p;
}

}  // namespace

// ---- Outlines ----

int VelmorActor::SetOutline(int on, float r, float g, float b, float a) {
  return BaseActor ? VelmorPaintOutline(*BaseActor, on, r, g, b, a) : 0;
}

int VelmorActor::EnableSelectionOutline() {
  // Recorded even when the glow is off, so the selection is known although nothing is painted.
  SelectionOutline = 1;
  if (GlowOn()) SetOutline(1, 0.5f, 1.0f, 0.0f, 1.0f);
  return 0;
}

int VelmorActor::DisableSelectionOutline(int force) {
  // With the glow off and no force, both the flag and the paint stay as they are; force 1 clears
  // them whatever the setting says.
  if (GlowOn() || force == 1) {
    SelectionOutline = 0;
    SetOutline(0, 0.0f, 0.0f, 0.0f, 1.0f);
  }
  return 0;
}

// Highlight, target and selection all paint through SetOutline on the same model, so the last call
// decides the colour. The highlight and target methods leave SelectionOutline alone.
int VelmorActor::EnableHighlightOutline() {
  if (GlowOn()) SetOutline(1, 0.4f, 0.6f, 1.0f, 1.0f);
  return 0;
}

int VelmorActor::DisableHighlightOutline() {
  if (GlowOn()) SetOutline(0, 0.0f, 0.0f, 0.0f, 1.0f);
  return 0;
}

int VelmorActor::EnableTargetOutline() {
  if (GlowOn()) SetOutline(1, 1.0f, 0.0f, 0.0f, 1.0f);
  return 0;
}

int VelmorActor::DisableTargetOutline() {
  if (GlowOn()) SetOutline(0, 0.0f, 0.0f, 0.0f, 1.0f);
  return 0;
}

int VelmorActor::SetClickingActor(const std::shared_ptr<VelmorActor>& actor) {
  ClickingActor = actor;
  return 0;
}

int VelmorActor::ForceCollisionsAll() {
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return 0;
  for (const auto& [name, object] : level->ObjectList) {
    auto* actor = dynamic_cast<VelmorActor*>(object.get());
    if (actor && actor->BaseActor) actor->BaseActor->EnableCollision(-1, -1);
  }
  return 0;
}

// ---- Placement and occlusion ----

int VelmorActor::SetPathNode(const std::shared_ptr<VelmorPathNode>& node) {
  UnsuspendOcclusion();
  // Taken before the old node drops its reference, so the actor stays alive through the rest of
  // the call.
  const std::shared_ptr<VelmorActor> self = SharedSelf();
  // The old node is cleared only if it still names this actor; another soldier may already have
  // been entered there, and that entry must stay.
  if (PathNode && PathNode->Actor.get() == this) PathNode->Actor.reset();
  PathNode = node;
  // A null node takes the actor off the grid: the old node is released and no area is registered.
  if (!node) return 0;
  if (self) node->Actor = self;
  VelmorOcclusionManager::RegisterArea(*this, node->Area);
  const int r = AdditionalPathRadius;
  const auto level = LevelOrCurrent();
  if (r == 0 || !level || !level->PathSystem) return 0;
  // A large soldier stays drawn from every area its body reaches into.
  const VelmorPathSystem& grid = *level->PathSystem;
  // Scans the square of cells around the node: with MapX 10 and a radius of 1 it runs from 9 to
  // 11, nine cells in all. Cells the grid does not return, cells without an area and cells of the
  // node's own area are skipped.
  for (int x = node->MapX - r; x <= node->MapX + r; ++x) {
    for (int z = node->MapZ - r; z <= node->MapZ + r; ++z) {
      const VelmorPathNode* cell = grid.NodeAt(x, z);
      if (cell && cell->Area && cell->Area != node->Area)
        VelmorOcclusionManager::RegisterAdditionalArea(*this, cell->Area);
    }
  }
  return 0;
}

int VelmorActor::SetMapLocation(const std::shared_ptr<VelmorPathNode>& node) {
  if (!node) return 0;
  // The node is set before the position and the idle animation. A null node never gets this far,
  // so unlike SetPathNode this method cannot take a soldier off the grid.
  SetPathNode(node);
  UnseenPathNode = node;
  SetPosition(node->X, node->Y[0], node->Z);
  // A prone body takes its rotation from the node, one quaternion for each direction from 1 to 8;
  // for other directions the rotation is left as it is.
  if (Stance == STANCE_PRONE && StandardDirection >= 1 && StandardDirection <= 8)
    SetQuaternion(node->CrawlQuat[static_cast<std::size_t>(StandardDirection)]);
  MatchUnseenMeshToActor();
  BeginIdleAnimation(1);
  return 0;
}

int VelmorActor::Occlude() {
  // Suspension holds back hiding only: UnOcclude has no such test and shows the soldier at any
  // time. SetPathNode lifts the suspension.
  if (OcclusionSuspended == 1) return 0;
  Occluded = 1;
  if (BaseActor) BaseActor->Occlude();
  if (ShadowActor) ShadowActor->Occlude();
  if (Weapon) Weapon->Occlude();
  return 0;
}

int VelmorActor::UnOcclude() {
  Occluded = 0;
  if (BaseActor) BaseActor->UnOcclude();
  if (ShadowActor) ShadowActor->UnOcclude();
  if (Weapon) Weapon->UnOcclude();
  return 0;
}

// ---- Physics sight lines ----

int VelmorActor::GetCenterPoint(float& x, float& y, float& z) const {
  x = XPos;
  // Half the sum of the box's lower and upper edge is its middle: a box from 0 to 1.8 gives YPos +
  // 0.9. The x and z of the box are not used.
  y = YPos + 0.5f * (StaticBoxMin.y + StaticBoxMax.y);
  z = ZPos;
  return 0;
}

int VelmorActor::GetThreeQuarterPoint(float& x, float& y, float& z) const {
  x = XPos;
  // The same box from 0 to 1.8 gives YPos + 1.35 here, a higher point than the centre.
  y = YPos + 0.75f * (StaticBoxMin.y + StaticBoxMax.y);
  z = ZPos;
  return 0;
}

int VelmorActor::WouldHavePhysicsLineOfSightToActor(VelmorActor& other,
                                                    const VelmorProspectiveActorState* ownState,
                                                    const VelmorProspectiveActorState* otherState) {
  // Tests places the soldiers may not stand on yet; a null state means the soldier stays where it
  // is. The ray runs between the centres, whereas HasPhysicsLineOfSightToActor uses the
  // three-quarter points, so the two can differ for the same places.
  const cTV_3DVECTOR a = Moved(Centre(*this), *this, ownState);
  const cTV_3DVECTOR b = Moved(Centre(other), other, otherState);
  return Blocked(a, b) ? 0 : 1;
}

int VelmorActor::HasPhysicsLineOfSightToActor(VelmorActor& other) {
  cTV_3DVECTOR a, b;
  GetThreeQuarterPoint(a.x, a.y, a.z);
  other.GetThreeQuarterPoint(b.x, b.y, b.z);
  return Blocked(a, b) ? 0 : 1;
}

int VelmorActor::WouldHavePhysicsLineOfSightToEntity(VelmorEntity& entity,
                                                     const VelmorProspectiveActorState* ownState) {
  const cTV_3DVECTOR a = Moved(Centre(*this), *this, ownState);
  cTV_3DVECTOR b;
  entity.GetGlobalPosition(b.x, b.y, b.z);
  // Raises the target from the entity's origin to the middle of its box, as GetCenterPoint does
  // for a soldier.
  b.y += 0.5f * (entity.StaticBoxMin.y + entity.StaticBoxMax.y);
  // Ray is used instead of Blocked because the answer depends on which body was hit, not just on
  // whether there was one.
  const cTV_COLLISIONRESULT hit = Ray(a, b);
  if (!hit.bHasCollided) return 1;
  // A ray that first meets the entity's own body has a free line to it: its rigid body when it
  // has one, else its static body. Another body of the same name is not the entity.
  const VelmorEntityControlMechanism* control = entity.PhysicsControlMechanism.get();
  // When there is a rigid body it alone decides, and the static body is not looked at.
  if (control && control->RigidBody) {
    return hit.iEntityID == control->RigidBody->TVPhysicsHandle ? 1 : 0;
  }
  if (control && control->StaticBody) {
    return hit.iEntityID == control->StaticBody->TVPhysicsHandle ? 1 : 0;
  }
  // An entity with neither body cannot be recognised as the thing hit, so any hit counts as an
  // obstacle.
  return 0;
}

int VelmorActor::HasPhysicsLineOfSightToEntity(VelmorEntity& entity) {
  return WouldHavePhysicsLineOfSightToEntity(entity, nullptr);
}

// ---- Eyes, reach point, sight lists ----

int VelmorActor::CalculateEyeBoneOffsets() {
  float x = 0.0f, y0 = 0.0f, z = 0.0f;
  // The height of the actor's own origin is taken away from each bone height, so the offsets hold
  // wherever it stands. With the origin at 2.0 and the bone at 3.6 the offset is 1.6.
  GetGlobalPosition(x, y0, z);
  // Indexed by stance: five stances share three idle poses, with 0 and 3 standing, 1 and 4 ducked
  // and 2 prone.
  constexpr int kIdleOfStance[5] = {ANIMCATEGORY_MELEE_STANDING_IDLE,
                                    ANIMCATEGORY_MELEE_DUCKED_IDLE, ANIMCATEGORY_MELEE_PRONE_IDLE,
                                    ANIMCATEGORY_MELEE_STANDING_IDLE,
                                    ANIMCATEGORY_MELEE_DUCKED_IDLE};
  for (std::size_t s = 0; s < 5; ++s) {
    PlayAnimation(1.0f, AnimCategoryID[static_cast<std::size_t>(kIdleOfStance[s])]);
    if (!BaseActor) continue;
    // The model is updated after the animation is chosen, so that the bone is read in the new pose
    // and not in the previous one.
    BaseActor->Update();
    if (!BaseActor->TVActorHandle) continue;
    EyeBoneOffset[s] = BaseActor->TVActorHandle->GetBonePosition(EyelineBoneID, 0).y - y0;
  }
  // Set even when there was no model to measure; EyeBoneOffset then keeps the values it had.
  EyeBoneOffsetsCalculated = 1;
  return 0;
}

int VelmorActor::SetReachPointState(const std::shared_ptr<VelmorPathNode>& node) {
  State = STATE_REACHPoint;
  // The state changes even without AIInfo; the node is then not kept, and GetReachPointNode
  // returns null.
  if (AIInfo) AIInfo->SetReachPointNode(node);
  return 0;
}

std::shared_ptr<VelmorPathNode> VelmorActor::GetReachPointNode() const {
  return AIInfo ? AIInfo->GetReachPointNode() : nullptr;
}

int VelmorActor::FindAllVisibleInvisibleAndUnseenActors() {
  const std::shared_ptr<VelmorLevel> level = VelmorGame::CurrentLevel;
  if (!level) return 0;
  // Turns stored names into pointers, so the level's ObjectList must already be filled. Names that
  // are not in the level, or that belong to something other than a soldier, are skipped. Entries
  // already in the map are not removed.
  auto fill = [&level](const std::vector<std::string>& names, ActorMap& into) {
    for (const std::string& name : names) {
      const auto found = level->ObjectList.find(name);
      if (found == level->ObjectList.end()) continue;
      if (auto actor = std::dynamic_pointer_cast<VelmorActor>(found->second))
        into[actor->getName()] = actor;
    }
  };
  for (const auto& [name, object] : level->ObjectList) {
    auto* actor = dynamic_cast<VelmorActor*>(object.get());
    if (!actor) continue;
    fill(actor->VisibleActorNames, actor->VisibleActors);
    fill(actor->InvisibleActorNames, actor->InvisibleActors);
    fill(actor->UnseenVisibleActorNames, actor->UnseenVisibleActors);
  }
  return 0;
}
