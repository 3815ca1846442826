#include "game/tactics/actions/VelmorPlayCutsceneActionEvent.h"

#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/shell/app/PlaySwitches.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"

int VelmorPlayCutsceneActionEvent::Start(const std::shared_ptr<VelmorActor>& actor) {
  VelmorCutscene::ReallyStart();
  return VelmorActorActionEvent::Start(actor);
}

int VelmorPlayCutsceneActionEvent::Update(const std::shared_ptr<VelmorActor>& /*actor*/, float dt) {
  // A mission that plays itself has no one to watch a cutscene or click its dialogue away: each
  // cutscene goes straight to its end, as a player's skip takes it there.
  if (velmor::playswitches::SquadIsComputerDriven() == 1) VelmorCutscene::SkipToEnd();
  return VelmorCutscene::UpdateAll(dt) != 0 ? 1 : 0;
}

int VelmorPlayCutsceneActionEvent::Skip(const std::shared_ptr<VelmorActor>& /*actor*/) {
  VelmorCutscene::ReallyStart();
  VelmorCutscene::SkipToEnd();
  return 0;
}

VelmorProspectiveActorState VelmorActorActionQueue::QueuePlayCutscene(
    const ActorPtr& /*actor*/, const VelmorProspectiveActorState& state) {
  QueueAction(std::make_shared<VelmorPlayCutsceneActionEvent>());
  return state.Clone();
}
