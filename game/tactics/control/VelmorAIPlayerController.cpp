/*
 * Each idle game step plays one decision: Update finds a soldier, charges the decision to its
 * budget, binds it, refreshes its reachable tiles and calls its Lua state functions by a composed
 * name. The number a ChangeState function returns becomes the soldier's State, which then picks
 * the functions called next. Binding has to come before the scripts, because the AI queries answer
 * for the bound soldier. The notes about state changes and queued actions feed warnings in the
 * debug log and do not hold a script back.
 */
#include "game/tactics/control/VelmorAIPlayerController.h"

#include <array>

#include "engine/sound/VelmorSoundEngine.h"
#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/PlaySwitches.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "platform/os/CommandLine.h"

namespace {

// Indexed by the state number, so the order is part of the script interface: moving an entry would
// make a state call another state's Lua functions. State 1 gives "Attack" and 16, the last, gives
// "ReachPoint".
constexpr std::array<const char*, 17> kStateNames = {
    "Static", "Attack",          "Defend", "Protect",       "Flank",     "FindSniperPoint",
    "Snipe",  "FindAmbushPoint", "Ambush", "FindHidePoint", "Hide",      "Flee",
    "Hunt",   "Sneak",           "Lure",   "Scout",         "ReachPoint"};

// Result counts of the state steps.
constexpr int kOneResult = 1;
constexpr int kNoResult = 0;
// The same value as Lua's LUA_MULTRET, which keeps however many results the function returns.
constexpr int kAllResults = -1;

// Empty when there is no current mission, so the log lines built from it need no check of their
// own.
std::string LevelFileOfMission() {
  return VelmorGame::CurrentMission ? VelmorGame::CurrentMission->LevelFile : std::string();
}

void ShowHiddenMovement() {
  VelmorInterfaceManager::ShowAndEnable(VelmorInterfaceManager::HiddenMovement, 1);
}

void HideHiddenMovement() {
  VelmorInterfaceManager::HideAndDisable(VelmorInterfaceManager::HiddenMovement, 1);
}

// Kind 0 clears the state-change notes without counting an action.
void NoteNoActionOnCurrentController() {
  if (VelmorGame::CurrentPlayer && VelmorGame::CurrentPlayer->Controller) {
    VelmorGame::CurrentPlayer->Controller->NoteAction(0);
  }
}

}  // namespace

// The range check keeps a number answered by a script from indexing past the table: -1 or 17 gives
// empty text.
std::string VelmorAIPlayerController::StateName(int state) {
  if (state < 0 || state >= static_cast<int>(kStateNames.size())) return {};
  return kStateNames[static_cast<std::size_t>(state)];
}

// States outside this list, such as Flank or Snipe, are driven by the global functions alone,
// because Update returns before asking their own ChangeState. Their TransitionIn still runs on
// entry, since CallInTransition does not consult this list.
int VelmorAIPlayerController::StateHasOwnStep(int state) {
  switch (state) {
    case VelmorActor::STATE_STATIC:
    case VelmorActor::STATE_ATTACK:
    case VelmorActor::STATE_DEFEND:
    case VelmorActor::STATE_AMBUSH:
    case VelmorActor::STATE_HUNT:
    case VelmorActor::STATE_SCOUT:
    case VelmorActor::STATE_REACHPoint:
      return 1;
    default:
      return 0;
  }
}

int VelmorAIPlayerController::Enable(int /*flag*/) {
  ShowHiddenMovement();
  VelmorMousePickController::TemporarilyDisableAll();
  VelmorInterfaceManager::HideAndDisableMainGameHUDInterface(1);
  return 0;
}

// Undoes Enable and also takes the camera off the last bound soldier.
int VelmorAIPlayerController::Disable(int /*flag*/) {
  HideHiddenMovement();
  if (VelmorGame::GameCamera) VelmorGame::GameCamera->SetGameMode();
  VelmorMousePickController::RestoreAllTempDisabled();
  if (const auto& hud = VelmorInterfaceManager::Get(VelmorInterfaceManager::MainGameHUD)) {
    hud->Enable(1);
    hud->Show(0);
  }
  return 0;
}

// Forgetting the decider makes the first soldier of the turn count from zero, even if it was also
// the last one to decide.
int VelmorAIPlayerController::Start() {
  DecisionsThisTurn = 0;
  DecidingActor.reset();
  return 0;
}

// The parameters run (to, from) while the record's constructor takes (from, to). A change from 0
// to 3 arrives as (3, 0) and is stored with StateFrom 0 and StateTo 3.
int VelmorAIPlayerController::NoteStateChange(int to, int from) {
  StateChangeList.push_back(std::make_shared<VelmorAIStateChange>(from, to));
  return 0;
}

// A call of any kind empties the state-change list, but only kind 1 counts as a queued action.
// NoteQueueProcessing sets the count back to 0, so a second kind 1 before the queue begins logs
// the error; the action itself is not refused here.
int VelmorAIPlayerController::NoteAction(int kind) {
  StateChangeList.clear();
  if (kind != 1) return 0;
  ++ActionsSinceQueueProcessed;
  if (ActionsSinceQueueProcessed > 1) {
    TDebugger::DebugLog(
        "Multiple Actions Queued in the AI Scripts! Only one action should be queued at a time. "
        "The queue must be permitted to start and empty before queueing another:" +
            LevelFileOfMission(),
        1);
  }
  return 0;
}

int VelmorAIPlayerController::NoteQueueProcessing() {
  ActionsSinceQueueProcessed = 0;
  return 0;
}

// One change between two actions is normal; two or more are listed. The list is left as it is, so
// the warning returns with each decision until NoteAction empties it.
int VelmorAIPlayerController::CheckStateChanges() {
  if (StateChangeList.size() <= 1) return 0;
  TDebugger::DebugLog("*Warning* - Multiple AI State changes without any action. Level:" +
                          LevelFileOfMission() + "Listing:",
                      1);
  for (const auto& change : StateChangeList) {
    TDebugger::DebugLog("StateChange - From:" + std::to_string(change->StateFrom) +
                            " To:" + std::to_string(change->StateTo),
                        1);
  }
  return 0;
}

int VelmorAIPlayerController::UnbindActor() {
  if (BoundActor) BoundActor->DisableSelectionOutline(0);
  BoundActor.reset();
  if (VelmorGame::GameCamera) VelmorGame::GameCamera->SetGameMode();
  return 0;
}

// Update calls this before every decision, so the soldier may already be bound. Its outline, line
// of sight, camera and sound listener are then renewed, while the notes and the hidden-movement
// screen stay as they are.
int VelmorAIPlayerController::BindActor(const std::shared_ptr<VelmorActor>& actor) {
  TDebugger::DebugLog("BindActor:" + (actor ? actor->getName() : std::string("(none)")));
  if (!actor) {
    if (BoundActor) {
      BoundActor->DisableSelectionOutline(0);
      NoteNoActionOnCurrentController();
      HideHiddenMovement();
      HMInterfaceShowing = 0;
      TDebugger::DebugLog("HMInterfaceShowing Becomes False");
    }
    BoundActor.reset();
    return 0;
  }
  // A stunned soldier is refused and the earlier binding stays in place.
  if (actor->Stunned != 0) {
    VelmorFadingMessage::Display(actor->GetDisplayName() + " is stunned.");
    return 0;
  }
  if (actor != BoundActor) {
    // The old soldier's outline has to go off before BoundActor is overwritten below, while the
    // controller still knows which soldier it was.
    if (BoundActor) BoundActor->DisableSelectionOutline(0);
    NoteNoActionOnCurrentController();
    // The hidden-movement screen stands in for a soldier whose Visible is not 1, and
    // HMInterfaceShowing is kept in step with it.
    if (actor->Visible == 1) {
      HideHiddenMovement();
      TDebugger::DebugLog("HMInterfaceShowing Becomes False");
      HMInterfaceShowing = 0;
    } else {
      ShowHiddenMovement();
      TDebugger::DebugLog("HMInterfaceShowing Becomes True");
      HMInterfaceShowing = 1;
    }
  }
  BoundActor = actor;
  actor->EnableSelectionOutline();
  VelmorLineOfSightManager::UpdateActorLineOfSight(actor, nullptr, 1, 0);
  if (VelmorGame::GameCamera) VelmorGame::GameCamera->SetBoundActorMode(actor);
  if (VelmorGame::SoundEngine) VelmorGame::SoundEngine->SetListenerToActor(actor);
  return 0;
}

// Joins prefix, group and step into the Lua name: prefix "Guard", group "Attack" and step "Update"
// call Guard_Attack_Update. Without a machine the answer is 0, which is the Static state, so a
// ChangeState call then reads as a move to Static.
int VelmorAIPlayerController::RunStateFunction(const VelmorActor& actor, const std::string& group,
                                               const char* step) {
  VelmorVirtualMachine* machine = VelmorGame::Game ? VelmorGame::Game->AIScript.get() : nullptr;
  const std::string name = actor.GeneralAIScriptPrefix + "_" + group + "_" + step;
  if (!machine) {
    TDebugger::DebugLog("AI script call without an AI machine: " + name, 1);
    return 0;
  }
  const std::string stepName = step;
  const int results = stepName == "ChangeState"    ? kOneResult
                      : stepName == "TransitionIn" ? kAllResults
                                                   : kNoResult;
  machine->RunLuaFunction(name, 0, results);
  if (results != kOneResult) {
    // The results nobody reads are dropped with the next call; a TransitionIn may leave any.
    if (machine->ReturnFromLua) machine->ReturnFromLua->FinishReturning();
    return 0;
  }
  // The state is taken out before FinishReturning ends the return; 0 stands in when there is no
  // return object.
  const int state = machine->ReturnFromLua ? machine->ReturnFromLua->ReturnInteger() : 0;
  if (machine->ReturnFromLua) machine->ReturnFromLua->FinishReturning();
  return state;
}

// The name comes from actor.State, so callers must store the new state first; otherwise the old
// state's TransitionIn would run.
int VelmorAIPlayerController::CallInTransition(VelmorActor& actor) {
  RunStateFunction(actor, StateName(actor.State), "TransitionIn");
  return 0;
}

void VelmorAIPlayerController::LogSoldierTurn(const std::shared_ptr<VelmorActor>& actor,
                                              const char* what) {
  if (!actor) return;
  const auto& tile = actor->PathNode;
  TDebugger::DebugLog(
      "AI turn: " + actor->getName() + " " + what + " on " +
      (tile ? std::to_string(tile->MapX) + "," + std::to_string(tile->MapZ) : std::string("nil")) +
      " with " + std::to_string(actor->ActionPoints) + " points");
}

// The actor must not be null. A change of soldier restarts the count, and an expired DecidingActor
// locks to null, which also counts as a change. With the limit at 40, decisions 1 to 40 return 1
// and the 41st ends the soldier's turn.
int VelmorAIPlayerController::WithinDecisionBudget(const std::shared_ptr<VelmorActor>& actor) {
  if (DecidingActor.lock() != actor) {
    LogSoldierTurn(DecidingActor.lock(), "ends");
    DecidingActor = actor;
    DecisionsThisTurn = 0;
    LogSoldierTurn(actor, "begins");
  }
  if (++DecisionsThisTurn <= MaxDecisionsPerSoldier) return 1;
  TDebugger::DebugLog("AI soldier " + actor->getName() + " (" + actor->GeneralAIScriptPrefix +
                          ") did not end its turn within " +
                          std::to_string(MaxDecisionsPerSoldier) +
                          " decisions; its turn is ended for it. Level:" + LevelFileOfMission(),
                      1);
  actor->EndTurn();
  LogSoldierTurn(actor, "ends");
  // Cleared so that the next soldier's first decision does not log a second "ends" for this one.
  DecidingActor.reset();
  return 0;
}

// Update calls this on each paused step of self-play, so the flag keeps the result to one line. If
// both result screens were showing, "Mission Complete" would be logged.
int VelmorAIPlayerController::LogSelfPlayResult() {
  if (SelfPlayResultLogged == 1) return 0;
  const auto shown = [](VelmorInterfaceManager::Screen s) {
    const auto& screen = VelmorInterfaceManager::Get(s);
    return screen && screen->Hidden == 0;
  };
  const bool complete = shown(VelmorInterfaceManager::MissionComplete);
  const bool failed = shown(VelmorInterfaceManager::MissionFailed);
  // Paused for anything but the mission's result, the game has not ended.
  if (!complete && !failed) return 0;
  SelfPlayResultLogged = 1;
  TDebugger::DebugLog("Self-play: the mission ended on turn " +
                      std::to_string(VelmorGame::TurnNumber) + ": " +
                      (complete ? "Mission Complete" : "Mission Failed"));
  TDebugger::Flush();
  // Played without a window, the game has no one to read its result screen: it ends by itself
  // (exit code 0), as a player's quit ends it. In a window it stays on the result for the watcher.
  if (platform::os::CommandLine::Has("headless")) VelmorGame::Terminate();
  return 0;
}

int VelmorAIPlayerController::Update(float /*delta*/) {
  // A mission that plays itself is over once the game pauses on its result: the squad's computer
  // player, current again, would otherwise end turn after turn against the result screen.
  if (VelmorGame::IsPaused() == 1 && velmor::playswitches::SquadIsComputerDriven() == 1) {
    LogSelfPlayResult();
    return 0;
  }
  // An action mode still set on the game ends the turn at once, before a soldier is chosen or a
  // decision is counted.
  if (VelmorGame::ActionMode != VelmorGame::ACTIONMODE_NONE) {
    VelmorGame::EndTurn();
    return 0;
  }
  // A queue that still plays (a cutscene begun without making the game busy) is waited for: an
  // order planned now would start from where the soldier no longer stands, and its walk would be
  // dropped with the cutscene's end, leaving the game busy for good.
  if (VelmorActorActionQueue::IsProcessing() == 1) return 0;
  // The search starts afresh each step, so the same soldier is found again until its TurnHasEnded
  // is set. Disabled and stunned soldiers are passed over; otherwise one that cannot act would
  // hold up the turn.
  std::shared_ptr<VelmorActor> soldier;
  const auto& player = VelmorGame::CurrentPlayer;
  if (VelmorGame::CurrentLevel && player) {
    for (const auto& [name, object] : VelmorGame::CurrentLevel->ObjectList) {
      auto actor = std::dynamic_pointer_cast<VelmorActor>(object);
      if (actor && actor->Enabled == 1 && actor->IsStunned() == 0 && actor->Team == player->Team &&
          actor->TurnHasEnded == 0) {
        soldier = actor;
        break;
      }
    }
  }
  // Also reached without a level or a player. Clearing the decider gives even a team's only
  // soldier a fresh budget next turn.
  if (!soldier) {
    LogSoldierTurn(DecidingActor.lock(), "ends");
    DecidingActor.reset();
    VelmorGame::EndTurn();
    return 0;
  }
  if (WithinDecisionBudget(soldier) == 0) return 0;

  // Binding a different soldier clears the current controller's notes, so the check that follows
  // does not charge this soldier with the changes of the one before.
  BindActor(soldier);
  CheckStateChanges();
  soldier->CalculatePossiblePaths(0);

  // The global functions can override whatever state the soldier is in. On a change the Global
  // group's TransitionOut runs, not the old state's, followed by the new state's TransitionIn.
  const int global = RunStateFunction(*soldier, "Global", "ChangeState");
  if (global != soldier->State) {
    NoteStateChange(global, soldier->State);
    RunStateFunction(*soldier, "Global", "TransitionOut");
    soldier->State = global;
    CallInTransition(*soldier);
  }
  RunStateFunction(*soldier, "Global", "Update");

  // Read after the global functions, so a state they have just set gets its own step in the same
  // decision: if the global answer turns 0 into 1, Attack's ChangeState is asked next.
  const int state = soldier->State;
  if (StateHasOwnStep(state) == 0) return 0;
  const std::string name = StateName(state);
  const int next = RunStateFunction(*soldier, name, "ChangeState");
  if (next != state) {
    // Only the global and the static state's changes count toward the state-change warning.
    if (state == 0) NoteStateChange(next, state);
    // A change uses up this decision, so the new state's Update waits for a later one. State is
    // stored between the two calls because CallInTransition reads it.
    RunStateFunction(*soldier, name, "TransitionOut");
    soldier->State = next;
    CallInTransition(*soldier);
  } else {
    RunStateFunction(*soldier, name, "Update");
  }
  return 0;
}
