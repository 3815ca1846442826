#pragma once
// The computer players' controller. It plays a computer turn one soldier at a time: each step in
// which the game is idle it takes the first soldier of its team (in the level's object order) whose
// turn has not ended, binds it and runs one decision of that soldier's behaviour scripts in the
// game's AI machine: the global state functions, then those of the soldier's own state. The
// scripts order through the AI functions, which queue actions and make the game busy; when the
// queue has played and the game is idle again the controller decides once more, until the scripts
// end the soldier's turn. With no soldier left it ends the turn.
//
// Scripts are content: one that never ends its soldier's turn would hold the game forever, so a
// soldier gets at most MaxDecisionsPerSoldier decisions a turn; past that its turn is ended for it
// with a serious-error line. Each decision is a count of script calls, so the bound is the same on
// every machine and every run from the same seed.

#include <list>
#include <memory>
#include <string>

#include "game/tactics/VelmorPlayerController.h"

class VelmorAIStateChange {
 public:
  VelmorAIStateChange(int from, int to) : StateFrom(from), StateTo(to) {}
  int StateFrom = 0;
  int StateTo = 0;
};

class VelmorAIPlayerController : public VelmorPlayerController {
 public:
  // State changes noted since the last action, oldest first.
  std::list<std::shared_ptr<VelmorAIStateChange>> StateChangeList;
  // Actions noted since the action queue last began.
  int ActionsSinceQueueProcessed = 0;

  // Decisions a soldier may take in one turn before its turn is ended for it.
  inline static int MaxDecisionsPerSoldier = 40;
  // Decisions taken so far this turn by DecidingActor.
  int DecisionsThisTurn = 0;
  std::weak_ptr<VelmorActor> DecidingActor;
  // 1 once a mission that plays itself has logged its result (the log's last line of the game).
  int SelfPlayResultLogged = 0;

  int Enable(int flag) override;
  int Disable(int flag) override;
  int Update(float delta) override;
  int Start() override;
  int Finish() override { return 0; }
  int NoteStateChange(int to, int from) override;
  int BindActor(const std::shared_ptr<VelmorActor>& actor) override;
  int UnbindActor() override;
  int NoteAction(int kind) override;
  int NoteQueueProcessing() override;

  int CheckStateChanges();
  std::shared_ptr<VelmorActor> GetBoundActor() const { return BoundActor; }
  int CallInTransition(VelmorActor& actor);

  // The script name of each AI state (0 to 16); empty text outside them.
  static std::string StateName(int state);
  // 1 for the states that have their own ChangeState, TransitionOut and Update functions.
  static int StateHasOwnStep(int state);

 private:
  // Runs prefix_group_step in the AI machine with the result count the step takes; the state a
  // ChangeState function answers (0 when it fails or there is no machine).
  int RunStateFunction(const VelmorActor& actor, const std::string& group, const char* step);
  // Counts one more decision for the soldier; 0 once it is past its budget (its turn then ends).
  int WithinDecisionBudget(const std::shared_ptr<VelmorActor>& actor);
  // Writes "AI turn: <name> <begins|ends> on <x>,<z> with <n> points" to the debug log, so that a
  // game's log shows where each soldier's decisions took it in a turn.
  static void LogSoldierTurn(const std::shared_ptr<VelmorActor>& actor, const char* what);
  // In a mission that plays itself, writes "Self-play: the mission ended on turn N: " and the
  // result screen's title to the debug log, once, when the game has paused on that screen; a game
  // without a window then ends.
  int LogSelfPlayResult();
};
