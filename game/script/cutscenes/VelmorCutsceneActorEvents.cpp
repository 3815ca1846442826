/*
 * Plays the actor, entity and weapon steps of a cutscene. Start acts at once or sets a timed step
 * going, and Update moves a timed step on by dt, returning 1 while there is more to do and 0 once
 * the end pose is reached. Finish and Skip put the actor into the end state without relying on the
 * frames between. The GetActorState methods are the planning side of the same steps: they change a
 * copy of a planned state and leave the live actor alone, so each has to agree with what its step
 * really does. Steps that name tiles look them up in the current level when they run.
 */
#include "game/script/cutscenes/VelmorCutsceneActorEvents.h"

#include <cmath>
#include <cstddef>

#include "game/actors/VelmorActor.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "platform/gfx/math/GfxMath.h"

namespace {

using State = VelmorProspectiveActorState;

float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

cTV_3DQUATERNION Slerp(const cTV_3DQUATERNION& a, const cTV_3DQUATERNION& b, float t) {
  return FromGfx(platform::gfx::Slerp(ToGfx(a), ToGfx(b), t));
}

// Directions 0 to 8 map to themselves and anything else to slot 0, so -1 and 9 both give 0. A
// table indexed with the result needs nine entries.
std::size_t Slot(int direction) {
  return direction >= 0 && direction <= 8 ? static_cast<std::size_t>(direction) : 0;
}

// The tile at (x, z) of the current level's grid; null outside it or without a level. Offsets come
// from scripts, so a tile plus an offset is summed wide.
std::shared_ptr<VelmorPathNode> Tile(long long x, long long z) {
  const auto& level = VelmorGame::CurrentLevel;
  if (!level || !level->PathSystem || x < 0 || z < 0 || x >= level->PathSystem->MapWidth ||
      z >= level->PathSystem->MapHeight) {
    return nullptr;
  }
  return level->PathSystem->GetNode(static_cast<int>(x), static_cast<int>(z));
}

std::shared_ptr<VelmorPathNode> Offset(const VelmorPathNode& node, int dx, int dz) {
  return Tile(static_cast<long long>(node.MapX) + dx, static_cast<long long>(node.MapZ) + dz);
}

cTV_3DVECTOR TilePosition(const VelmorPathNode& node) {
  return {node.X, node.Y[0], node.Z};
}

// The actor stands on the node: tile, last seen tile, position, a prone body's orientation.
void PlaceOn(VelmorActor& actor, const std::shared_ptr<VelmorPathNode>& node) {
  actor.SetPathNode(node);
  actor.UnseenPathNode = node;
  actor.SetPosition(TilePosition(*node));
  if (actor.Stance == State::STANCE_PRONE) actor.SetQuaternion(node->CrawlQuat[0]);
}

VelmorGameCamera* Camera() {
  return VelmorGame::GameCamera.get();
}

// The installed service decides how the actor dies. The fallback ignores instant, so without a
// service a played and a skipped death end alike.
int KillActor(const std::shared_ptr<VelmorActor>& actor, int instant) {
  if (!actor) return 0;
  if (VelmorCutscene::Hooks().KillActor) return VelmorCutscene::Hooks().KillActor(actor, instant);
  // Without the combat rules' death: the actor is dead where it stands.
  actor->HitPoints = 0;
  actor->Dead = 1;
  return 0;
}

}  // namespace

// Ducked is the default, so any stance not listed here also walks at the ducked pace.
float VelmorCutsceneMoveTime(const VelmorActor& actor, int stance) {
  switch (stance) {
    case State::STANCE_RUNNING:
      return actor.RunningMoveTime;
    case State::STANCE_STANDING:
      return actor.StandingMoveTime;
    case State::STANCE_PRONE:
      return actor.ProneMoveTime;
    default:
      return actor.DuckedMoveTime;
  }
}

// Matches by identity. A null actor never matches, not even a step whose own Actor is null.
int VelmorPlannedActorEvent::AffectsActor(const VelmorActor* actor) {
  return actor && actor == Actor.get() ? 1 : 0;
}

// ---- Placing and facing ----

int ActorPositionEvent::Start() {
  // The tile is looked up at playback, not when the script queues the step. Off the grid nothing
  // moves, and GetActorState then leaves the planned tile alone too.
  const auto node = Tile(XPos, ZPos);
  if (!Actor || !node) return 0;
  PlaceOn(*Actor, node);
  Actor->MatchUnseenMeshToActor();
  Actor->BeginIdleAnimation(1);
  return 0;
}

State ActorPositionEvent::GetActorState(const State& state) {
  State next = state.Clone();
  if (const auto node = Tile(XPos, ZPos)) {
    next.PathNode = node;
    next.Position = TilePosition(*node);
  }
  return next;
}

int ActorDirectionEvent::Start() {
  if (!Actor) return 0;
  Actor->SetStandardDirection(Direction);
  Actor->BeginIdleAnimation(1);
  return 0;
}

State ActorDirectionEvent::GetActorState(const State& state) {
  State next = state.Clone();
  next.StandardDirection = Direction;
  return next;
}

// ---- Presence ----

int ActorEnableEvent::Start() {
  if (!Actor) return 0;
  Actor->Enable();
  Actor->BeginIdleAnimation(1);
  return 0;
}

int ActorDisableEvent::Start() {
  if (Actor) Actor->Disable();
  return 0;
}

int ActorDieEvent::Start() {
  return KillActor(Actor, 0);
}

// A skipped death passes instant 1, so the actor is dead at once instead of starting an animation.
int ActorDieEvent::Skip() {
  return KillActor(Actor, 1);
}

int ActorDestroyEvent::Start() {
  if (!Actor) return 0;
  // The line-of-sight manager is told first, while the actor has not yet been destroyed.
  VelmorLineOfSightManager::ActorDies(Actor);
  Actor->Destroy();
  return 0;
}

int ActorIdleEvent::Start() {
  if (Actor) Actor->BeginIdling(0, 1, 0);
  return 0;
}

int ActorSetAttackModeEvent::Start() {
  if (Actor) Actor->SetAttackMode(NewAttackMode);
  return 0;
}

int ActorAttackActorEvent::Start() {
  if (Actor) Actor->BeginAttackAnimation(ClearLineOfSight);
  return 0;
}

// ---- Walking ----

int ActorWalkEvent::Start() {
  if (!Actor || !Actor->PathNode) return 0;
  // The walk begins from the tile the actor really stands on, not from the one that was planned.
  StartNode = Actor->PathNode;
  EndNode = Offset(*StartNode, XOffset, ZOffset);
  AccumulatedTime = 0.0f;
  if (!EndNode) EndNode = StartNode;  // off the grid: the actor stays on its tile
  const float dx = EndNode->X - StartNode->X;
  const float dz = EndNode->Z - StartNode->Z;
  const float distance = std::sqrt(dx * dx + dz * dz);
  Actor->SuspendOcclusion();
  if (Camera()) Camera()->SetBoundActorMode(Actor);
  const float moveTime = VelmorCutsceneMoveTime(*Actor, Actor->Stance);
  // A walk of no length or time plays the animation at its own speed.
  const float speed = distance > 0.0f && moveTime > 0.0f ? (Duration / distance) / moveTime : 1.0f;
  Actor->BeginWalkAnimation(speed);
  return 0;
}

int ActorWalkEvent::Update(float dt) {
  if (!Actor || !StartNode || !EndNode) return 0;
  AccumulatedTime += dt;
  // The fallback of 1 counts only for a walk without duration whose first dt is 0; it puts the
  // actor at the end tile's position.
  const float f = Duration > 0.0f ? AccumulatedTime / Duration : 1.0f;
  const cTV_3DVECTOR from = TilePosition(*StartNode);
  const cTV_3DVECTOR to = TilePosition(*EndNode);
  // The comparison is strict. At exactly Duration, f is 1 and the actor is drawn at the end for
  // one more update; the next one moves it to EndNode. Until then its PathNode is still the start
  // tile.
  if (AccumulatedTime > Duration) {
    PlaceOn(*Actor, EndNode);
    return 0;
  }
  Actor->SetPosition(Lerp(from.x, to.x, f), Lerp(from.y, to.y, f), Lerp(from.z, to.z, f));
  return 1;
}

int ActorWalkEvent::Skip() {
  if (!Actor) return 0;
  // A walk skipped before its Start has no EndNode yet, so the offset is taken from the actor's
  // present tile. After Start, EndNode is already set and is kept.
  if (!EndNode && Actor->PathNode) {
    EndNode = Offset(*Actor->PathNode, XOffset, ZOffset);
  }
  if (!EndNode) return 0;
  PlaceOn(*Actor, EndNode);
  Actor->BeginIdleAnimation(1);
  if (VelmorGameCamera* camera = Camera()) {
    camera->SetGameMode();
    camera->SetToPathNode(EndNode, 0, 0);
    camera->SetCutsceneMode(1);
  }
  return 0;
}

int ActorWalkEvent::Finish() {
  if (!Actor) return 0;
  // Undoes the SuspendOcclusion made in Start.
  Actor->UnsuspendOcclusion();
  Actor->BeginIdleAnimation(1);
  if (Camera()) Camera()->SetCutsceneMode(0);
  return 0;
}

State ActorWalkEvent::GetActorState(const State& state) {
  State next = state.Clone();
  if (!state.PathNode) return next;
  // The offset is added to the planned tile, so walks chain: from tile (5, 5), steps of (2, 0) and
  // (0, 3) plan (7, 8). Off the grid the plan stays put, as Start does.
  if (const auto node = Offset(*state.PathNode, XOffset, ZOffset)) {
    next.PathNode = node;
    next.Position = TilePosition(*node);
  }
  return next;
}

// ---- Stance changes ----

int ActorChangeStanceEvent::Start() {
  if (Actor) Actor->BeginStanceChangeAnimation(FromStance, ToStance);
  return 0;
}

int ActorChangeStanceEvent::Update(float dt) {
  if (!Actor) return 0;
  Time += dt;
  Tween = Duration > 0.0f ? Time / Duration : 1.0f;
  const auto& node = Actor->PathNode;
  const std::size_t d = Slot(Actor->StandardDirection);
  const float tile = node ? node->Y[0] : 0.0f;
  // The height of a body lying on this tile, which depends on the direction it faces; tile above
  // is the height for the other stances.
  const float crawl = node ? node->Y[0] + node->CrawlYOffset[d] : 0.0f;
  // The end pose is set exactly, since Tween seldom lands on 1 and a larger value would carry the
  // blend past its target. A change of no duration ends on its first update.
  if (Tween >= 1.0f) {
    Actor->SetQuaternion(ToQuat);
    if (node) Actor->SetPosition(node->X, ToStance == State::STANCE_PRONE ? crawl : tile, node->Z);
    Actor->Stance = ToStance;
    return 0;
  }
  if (node) {
    // Only lying down or getting up changes the height. Getting up with tile at 2, crawl at 2.5
    // and Tween at 0.25 gives 2.375.
    if (ToStance != State::STANCE_PRONE && Actor->OldStance == State::STANCE_PRONE) {
      Actor->SetPosition(node->X, Lerp(crawl, tile, Tween), node->Z);
    } else if (ToStance == State::STANCE_PRONE && FromStance != State::STANCE_PRONE) {
      Actor->SetPosition(node->X, Lerp(tile, crawl, Tween), node->Z);
    }
  }
  CurrentQuat = Slerp(FromQuat, ToQuat, Tween);
  Actor->SetQuaternion(CurrentQuat);
  return 1;
}

int ActorChangeStanceEvent::Skip() {
  return Finish();
}

int ActorChangeStanceEvent::Finish() {
  if (!Actor) return 0;
  // Set here as well as in Update, because a skipped change never reaches Update's last branch.
  Actor->Stance = ToStance;
  Actor->BeginIdleAnimation(1);
  return 0;
}

State ActorChangeStanceEvent::GetActorState(const State& state) {
  State next = state.Clone();
  next.Stance = ToStance;
  return next;
}

// ---- Turns ----

int ActorTurnEvent::Start() {
  if (Actor) Actor->BeginTurnAnimation();
  return 0;
}

int ActorTurnEvent::Update(float dt) {
  if (!Actor) return 0;
  Time += dt;
  Tween = Duration > 0.0f ? Time / Duration : 1.0f;
  if (Tween >= 1.0f) {
    Actor->SetQuaternion(ToQuat);
    if (DoPos == 1) Actor->SetPosition(ToPos);
    return 0;
  }
  CurrentQuat = Slerp(FromQuat, ToQuat, Tween);
  Actor->SetQuaternion(CurrentQuat);
  // Only the height is blended. The builder takes both positions from one planned position, so x
  // and z are the same at either end.
  if (DoPos == 1) Actor->SetPosition(FromPos.x, Lerp(FromPos.y, ToPos.y, Tween), FromPos.z);
  return 1;
}

int ActorTurnEvent::Skip() {
  return Finish();
}

int ActorTurnEvent::Finish() {
  if (!Actor) return 0;
  // The actor's direction changes only here, so it still reports the old one while it is turning.
  // Setting the whole end pose again makes a skipped turn land where a played one does.
  Actor->StandardDirection = ToDirection;
  if (DoPos == 1) Actor->SetPosition(ToPos);
  Actor->SetQuaternion(ToQuat);
  return 0;
}

State ActorTurnEvent::GetActorState(const State& state) {
  State next = state.Clone();
  next.StandardDirection = ToDirection;
  return next;
}

// ---- Entities ----

int EntityOpenEvent::Start() {
  if (Entity) Entity->Open();
  return 0;
}

int EntityCloseEvent::Start() {
  if (Entity) Entity->Close();
  return 0;
}

int EntityExplodeEvent::Start() {
  if (!Entity) return 0;
  // The camera cuts to the entity before it explodes, so that the blast starts in view.
  if (Camera()) Camera()->SetToEntity(Entity, 0, 0);
  Entity->Explode();
  return 0;
}

int EntityDestroyEvent::Start() {
  if (!Entity) return 0;
  if (Camera()) Camera()->SetToEntity(Entity, 0, 0);
  Entity->Destroy();
  return 0;
}

int EntityEnableEvent::Start() {
  if (Entity) Entity->Enable();
  return 0;
}

int EntityDisableEvent::Start() {
  if (Entity) Entity->Disable();
  return 0;
}

int EntityPositionEvent::Start() {
  if (!Entity || !PathNode) return 0;
  Entity->SetPosition(PathNode->X, PathNode->Y[0], PathNode->Z);
  Entity->ForcePositionUpdate();
  return 0;
}

// ---- Weapons ----

int VelmorWeaponFireEvent::Fire(const std::shared_ptr<VelmorActor>& targetActor,
                                const std::shared_ptr<VelmorEntity>& targetEntity) {
  // Without a weapon or an installed service the shot does nothing, and the cutscene goes on.
  if (Weapon && VelmorCutscene::Hooks().WeaponAttack) {
    VelmorCutscene::Hooks().WeaponAttack(Weapon, Actor, targetActor, targetEntity);
  }
  return 0;
}
