#include "game/tactics/actions/VelmorActorActionEvent.h"
#include "game/world/objects/VelmorTriggerZone.h"

#include "game/actors/VelmorActor.h"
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

int VelmorActorLOSUpdateActionEvent::Start(const std::shared_ptr<VelmorActor>& actor) {
  const auto& update = VelmorActorActionQueue::Hooks().UpdateActorLineOfSight;
  if (actor && update) update(actor, nullptr, 1, 0);
  return 0;
}
