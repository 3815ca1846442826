#pragma once
// The computer players' controller. Its turn (one script decision a step for the first soldier of
// its team whose turn has not ended, then the end of the turn) comes with the computer players;
// until then it does nothing and leaves the turn to be ended by the game.

#include "game/tactics/VelmorPlayerController.h"

class VelmorAIPlayerController : public VelmorPlayerController {
 public:
  int Enable(int /*flag*/) override { return 0; }
  int Disable(int /*flag*/) override { return 0; }
  int Update(float /*delta*/) override { return 0; }
  int Start() override { return 0; }
  int Finish() override { return 0; }
  int NoteStateChange(int /*to*/, int /*from*/) override { return 0; }
  int BindActor(const std::shared_ptr<VelmorActor>& actor) override {
    BoundActor = actor;
    return 0;
  }
  int UnbindActor() override {
    BoundActor.reset();
    return 0;
  }
  int NoteAction(int /*kind*/) override { return 0; }
  int NoteQueueProcessing() override { return 0; }
};
