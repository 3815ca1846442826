#pragma once
// What drives a player's soldiers during its turn: the local human's mouse or the computer's
// scripts. The game calls the current player's controller once a step while it is neither busy
// nor waiting for the turn to end, and passes the turn through Start, Enable, UnbindActor, Finish
// and Disable.

#include <memory>
#include <vector>

class VelmorActor;

class VelmorPlayerController {
 public:
  VelmorPlayerController() = default;
  virtual ~VelmorPlayerController() = default;
  VelmorPlayerController(const VelmorPlayerController&) = delete;
  VelmorPlayerController& operator=(const VelmorPlayerController&) = delete;

  // The soldier the controller commands: the selected soldier of a human, the soldier being
  // scripted for the computer; null at first.
  std::shared_ptr<VelmorActor> BoundActor;
  std::vector<int> StateChanges;
  // 1 while the hidden-movement interface is up for this controller's turn.
  int HMInterfaceShowing = 0;

  virtual int Enable(int flag) = 0;
  virtual int Disable(int flag) = 0;
  virtual int Update(float delta) = 0;
  virtual int Start() = 0;
  virtual int Finish() = 0;
  virtual int NoteStateChange(int to, int from) = 0;
  virtual int BindActor(const std::shared_ptr<VelmorActor>& actor) = 0;
  virtual int UnbindActor() = 0;
  virtual int NoteAction(int kind) = 0;
  virtual int NoteQueueProcessing() = 0;

  static std::shared_ptr<VelmorPlayerController> CreateLocal();
  static std::shared_ptr<VelmorPlayerController> CreateAI();
  // Network and e-mail players were planned but never built: a serious-error line and null.
  static std::shared_ptr<VelmorPlayerController> CreateNetwork();
  static std::shared_ptr<VelmorPlayerController> CreateEmail();
};
