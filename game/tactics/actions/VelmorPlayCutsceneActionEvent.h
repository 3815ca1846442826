#pragma once
// The action that plays a cutscene: when the queue reaches it, the cutscene timeline starts, and
// the action lasts until the timeline reports the cutscene's end. It plays on when no actor
// processes the queue, and skipping it runs the whole cutscene to its end at once.

#include "game/tactics/actions/VelmorActorActionEvent.h"

class VelmorPlayCutsceneActionEvent : public VelmorActorActionEvent {
 public:
  int Start(const std::shared_ptr<VelmorActor>& actor) override;
  int Update(const std::shared_ptr<VelmorActor>& actor, float dt) override;
  int Skip(const std::shared_ptr<VelmorActor>& actor) override;
  int PlaysWithoutActor() override { return 1; }
  std::string DebugMe() override { return "VelmorPlayCutsceneActionEvent"; }
};
