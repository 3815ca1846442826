#include "game/tactics/actions/VelmorActorActionEvent.h"
#include "game/world/objects/VelmorTriggerZone.h"

#include "game/actors/VelmorActor.h"
#include "game/shell/app/PlaySwitches.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"

int VelmorActorActionEvent::Start(const std::shared_ptr<VelmorActor>& actor) {
  if (actor) StartState = actor->GetCurrentState();
  return 0;
}

int VelmorActorActionEvent::Destroy() {
  StartState.reset();
  if (Link) {
    const auto link = *Link;
    Link.reset();
    // The list may hold the last reference to this event: keep it alive until the call returns.
    const std::shared_ptr<VelmorActorActionEvent> keep = *link;
    VelmorActorActionQueue::Unlink(link);
  }
  return 0;
}

int VelmorActorTriggersUpdateActionEvent::Update(const std::shared_ptr<VelmorActor>& actor,
                                                 float /*dt*/) {
  VelmorTriggerZone::ProcessActorZones(actor);
  return 1;
}

namespace {

// A soldier of the squad the player at this screen commands.
bool PlayersOwn(const VelmorActor& actor) {
  const auto& player = VelmorGame::CurrentPlayer;
  return player && player->Team == actor.Team && player->Control == VelmorPlayer::CONTROL_LOCAL &&
         velmor::playswitches::SquadIsComputerDriven() == 0;
}

}  // namespace

int VelmorActorLOSUpdateActionEvent::Start(const std::shared_ptr<VelmorActor>& actor) {
  const auto& update = VelmorActorActionQueue::Hooks().UpdateActorLineOfSight;
  if (!actor || !update) return 0;
  update(actor, nullptr, 1, 0);
  // The order stops here, often after no more than a turn: without a word the player would take
  // his click for lost. (The turn and move steps before this one have shown the enemy already.)
  if (SeenWhenPlanned >= 0 && static_cast<int>(actor->VisibleActors.size()) > SeenWhenPlanned &&
      PlayersOwn(*actor)) {
    VelmorFadingMessage::Display(actor->GetDisplayName() + " spots an enemy and stops.");
  }
  return 0;
}
