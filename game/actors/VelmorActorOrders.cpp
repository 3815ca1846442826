// The orders a soldier takes when the player clicks a target in use or attack mode, or the AI
// commands it: use another soldier or an entity, pick an item up, attack. Each turns the soldier
// towards the target first when needed, queues the reactions of enemies and the act itself, and
// begins the queue. Also the ammunition and reload rules, the melee strike resolved at once, and
// the distances and attack tiles the previews and the AI use.

#include <cmath>
#include <memory>

#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/actions/VelmorProspectiveActorState.h"
#include "game/tactics/actions/VelmorWalkPlanner.h"
#include "game/tactics/grid/VelmorPath.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"

namespace {

using Queue = VelmorActorActionQueue;
using Prospect = VelmorProspectiveActorState;
using ActorPtr = std::shared_ptr<VelmorActor>;
using EntityPtr = std::shared_ptr<VelmorEntity>;

constexpr float kRadiansToDegrees = 57.2957795f;

ActorPtr BoundActor() {
  return VelmorGame::SelectedActor();
}

// The grid of the object's own level.
VelmorPathSystem* PathSystem(const VelmorBaseObject& object) {
  const auto level = object.LevelOrCurrent();
  return level ? level->PathSystem.get() : nullptr;
}

// The direction from (x, z) to the target point, as the turning rules give it.
int DirectionTo(float x, float z, float targetX, float targetZ) {
  const float angle = std::atan2(targetZ - z, targetX - x) * kRadiansToDegrees + 202.5f;
  return VelmorBaseObject::GetDirectionFromAngle(angle);
}

// The orders face the target from where the bound soldier stands; without one (an order given
// outside a turn) the receiving soldier stands in for it.
const VelmorActor& Facing(const VelmorActor& self) {
  const ActorPtr bound = BoundActor();
  return bound ? *bound : self;
}

// The tile at the point in the grid of the object's level.
std::shared_ptr<VelmorPathNode> NodeAt(const VelmorBaseObject& object, float x, float y, float z) {
  VelmorPathSystem* paths = PathSystem(object);
  return paths ? paths->FindNode(x, y, z, 0) : nullptr;
}

std::shared_ptr<VelmorPathNode> EntityNode(VelmorEntity& entity) {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  entity.GetGlobalPosition(x, y, z);
  return NodeAt(entity, x, y, z);
}

// A turn planned as the walks plan theirs: cut where an enemy would come into sight (the reactions
// and a sight update are queued then and `sighted` set), the hidden-movement screen's change
// queued. The returned state faces where the turn ends.
Prospect QueuePlannedTurn(const ActorPtr& actor, int direction, const Prospect& from,
                          int& sighted) {
  int screenChanged = 0;
  sighted = 0;
  if (direction == from.StandardDirection) return from;
  return VelmorWalkPlanner::QueueTurnStepsAndScreen(actor, direction, from, sighted, screenChanged);
}

// Turns to `direction` and queues the act when the turn gets there unseen; the queue begins.
template <typename Act>
int TurnThenAct(VelmorActor& self, int direction, Prospect state, Act act) {
  const ActorPtr actor = self.SharedSelf();
  if (!actor || direction == self.StandardDirection) return 0;
  int sighted = 0;
  state = QueuePlannedTurn(actor, direction, state, sighted);
  if (sighted == 0 && state.StandardDirection == direction) act(actor, state);
  Queue::Begin(actor, 0);
  return 0;
}

template <typename Act>
int ActNow(VelmorActor& self, Prospect state, Act act) {
  const ActorPtr actor = self.SharedSelf();
  if (!actor) return 0;
  act(actor, state);
  Queue::Begin(actor, 0);
  return 0;
}

Prospect QueueUseAct(const EntityPtr& entity, const Prospect& state) {
  return entity->HasInventory != 0 ? Queue::QueueOpenEntityInventory(entity, state)
                                   : Queue::QueueUseEntity(entity, state);
}

// Enemies who see the attacker react first; the camera then follows the attacker.
Prospect QueueAttackOnActor(const ActorPtr& actor, const ActorPtr& target, Prospect state) {
  state = VelmorWalkPlanner::QueueReactionsTo(actor, state);
  state = Queue::QueueBindCameraToActor(actor, state);
  return Queue::QueueAttackActor(actor, target, state);
}

}  // namespace

// ---- Use orders ----

int VelmorActor::UseActor(const std::shared_ptr<VelmorActor>& target) {
  if (!target) return 0;
  VelmorGame::SetBusy(1);
  UseTargetType = USEOBJECT_ACTOR;
  UseTargetActor = target;
  UseTargetEntity.reset();
  const VelmorActor& bound = Facing(*this);
  const int d = DirectionTo(bound.XPos, bound.ZPos, target->XPos, target->ZPos);
  return bound.StandardDirection != d ? NewTurnToAndUseActor(d, target)
                                      : NewAlreadyFacingUseActor(target);
}

int VelmorActor::UseEntity(const std::shared_ptr<VelmorEntity>& entity) {
  if (!entity) return 0;
  UseTargetType = USEOBJECT_ENTITY;
  UseTargetEntity = entity;
  UseTargetActor.reset();
  const VelmorActor& bound = Facing(*this);
  const int d = DirectionTo(bound.XPos, bound.ZPos, entity->XPos, entity->ZPos);
  return bound.StandardDirection != d ? NewTurnToAndUseEntity(d, entity)
                                      : NewAlreadyFacingUseEntity(entity);
}

int VelmorActor::NewTurnToAndUseActor(int direction, const std::shared_ptr<VelmorActor>& target) {
  if (!target) return 0;
  return TurnThenAct(*this, direction, GetCurrentState(), [&](const ActorPtr&, const Prospect& s) {
    Queue::QueueOpenActorInventory(target, s);
  });
}

int VelmorActor::NewTurnToAndUseEntity(int direction, const std::shared_ptr<VelmorEntity>& entity) {
  if (!entity) return 0;
  return TurnThenAct(*this, direction, GetCurrentState(),
                     [&](const ActorPtr&, const Prospect& s) { QueueUseAct(entity, s); });
}

int VelmorActor::NewAlreadyFacingUseActor(const std::shared_ptr<VelmorActor>& target) {
  if (!target) return 0;
  return ActNow(*this, GetCurrentState(), [&](const ActorPtr&, const Prospect& s) {
    Queue::QueueOpenActorInventory(target, s);
  });
}

int VelmorActor::AlreadyFacingUseActor(const std::shared_ptr<VelmorActor>& target) {
  return NewAlreadyFacingUseActor(target);
}

int VelmorActor::NewAlreadyFacingUseEntity(const std::shared_ptr<VelmorEntity>& entity) {
  if (!entity) return 0;
  return ActNow(*this, GetCurrentState(),
                [&](const ActorPtr&, const Prospect& s) { QueueUseAct(entity, s); });
}

int VelmorActor::WalkToAndUseEntity(const std::shared_ptr<VelmorEntity>& entity) {
  if (!entity) return 0;
  const std::shared_ptr<VelmorPathNode> node = entity->GetUseNode(0);
  if (!node) return 0;
  if (node == Facing(*this).PathNode) return UseEntity(entity);
  VelmorPathSystem* paths = PathSystem(*this);
  if (!paths) return 0;
  const std::shared_ptr<VelmorPath> path = paths->GetPathAt(node->MapX, node->MapZ);
  return entity->HasInventory == 1 ? NewWalkAlongPathThenOpenEntityInventory(path, entity)
                                   : NewWalkAlongPathThenUseEntity(path, entity);
}

int VelmorActor::PickUpInventoryEntity(const std::shared_ptr<VelmorEntity>& item) {
  if (!item) return 0;
  // An item off the grid has no tile to be picked up from.
  const std::shared_ptr<VelmorPathNode> node = item->GetUseNode(0);
  if (!node) return 0;
  if (node == PathNode) {
    ActorPtr bound = BoundActor();
    if (!bound) bound = SharedSelf();
    if (!bound) return 0;
    Queue::QueueOpenInventory(bound->GetCurrentState());
    Queue::Begin(bound, 0);
    return 0;
  }
  VelmorPathSystem* paths = PathSystem(*this);
  if (!paths) return 0;
  return NewWalkAlongPathThenOpenInventory(paths->GetPathAt(node->MapX, node->MapZ));
}

int VelmorActor::ClearUseTargets() {
  UseTargetActor.reset();
  UseTargetEntity.reset();
  UseTargetType = USEOBJECT_NONE;
  return 0;
}

int VelmorActor::NewWalkAlongPathThenOpenInventory(const std::shared_ptr<VelmorPath>& path) {
  return VelmorWalkPlanner::NewWalkAlongPathThenOpenInventory(SharedSelf(), path);
}

int VelmorActor::NewWalkAlongPathThenOpenEntityInventory(
    const std::shared_ptr<VelmorPath>& path, const std::shared_ptr<VelmorEntity>& entity) {
  return VelmorWalkPlanner::NewWalkAlongPathThenOpenEntityInventory(SharedSelf(), path, entity);
}

int VelmorActor::NewWalkAlongPathThenUseEntity(const std::shared_ptr<VelmorPath>& path,
                                               const std::shared_ptr<VelmorEntity>& entity) {
  return VelmorWalkPlanner::NewWalkAlongPathThenUseEntity(SharedSelf(), path, entity);
}

int VelmorActor::GetCurrentDirectionToActor(const VelmorActor& other) const {
  return DirectionTo(XPos, ZPos, other.XPos, other.ZPos);
}

int VelmorActor::GetDirectionToEntity(const VelmorProspectiveActorState& state,
                                      const VelmorEntity& entity) {
  return VelmorWalkPlanner::GetDirectionToEntity(state, entity);
}

// ---- Attack orders ----

int VelmorActor::AttackActor(const std::shared_ptr<VelmorActor>& target, int flag) {
  if (!target) return 0;
  const VelmorActor& bound = Facing(*this);
  const int d = DirectionTo(bound.XPos, bound.ZPos, target->XPos, target->ZPos);
  return bound.StandardDirection != d ? NewTurnToAndAttackActor(d, target, 0)
                                      : NewAlreadyFacingAttackActor(target, flag);
}

int VelmorActor::AttackEntity(const std::shared_ptr<VelmorEntity>& entity) {
  if (!entity) return 0;
  const VelmorActor& bound = Facing(*this);
  const int d = DirectionTo(bound.XPos, bound.ZPos, entity->XPos, entity->ZPos);
  return bound.StandardDirection != d ? NewTurnToAndAttackEntity(d, entity)
                                      : NewAlreadyFacingAttackEntity(entity);
}

int VelmorActor::NewTurnToAndAttackActor(int direction, const std::shared_ptr<VelmorActor>& target,
                                         int /*flag*/) {
  if (!target) return 0;
  // The camera looks at the target while the attacker turns.
  const Prospect state = Queue::QueueBindCameraToActor(target, GetCurrentState());
  return TurnThenAct(*this, direction, state, [&](const ActorPtr& actor, const Prospect& s) {
    QueueAttackOnActor(actor, target, s);
  });
}

int VelmorActor::NewTurnToAndAttackEntity(int direction,
                                          const std::shared_ptr<VelmorEntity>& entity) {
  if (!entity) return 0;
  const Prospect state = Queue::QueueBindCameraToPathNode(EntityNode(*entity), GetCurrentState());
  return TurnThenAct(*this, direction, state, [&](const ActorPtr& actor, const Prospect& s) {
    Queue::QueueAttackEntity(actor, entity, s);
  });
}

int VelmorActor::NewAlreadyFacingAttackActor(const std::shared_ptr<VelmorActor>& target,
                                             int /*flag*/) {
  if (!target) return 0;
  return ActNow(*this, GetCurrentState(), [&](const ActorPtr& actor, const Prospect& s) {
    QueueAttackOnActor(actor, target, s);
  });
}

int VelmorActor::NewAlreadyFacingAttackEntity(const std::shared_ptr<VelmorEntity>& entity) {
  if (!entity) return 0;
  const Prospect state = Queue::QueueBindCameraToPathNode(EntityNode(*entity), GetCurrentState());
  return ActNow(*this, state, [&](const ActorPtr& actor, const Prospect& s) {
    Queue::QueueAttackEntity(actor, entity, s);
  });
}

// ---- Ammunition and reload ----

int VelmorActor::GetCurrentAttackAmmoCost() const {
  if (!Weapon) return 0;
  if (Weapon->AutoFireModeEnabled == 0) return 1;
  return Weapon->AutoFireModeEnabled == 1 ? 5 : 0;
}

int VelmorActor::GetCurrentReloadAPCost() const {
  if (!Weapon) return -1;
  return Weapon->UsesAmmo != 0 ? Weapon->ReloadAPCost : -1;
}

int VelmorActor::HasEnoughAmmoToAttack() const {
  if (!Weapon) return AttackMode == ATTACKMODE_MELEE && MeleeCapable == 1 ? 1 : 0;
  if (Weapon->UsesAmmo == 0) return 1;
  return Weapon->CurrentAmmo >= GetCurrentAttackAmmoCost() ? 1 : 0;
}

int VelmorActor::ReloadCurrentWeapon() {
  if (!Weapon) return 0;
  if (Inventory) Inventory->UseAmmunition(Weapon);
  SubtractActionPoints(Weapon->GetReloadAPCost());
  BeginReloadAnimation();
  SetActionMode(ACTIONMODE_BUSY);
  SetBusyMode(BUSYMODE_RELOADING);
  ReloadTime = 0.0f;
  VelmorGame::SetBusy(1);
  return 0;
}

// ---- Distances and attack tiles ----

float VelmorActor::GetDistanceToPoint(float x, float z) const {
  const float dx = x - XPos, dz = z - ZPos;
  return std::sqrt(dx * dx + dz * dz);
}

float VelmorActor::GetDistanceToActor(const VelmorActor& other) const {
  return GetDistanceToPoint(other.XPos, other.ZPos);
}

float VelmorActor::GetDistanceToEntity(const VelmorEntity& entity) const {
  return GetDistanceToPoint(entity.XPos, entity.ZPos);
}

namespace {

bool ShownAsGhost(const VelmorActor& actor) {
  return actor.Visible == 0 && actor.UnseenVisible == 1;
}

cTV_3DVECTOR PlaceOf(const VelmorActor& actor, bool ghost) {
  if (ghost) {
    return {actor.UnseenMeshPositionX, actor.UnseenMeshPositionY, actor.UnseenMeshPositionZ};
  }
  return {actor.XPos, actor.YPos, actor.ZPos};
}

// The tile on the edge of a large soldier's footprint towards the other soldier.
std::shared_ptr<VelmorPathNode> EdgeNode(const VelmorActor& actor, const cTV_3DVECTOR& own,
                                         const cTV_3DVECTOR& other) {
  const float dx = other.x - own.x, dz = other.z - own.z;
  const float dist = std::sqrt(dx * dx + dz * dz);
  const auto r = static_cast<float>(actor.AdditionalPathRadius);
  // Both soldiers at one point: the footprint has no side facing the other.
  if (dist == 0.0f) return NodeAt(actor, own.x, own.y, own.z);
  if (std::fabs(dx) > std::fabs(dz)) {
    const float a = dx / dist * r - 0.1f;
    return NodeAt(actor, own.x + a, own.y, own.z + a * dz / dx);
  }
  const float b = dz / dist * r - 0.1f;
  return NodeAt(actor, own.x + b * dx / dz, own.y, own.z + b);
}

std::shared_ptr<VelmorPathNode> OwnNode(const VelmorActor& actor) {
  if (ShownAsGhost(actor)) {
    return NodeAt(actor, actor.UnseenMeshPositionX, actor.UnseenMeshPositionY,
                  actor.UnseenMeshPositionZ);
  }
  return actor.PathNode;
}

}  // namespace

std::shared_ptr<VelmorPathNode> VelmorActor::GetAttackingPathNode(const VelmorActor& target) const {
  if (AdditionalPathRadius < 1) return OwnNode(*this);
  return EdgeNode(*this, PlaceOf(*this, false), PlaceOf(target, ShownAsGhost(target)));
}

std::shared_ptr<VelmorPathNode> VelmorActor::GetDefendingPathNode(
    const VelmorActor& attacker) const {
  if (AdditionalPathRadius < 1) return OwnNode(*this);
  return EdgeNode(*this, PlaceOf(*this, ShownAsGhost(*this)), PlaceOf(attacker, false));
}

float VelmorActor::GetAttackingDistanceToActor(const VelmorActor& target) const {
  const std::shared_ptr<VelmorPathNode> from = GetAttackingPathNode(target);
  const std::shared_ptr<VelmorPathNode> to = target.GetDefendingPathNode(*this);
  // Off the grid there is no tile to measure from: the soldiers' own places stand in.
  if (!from || !to) return GetDistanceToActor(target);
  const float dx = to->X - from->X, dz = to->Z - from->Z;
  return std::sqrt(dx * dx + dz * dz);
}
