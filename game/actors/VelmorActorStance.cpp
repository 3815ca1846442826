// The stance changed at once (without the queue), the inventory order, and a walk or a turn
// stopped before its end with the points of the tiles not walked given back.

#include <cmath>
#include <memory>

#include "game/actors/ActorAnimationPlayback.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorProneStance.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/grid/VelmorPath.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/ScreenNotices.h"

namespace {

void ClearTurn(VelmorActor& actor) {
  actor.TurnTween = 0.0f;
  actor.TurnFromDirection = 0;
  actor.TurnToDirection = 0;
  actor.TurnFromQuat.reset();
  actor.TurnToQuat1.reset();
}

void ClearWalk(VelmorActor& actor) {
  actor.WalkFromNode = 0;
  actor.WalkToNode = 0;
  actor.WalkingPath.reset();
  actor.RefundingPath.reset();
}

}  // namespace

int VelmorActor::OpenInventory() {
  if (CanAffordActionPoints(VelmorGame::InventoryAPCost) != 1) return 0;
  const std::shared_ptr<VelmorActor> self = SharedSelf();
  if (!self) return 0;
  VelmorActorActionQueue::QueueOpenInventory(GetCurrentState());
  VelmorActorActionQueue::Begin(self, 0);
  return 0;
}

int VelmorActor::SetStance(int stance, int proneRefusal, int openInventory) {
  if (stance == Stance) return 0;
  if (stance == STANCE_PRONE && PathNode &&
      VelmorProneStance::CheckIfProneStanceChangePossible(PathNode->MapX, PathNode->MapZ,
                                                          StandardDirection) != 1) {
    stance = STANCE_UNABLETOLIEPRONE;
  }
  if (proneRefusal != 0 && Stance == STANCE_UNABLETOLIEPRONE && stance == STANCE_PRONE) return 0;
  const int cat = StanceChangeCategory(Stance, stance);
  const std::shared_ptr<VelmorActor> self = SharedSelf();
  if (cat < 0) {
    OldStance = Stance;
    Stance = stance;
    if (self) velmor::ScreenNotices::Get().StanceChanged(self);
    return 0;
  }
  CurrentAnimationCategory = cat;
  LastFrameAnimationTime = 0.0f;
  actor_animation::PlayOnce(*this, cat, AnimCategorySpeed[static_cast<std::size_t>(cat)]);
  VisiblyIdling = 0;
  CurrentlyFalling = 0;
  SetActionMode(ACTIONMODE_BUSY);
  OldBusyMode = BusyMode;
  BusyMode = openInventory != 0 ? BUSYMODE_CHANGESTANCEANDOPENINVENTORY : BUSYMODE_CHANGESTANCE;
  StanceChangeTween = 0.0f;
  StanceChangeAnimEnded = 0;
  OldStance = Stance;
  Stance = stance;
  // An actor the game does not hold (off the grid) has no HUD to show.
  if (self) velmor::ScreenNotices::Get().StanceChanged(self);
  VelmorGame::SetBusy(1);
  return 0;
}

int VelmorActor::UpdateStanceChange(float dt) {
  // The progress of a one-shot animation grows with its seconds; without a model it is over.
  StanceChangeTween += GetAnimationProgress(dt);
  if (StanceChangeTween < 1.0f) return 0;
  StanceChangeAnimEnded = 1;
  const int openInventory = BusyMode == BUSYMODE_CHANGESTANCEANDOPENINVENTORY ? 1 : 0;
  BeginIdleAnimation(1);
  BeginIdling(0, 1, 0);
  RestoreOldActionMode();
  VelmorGame::CancelBusy();
  if (openInventory == 1) OpenInventory();
  return 1;
}

int VelmorActor::RefundUnusedWalkActionPoints() {
  if (!RefundingPath || RefundingPath->ListSize() == 0 || !PathNode) return 0;
  const std::shared_ptr<VelmorPathNode> paid = RefundingPath->List().back();
  if (!paid) return 0;
  // Both costs come from the search the walk was planned on, rounded up as they were paid.
  const int unused =
      VelmorPathSystem::GetMoveCost(*paid) - VelmorPathSystem::GetMoveCost(*PathNode);
  if (unused > 0) SetActionPoints(ActionPoints + unused);
  return 0;
}

int VelmorActor::StopWalkingEarly() {
  const std::shared_ptr<VelmorActor> self = SharedSelf();
  // The walk in play is cut first, so that the tile reached is the one the actor stands on.
  const int cut = self ? VelmorActorActionQueue::CutShort(self) : 0;
  RefundUnusedWalkActionPoints();
  ClearWalk(*this);
  ClearTurn(*this);
  BeginIdleAnimation(1);
  if (cut == 1) VelmorActorActionQueue::Finish(self);
  return 0;
}

int VelmorActor::StopTurningEarly() {
  const std::shared_ptr<VelmorActor> self = SharedSelf();
  const int cut = self ? VelmorActorActionQueue::CutShort(self) : 0;
  if (WalkingPath) {
    RefundUnusedWalkActionPoints();
    ClearWalk(*this);
  }
  WalkTween = 0.0f;
  ClearTurn(*this);
  BeginIdleAnimation(1);
  // A turn played by the queue ends with the queue, which releases the game itself.
  if (cut == 1) return VelmorActorActionQueue::Finish(self);
  VelmorGame::CancelBusy();
  RestoreOldActionMode();
  return 0;
}
