/*
 * Plays a walk along a run of tiles, a turn in steps and a stance change as events that gather
 * time in Update and return 1 once the body has reached its end pose. Elapsed time becomes a
 * fraction of the whole duration, and position, height and rotation are blended from it. During
 * play, moves and turns only raise NeedToCheckLOS; CheckForLOSEvents later clears it and runs the
 * queue's sight hook on a clone of StartState. Skip of a move or turn sets the end pose at once
 * and feeds the hook each tile or direction in order.
 */
#include "game/tactics/actions/VelmorMovementActionEvents.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/tv3d65/core/TVValueRecords.h"
#include "game/actors/VelmorActor.h"
#include "game/tactics/VelmorAITrigger.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "platform/gfx/math/GfxMath.h"

namespace {

using State = VelmorProspectiveActorState;

// No clamping of t: the callers that pass their overall progress have already left or branched off
// at 1.
float Lerp(float a, float b, float t) {
  return a + t * (b - a);
}

// The graphics engine's spherical interpolation, without needing the engine to be up.
cTV_3DQUATERNION Slerp(const cTV_3DQUATERNION& a, const cTV_3DQUATERNION& b, float t) {
  return FromGfx(platform::gfx::Slerp(ToGfx(a), ToGfx(b), t));
}

// Keeps an index within 0..8, where 0 is the tile centre and 1..8 are directions; -1 or 9 becomes
// 0. Stances go through it too, but their tables have five entries, so those callers add a test
// for < 5.
std::size_t Slot(int direction) {
  return direction >= 0 && direction <= 8 ? static_cast<std::size_t>(direction) : 0;
}

// Does nothing when the hook is not installed. The hook gets a pointer to the caller's local
// state, which lives only until that caller returns.
void UpdateSight(const std::shared_ptr<VelmorActor>& actor, const State& state) {
  const auto& update = VelmorActorActionQueue::Hooks().UpdateActorLineOfSight;
  if (update) update(actor, &state, 0, 1);
}

// The instant stance changes: between running and standing, and between ducked and
// unable-to-lie-prone.
bool InstantChange(int from, int to) {
  return (from == State::STANCE_RUNNING && to == State::STANCE_STANDING) ||
         (from == State::STANCE_STANDING && to == State::STANCE_RUNNING) ||
         (from == State::STANCE_UNABLETOLIEPRONE && to == State::STANCE_DUCKED) ||
         (from == State::STANCE_DUCKED && to == State::STANCE_UNABLETOLIEPRONE);
}

}  // namespace

// ---- Move ----

int VelmorActorMoveActionEvent::Start(const std::shared_ptr<VelmorActor>& actor) {
  if (!actor) return 0;
  // Paired with UnsuspendOcclusion in Finish.
  actor->SuspendOcclusion();
  VelmorActorActionEvent::Start(actor);
  actor->BeginWalkAnimation(1.0f);
  return 0;
}

int VelmorActorMoveActionEvent::Update(const std::shared_ptr<VelmorActor>& actor, float dt) {
  Time += dt;
  // Seconds per metre times metres: 0.5 over 4 m gives 2 s, so at Time 0.5 t is 0.25. Stances
  // outside the table use entry 0.
  const float whole = MoveTime[Slot(Stance) < 5 ? Slot(Stance) : 0] * Distance;
  // A zero-length move counts as complete at once, which also avoids dividing by zero.
  const float t = whole > 0.0f ? Time / whole : 1.0f;
  const std::size_t d = Slot(StandardDirection);
  const bool prone = Stance == STANCE_PRONE;
  // Snaps to the exact end values, so no interpolation error remains. LastFullNode and the
  // footsteps are left to Finish.
  if (t >= 1.0f) {
    actor->SetPathNode(EndNode);
    actor->SetPosition(MoveTo);
    if (prone && EndNode) actor->SetQuaternion(EndNode->CrawlQuat[d]);
    return 1;
  }
  const float x = Lerp(MoveFrom.x, MoveTo.x, t);
  const float z = Lerp(MoveFrom.z, MoveTo.z, t);
  CurrentPosition = {x, CurrentPosition.y, z};
  // Steps steps need Steps + 1 tiles, because the code below reads both tile i and tile i + 1.
  if (Steps < 1 || NodeList.size() < static_cast<std::size_t>(Steps) + 1) {
    // No tiles to take heights from: the body glides straight.
    CurrentPosition.y = Lerp(MoveFrom.y, MoveTo.y, t);
    actor->SetPosition(CurrentPosition);
    return 0;
  }

  // With 4 steps and t = 0.6, 0.6 / 0.25 = 2.4 gives i = 2. The cap at Steps - 1 keeps i + 1
  // inside NodeList if rounding near the end pushes the quotient up to Steps.
  const int i = std::min(static_cast<int>(t / (1.0f / static_cast<float>(Steps))), Steps - 1);
  const auto& a = NodeList[static_cast<std::size_t>(i)];
  const auto& b = NodeList[static_cast<std::size_t>(i) + 1];
  // Comparing tiles raises the flag on entering a tile and not on every frame spent in it.
  if (a != LastFullNode) NeedToCheckLOS = 1;
  LastFullNode = a;
  // Progress within the current step: for t = 0.6 and i = 2 of 4 steps, (0.6 - 0.5) / 0.25 = 0.4,
  // so the height is 80% of the way from centre to edge.
  const float s =
      (t - static_cast<float>(i) / static_cast<float>(Steps)) / (1.0f / static_cast<float>(Steps));

  // Over the first half of a step the body rises or falls from the tile centre to its edge in the
  // travel direction, over the second half from there to the next tile's centre.
  const float centreA = a->Y[0] + (prone ? a->CrawlYOffset[0] : 0.0f);
  const float edgeA = a->Y[d] + (prone ? a->CrawlYOffset[d] : 0.0f);
  const float centreB = b->Y[0] + (prone ? b->CrawlYOffset[0] : 0.0f);
  const float height =
      s <= 0.5f ? Lerp(centreA, edgeA, s * 2.0f) : Lerp(edgeA, centreB, (s - 0.5f) * 2.0f);
  CurrentPosition.y = height;
  actor->SetPosition(x, height, z);
  if (prone) {
    // Lying flat, the body tilts with the ground, so its rotation blends between the crawl poses
    // of the two tiles for this direction.
    CurrentQuat = Slerp(a->CrawlQuat[d], b->CrawlQuat[d], s);
    actor->SetQuaternion(CurrentQuat);
  }
  return 0;
}

int VelmorActorMoveActionEvent::Skip(const std::shared_ptr<VelmorActor>& actor) {
  CreatePathFootsteps();
  actor->SetPathNode(EndNode);
  actor->SetPosition(MoveTo);
  if (Stance == STANCE_PRONE && EndNode) {
    actor->SetQuaternion(EndNode->CrawlQuat[Slot(StandardDirection)]);
  }
  if (StartState) {
    // One clone serves the whole run with only its tile replaced, so StartState keeps its own
    // tile.
    State state = StartState->Clone();
    for (const auto& tile : NodeList) {
      state.PathNode = tile;
      UpdateSight(actor, state);
    }
  }
  return 0;
}

int VelmorActorMoveActionEvent::Finish(const std::shared_ptr<VelmorActor>& actor) {
  if (!actor) return 0;
  actor->UnsuspendOcclusion();
  // Update returns at the end without recording the last tile, so the flag and LastFullNode are
  // set here to let a following CheckForLOSEvents look from EndNode.
  NeedToCheckLOS = 1;
  CreatePathFootsteps();
  actor->SetPathNode(EndNode);
  LastFullNode = EndNode;
  return 0;
}

int VelmorActorMoveActionEvent::CheckForLOSEvents(const std::shared_ptr<VelmorActor>& actor) {
  if (NeedToCheckLOS != 1) return 0;
  // Cleared before the StartState test, so a request is used up even when there is no state to
  // look from.
  NeedToCheckLOS = 0;
  if (!StartState) return 0;
  State state = StartState->Clone();
  state.PathNode = LastFullNode;
  UpdateSight(actor, state);
  return 0;
}

int VelmorActorMoveActionEvent::CreatePathFootsteps() {
  // The starting values serve standing and any stance not listed below. Prone still creates
  // triggers, with radius 2 and volume 0.
  float radius = 8.0f;
  float volume = 0.3f;
  switch (Stance) {
    case STANCE_RUNNING:
      radius = 12.0f;
      volume = 0.5f;
      break;
    case STANCE_DUCKED:
    case STANCE_UNABLETOLIEPRONE:
      radius = 4.0f;
      volume = 0.1f;
      break;
    case STANCE_PRONE:
      radius = 2.0f;
      volume = 0.0f;
      break;
    default:
      break;
  }
  for (const auto& tile : NodeList) {
    if (!tile) continue;
    VelmorAITriggerManager::CreateSoundTrigger(tile->X, tile->Y[0], tile->Z, tile, radius, volume);
  }
  return 0;
}

std::string VelmorActorMoveActionEvent::DebugMe() {
  std::string text = "VelmorActorMoveActionEvent Steps:" + std::to_string(Steps);
  if (StartNode)
    text += " From:" + std::to_string(StartNode->MapX) + "," + std::to_string(StartNode->MapZ);
  if (EndNode) text += " To:" + std::to_string(EndNode->MapX) + "," + std::to_string(EndNode->MapZ);
  return text;
}

// ---- Turn ----

int VelmorActorTurnActionEvent::Start(const std::shared_ptr<VelmorActor>& actor) {
  if (!actor) return 0;
  VelmorActorActionEvent::Start(actor);
  // The directions passed on the way from the StartState direction to ToDirection; Skip and
  // CheckForLOSEvents both read this list.
  TurnDirections = VelmorActor::NewDetermineTurnSteps(StartState->StandardDirection, ToDirection);
  actor->BeginTurnAnimation();
  return 0;
}

int VelmorActorTurnActionEvent::Update(const std::shared_ptr<VelmorActor>& actor, float dt) {
  Time += dt;
  const std::size_t stance = Slot(actor->Stance) < 5 ? Slot(actor->Stance) : 0;
  // The duration grows with the number of steps: 0.25 s each and 3 steps give 0.75 s.
  const float whole = TurnTime[stance] * static_cast<float>(NumTurns);
  Tween = whole > 0.0f ? Time / whole : 1.0f;
  if (NumTurns > 1) {
    // Counts completed steps: with 4 turns and Tween 0.6, floor(2.4) = 2. Stage 1 raises no flag,
    // and a single-step turn relies on Finish for its sight update.
    const int stage = static_cast<int>(std::floor(Tween * static_cast<float>(NumTurns)));
    if (stage > CurrentStage && stage > 1) NeedToCheckLOS = 1;
    CurrentStage = stage;
  }
  if (Tween >= 1.0f) {
    actor->SetQuaternion(ToQuat);
    if (DoPos == 1) actor->SetPosition(ToPos);
    return 1;
  }
  CurrentQuat = Slerp(FromQuat, ToQuat, Tween);
  actor->SetQuaternion(CurrentQuat);
  // Only the height changes, as the body pivots in place; x and z stay at FromPos.
  if (DoPos == 1) actor->SetPosition(FromPos.x, Lerp(FromPos.y, ToPos.y, Tween), FromPos.z);
  return 0;
}

int VelmorActorTurnActionEvent::Skip(const std::shared_ptr<VelmorActor>& actor) {
  actor->SetQuaternion(ToQuat);
  if (DoPos == 1) actor->SetPosition(ToPos);
  actor->StandardDirection = ToDirection;
  if (StartState) {
    State state = StartState->Clone();
    for (int direction : TurnDirections) {
      state.StandardDirection = direction;
      UpdateSight(actor, state);
    }
  }
  return 0;
}

int VelmorActorTurnActionEvent::Finish(const std::shared_ptr<VelmorActor>& actor) {
  if (!actor) return 0;
  NeedToCheckLOS = 1;
  // One past the last stage, so that CheckForLOSEvents picks the final direction: with 3 turns, 4
  // - 2 = index 2, the third entry.
  CurrentStage = NumTurns + 1;
  actor->StandardDirection = ToDirection;
  actor->SetQuaternion(ToQuat);
  if (DoPos == 1) actor->SetPosition(ToPos);
  return 0;
}

int VelmorActorTurnActionEvent::CheckForLOSEvents(const std::shared_ptr<VelmorActor>& actor) {
  if (NeedToCheckLOS != 1) return 0;
  NeedToCheckLOS = 0;
  // The update made once `stage` steps are complete looks the way reached after stage - 1 steps.
  const int index = CurrentStage - 2;
  // Stages 0 and 1 give a negative index and are dropped here.
  if (!StartState || index < 0 || index >= static_cast<int>(TurnDirections.size())) return 0;
  State state = StartState->Clone();
  state.StandardDirection = TurnDirections[static_cast<std::size_t>(index)];
  UpdateSight(actor, state);
  return 0;
}

std::string VelmorActorTurnActionEvent::DebugMe() {
  return "VelmorActorTurnActionEvent To:" + std::to_string(ToDirection) +
         " Turns:" + std::to_string(NumTurns);
}

// ---- Change stance ----

int VelmorActorChangeStanceActionEvent::Start(const std::shared_ptr<VelmorActor>& actor) {
  if (!actor) return 0;
  VelmorActorActionEvent::Start(actor);
  actor->BeginStanceChangeAnimation(FromStance, ToStance);
  return 0;
}

int VelmorActorChangeStanceActionEvent::Update(const std::shared_ptr<VelmorActor>& actor,
                                               float dt) {
  Time += dt;
  const bool instant = InstantChange(FromStance, ToStance);
  // The change lasts as long as the transition animation.
  const float length = actor->GetStanceChangeAnimationDuration(FromStance, ToStance);
  Tween = length > 0.0f ? Time / length : 1.0f;
  const VelmorPathNode* tile = actor->PathNode.get();
  const std::size_t d = Slot(actor->StandardDirection);
  // Instant changes skip the blend whatever the animation's length. Otherwise the height moves
  // only when going into or out of prone: from ground 2.0 with a crawl offset of 0.4, lying down
  // is at 2.2 halfway. Without a tile only the rotation is blended.
  if (!instant && Tween < 1.0f) {
    if (tile) {
      const float ground = tile->Y[0];
      const float lying = tile->Y[0] + tile->CrawlYOffset[d];
      if (ToStance == STANCE_PRONE && FromStance != STANCE_PRONE) {
        actor->SetPosition(tile->X, Lerp(ground, lying, Tween), tile->Z);
      } else if (FromStance == STANCE_PRONE && ToStance != STANCE_PRONE) {
        actor->SetPosition(tile->X, Lerp(lying, ground, Tween), tile->Z);
      }
    }
    CurrentQuat = Slerp(FromQuat, ToQuat, Tween);
    actor->SetQuaternion(CurrentQuat);
    return 0;
  }
  actor->SetQuaternion(ToQuat);
  if (tile) {
    const float height = tile->Y[0] + (ToStance == STANCE_PRONE ? tile->CrawlYOffset[d] : 0.0f);
    actor->SetPosition(tile->X, height, tile->Z);
  }
  // Written only on completion, so until then this event leaves the actor's old stance in place.
  actor->Stance = ToStance;
  return 1;
}

int VelmorActorChangeStanceActionEvent::Skip(const std::shared_ptr<VelmorActor>& actor) {
  actor->Stance = ToStance;
  return 0;
}

std::string VelmorActorChangeStanceActionEvent::DebugMe() {
  return "VelmorActorChangeStanceActionEvent From:" + std::to_string(FromStance) +
         " To:" + std::to_string(ToStance);
}
