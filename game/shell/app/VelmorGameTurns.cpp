// Action modes and turn flow: what a click in the world means for the selected soldier, the busy
// phase while queued actions play, the settle wait that follows every order (timed by the game's
// own clock, the sum of its steps), the passing of the turn and the win and loss checks.

#include <string>

#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventoryManager.h"
#include "game/actors/VelmorSavedInventories.h"
#include "game/interface/VelmorActionPreview.h"
#include "game/interface/VelmorHUD.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/cutscenes/CutsceneFiles.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/script/tutorial/VelmorTutorialFunctions.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/app/VelmorGameIndicators.h"
#include "game/shell/app/VelmorTurnServices.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/tactics/VelmorAITrigger.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/tactics/sight/VelmorNewlyDiscoveredActor.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "game/world/mission/VelmorMissionLevel.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"

namespace turns = velmor::turnservices;
namespace missionlevel = velmor::missionlevel;
namespace indicators = velmor::gameindicators;
using Screens = VelmorInterfaceManager;

namespace {

const velmor::ClassStateReset kTurnState("VelmorGame action modes", velmor::StateLayer::Game, [] {
  VelmorGame::ActionMode = 0;
  VelmorGame::OldActionMode = 0;
  VelmorGame::AttackMode = 0;
  VelmorGame::WaitingForTurnToEndTime = 0.0f;
  VelmorGame::MoveModeNeeded = 0;
  VelmorGame::PathCalculationNeeded = 0;
  VelmorGame::PathCalculationActor.reset();
  VelmorGame::PathCalculationArgument = 0;
  VelmorGame::PendingCutscene.clear();
  VelmorGame::BindCameraWhenDone = 0;
});

// A player as the log names it: its team and who controls it.
std::string PlayerLabel(const VelmorPlayer& player) {
  static constexpr const char* kControls[] = {"local", "computer", "network", "e-mail"};
  const bool known = player.Control >= 0 && player.Control < 4;
  return "team " + std::to_string(player.Team) + " (" +
         (known ? kControls[player.Control] : "unknown") + ")";
}

// The current level's path system (null without a level or a grid).
VelmorPathSystem* LevelPathSystem() {
  return VelmorGame::CurrentLevel ? VelmorGame::CurrentLevel->PathSystem.get() : nullptr;
}

int LocalPlayerIsCurrent() {
  return VelmorGame::CurrentPlayer && VelmorGame::CurrentPlayer->Control == 0 ? 1 : 0;
}

template <class Visit>
void ForEachActor(Visit visit) {
  if (!VelmorGame::CurrentLevel) return;
  for (const auto& [name, object] : VelmorGame::CurrentLevel->ObjectList) {
    if (auto actor = std::dynamic_pointer_cast<VelmorActor>(object)) {
      if (!visit(actor)) return;
    }
  }
}

// Brought to 0 hit points on the player's squad.
bool IsCrippled(const VelmorActor& actor) {
  return actor.Crippled == 1;
}

// The mission is over: the HUD stays drawn under the result, greyed, and takes no click or hot
// key (its End Turn would otherwise ask its question behind the result).
void TakeHudOutOfPlay() {
  if (const std::shared_ptr<VelmorInterface>& hud = Screens::Get(Screens::MainGameHUD))
    hud->Disable(1);
}

}  // namespace

// ---- Queries ----

std::shared_ptr<VelmorActor> VelmorGame::SelectedActor() {
  if (!CurrentPlayer || !CurrentPlayer->Controller) return nullptr;
  return CurrentPlayer->Controller->BoundActor;
}

int VelmorGame::IsBusy() {
  return ActionMode == ACTIONMODE_BUSY ? 1 : 0;
}
int VelmorGame::IsWaiting() {
  return ActionMode == ACTIONMODE_WAITFORTURNTOEND ? 1 : 0;
}
int VelmorGame::IsMoveActionModeSet() {
  return ActionMode == ACTIONMODE_MOVE ? 1 : 0;
}
int VelmorGame::IsTurnActionModeSet() {
  return ActionMode == ACTIONMODE_TURN ? 1 : 0;
}
int VelmorGame::TimeToForceTurnEnd() {
  return WaitingForTurnToEndTime > ForceTurnEndTime ? 1 : 0;
}

// ---- Mode switches ----

int VelmorGame::SetActionMode(int mode, int dontSave) {
  if (mode == ActionMode) return 0;
  if (dontSave == 0) {
    if (ActionMode == ACTIONMODE_WAITFORTURNTOEND) TDebugger::DebugLog("Crash!", 0);
    if (ActionMode != ACTIONMODE_INVENTORY && ActionMode != ACTIONMODE_BUSY &&
        ActionMode != ACTIONMODE_CUTSCENE && ActionMode != ACTIONMODE_WAITFORTURNTOEND) {
      OldActionMode = ActionMode;
    }
  }
  ActionMode = mode;
  return 0;
}

int VelmorGame::CancelActionMode() {
  if (std::shared_ptr<VelmorActor> actor = SelectedActor()) actor->SetActionMode(0);
  switch (ActionMode) {
    case ACTIONMODE_MOVE:
      if (VelmorPathSystem* paths = LevelPathSystem()) paths->Disable();
      break;
    // The captions go with the controllers: a mode entered again makes them afresh.
    case ACTIONMODE_ATTACK:
      indicators::DisableWeaponTargetMouseControllers();
      indicators::DestroyTargetIndicators();
      VelmorActor::EnableSelectionMPControllers();
      break;
    case ACTIONMODE_USE:
      indicators::DisableUseMouseControllers();
      indicators::DestroyUseIndicators();
      VelmorActor::EnableSelectionMPControllers();
      break;
    case ACTIONMODE_CUTSCENE:
      VelmorActor::EnableSelectionMPControllers();
      if (GameCamera) GameCamera->SetGameMode();
      RestoreActionMode(1);
      break;
    default:
      break;
  }
  return 0;
}

int VelmorGame::SetNoActionMode(int force, int dontSave) {
  if (ActionMode == ACTIONMODE_NONE && force != 1) return 0;
  if (force != 1) CancelActionMode();
  if (LocalPlayerIsCurrent() == 1) VelmorActor::EnableSelectionMPControllers();
  SetActionMode(ACTIONMODE_NONE, dontSave);
  if (std::shared_ptr<VelmorActor> actor = SelectedActor()) actor->SetActionMode(0);
  VelmorActionPreview::Unlock();
  VelmorActionPreview::HidePreview();
  return 0;
}

int VelmorGame::SetMoveActionMode(int force, int dontSave) {
  if (VelmorTutorialFunctions::IsMovingProhibited() == 1) return 0;
  if (!SelectedActor() || (ActionMode == ACTIONMODE_MOVE && force != 1)) return 0;
  if (force != 1) CancelActionMode();
  SetActionMode(ACTIONMODE_MOVE, dontSave);
  SelectedActor()->SetActionMode(ACTIONMODE_MOVE);
  if (VelmorPathSystem* paths = LevelPathSystem()) paths->Enable();
  VelmorActionPreview::LockIn();
  return 0;
}

int VelmorGame::SetTurnActionMode(int force, int dontSave) {
  if (VelmorTutorialFunctions::IsTurningProhibited() == 1) return 0;
  if (!SelectedActor() || (ActionMode == ACTIONMODE_TURN && force != 1)) return 0;
  if (force != 1) CancelActionMode();
  VelmorActor::DisableSelectionMPControllers();
  SetActionMode(ACTIONMODE_TURN, dontSave);
  SelectedActor()->SetActionMode(ACTIONMODE_TURN);
  VelmorActionPreview::LockIn();
  return 0;
}

int VelmorGame::SetUseActionMode(int force, int dontSave) {
  if (VelmorTutorialFunctions::IsUsingProhibited() == 1) return 0;
  if (!SelectedActor() || (ActionMode == ACTIONMODE_USE && force != 1)) return 0;
  if (force != 1) CancelActionMode();
  VelmorActor::DisableSelectionMPControllers();
  SetActionMode(ACTIONMODE_USE, dontSave);
  indicators::SetUseIndicatorsAndMouseControllers();
  SelectedActor()->SetActionMode(ACTIONMODE_USE);
  VelmorActionPreview::LockIn();
  return 0;
}

int VelmorGame::SetAttackActionMode(int attackMode, int force, int dontSave) {
  if (VelmorTutorialFunctions::IsAttackModeProhibited(attackMode) == 1) return 0;
  if (!SelectedActor()) return 0;
  if (ActionMode == ACTIONMODE_ATTACK && force != 1 && attackMode == AttackMode) return 0;
  if (force != 1) CancelActionMode();
  VelmorActor::DisableSelectionMPControllers();
  SetActionMode(ACTIONMODE_ATTACK, dontSave);
  AttackMode = attackMode;
  SelectedActor()->SetActionMode(ACTIONMODE_ATTACK);
  SelectedActor()->SetAttackMode(attackMode);
  indicators::SetTargetIndicatorsAndMouseControllers();
  VelmorActionPreview::LockIn();
  return 0;
}

int VelmorGame::SetInventoryActionMode(int force, int dontSave) {
  std::shared_ptr<VelmorActor> actor = SelectedActor();
  if (!actor || VelmorTutorialFunctions::IsInventoryProhibited() == 1) return 0;
  if (actor->ActionPoints < InventoryAPCost) {
    VelmorFadingMessage::Display("Insufficient AP to Open Inventory");
    VelmorHUD::SetToActor(actor);
    return 0;
  }
  if (ActionMode == ACTIONMODE_INVENTORY && force != 1) return 0;
  if (force != 1) CancelActionMode();
  actor->SubtractActionPoints(InventoryAPCost);
  SetActionMode(ACTIONMODE_INVENTORY, dontSave);
  SetBusy(1);
  VelmorHUD::SetToActor(actor);
  turns::ShowHud(0);
  // Without a theme from an open-inventory order, the screen shows the ground under the soldier.
  if (!VelmorInventoryManager::GetTheme() && actor->PathNode) {
    VelmorInventoryManager::SetTheme(
        VelmorInventoryTheme::CreateActorPathNode(actor, actor->PathNode));
  }
  const std::shared_ptr<VelmorInterface> screen =
      VelmorInterfaceManager::Get(VelmorInterfaceManager::Inventory);
  if (screen) screen->Show(0);
  VelmorInventoryManager::PopulateInventoryToInterface();
  if (screen) screen->Enable(1);
  actor->SetActionMode(ACTIONMODE_INVENTORY);
  return 0;
}

int VelmorGame::SetCutsceneActionMode(int dontSave) {
  if (ActionMode == ACTIONMODE_CUTSCENE) return 0;
  CancelActionMode();
  VelmorEntity::WakeLoose();
  VelmorMousePickController::TemporarilyDisableAll();
  SetActionMode(ACTIONMODE_CUTSCENE, dontSave == 0 ? 0 : 1);
  VelmorActor::DisableSelectionMPControllers();
  if (GameCamera) GameCamera->SetCutsceneMode(0);
  return 0;
}

int VelmorGame::RestoreActionMode(int force) {
  switch (OldActionMode) {
    case ACTIONMODE_NONE:
    case ACTIONMODE_INVENTORY:
      SetNoActionMode(force, 1);
      break;
    // Back through the HUD's buttons, so that the mode comes back as a press would bring it:
    // an attack mode the soldier can no longer take (no weapon, not melee-capable) falls back
    // as the button does.
    case ACTIONMODE_MOVE:
      VelmorHUD::MoveButtonPressed(force, 1);
      break;
    case ACTIONMODE_TURN:
      VelmorHUD::TurnButtonPressed(force, 1);
      break;
    case ACTIONMODE_USE:
      VelmorHUD::UseButtonPressed(force, 1);
      break;
    case ACTIONMODE_ATTACK:
      switch (AttackMode) {
        case ATTACKMODE_AIMED:
          VelmorHUD::AimedShotButtonPressed(force, 1);
          break;
        case ATTACKMODE_AUTO:
          VelmorHUD::AutoShotButtonPressed(force, 1);
          break;
        case ATTACKMODE_MELEE:
          VelmorHUD::MeleeAttackButtonPressed(force, 1);
          break;
        case ATTACKMODE_SNAPSHOT:
          VelmorHUD::SnapShotButtonPressed(force, 1);
          break;
        default:
          break;
      }
      ActionMode = ACTIONMODE_ATTACK;
      break;
    case ACTIONMODE_WAITFORTURNTOEND:
      break;
    default:
      TDebugger::DebugLog("Cannot Restore Action Mode:" + std::to_string(OldActionMode), 1);
      break;
  }
  VelmorHUD::SetToActor(SelectedActor());
  return 0;
}

// ---- Busy and settle ----

int VelmorGame::SetBusy(int moveCamera) {
  if (VelmorPathSystem* paths = LevelPathSystem()) {
    paths->HideTileMesh(0);
    paths->DestroyPathTargetOverlay();
  }
  if (LocalPlayerIsCurrent() == 1) turns::ShowHud(0);
  std::shared_ptr<VelmorActor> actor = SelectedActor();
  if (actor) actor->DisableSelectionOutline(0);
  SetActionMode(ACTIONMODE_BUSY, 0);
  VelmorEntity::WakeLoose();
  if (GameCamera) {
    if (moveCamera == 1) GameCamera->SetBoundActorMode(actor);
    GameCamera->DisableInput();
  }
  VelmorMousePickController::TemporarilyDisableAll();
  return 0;
}

int VelmorGame::CancelBusy() {
  SetActionMode(ACTIONMODE_WAITFORTURNTOEND, 1);
  WaitingForTurnToEndTime = -MinimumWaitTime;
  if (Paused == 1) CompletelyCancelBusy(0);
  return 0;
}

int VelmorGame::ImmediatelyCancelBusy() {
  TDebugger::DebugLog("Immediately Cancel Busy", 0);
  return 0;
}

int VelmorGame::ResetWaitingForTurnToEndTime() {
  WaitingForTurnToEndTime = 0.0f;
  return 0;
}

int VelmorGame::DoActionModeStuff(float delta) {
  if (ActionMode != ACTIONMODE_WAITFORTURNTOEND) return 0;
  if (turns::NothingToSettle()) {
    CompletelyCancelBusy(1);
    return 0;
  }
  WaitingForTurnToEndTime += delta;
  if (WaitingForTurnToEndTime <= 0.0f) return 0;
  const int force = TimeToForceTurnEnd();
  const int verbose = WaitingForTurnToEndTime > 1.0f ? 1 : 0;
  const int happy = CurrentLevel ? missionlevel::IsHappyToEndTurn(*CurrentLevel, verbose) : 1;
  if (happy == 0 && force == 0) return 0;
  int forced = 0;
  if (force == 1 && (!CurrentLevel || missionlevel::CanForceTurnEnd(*CurrentLevel) == 1)) {
    forced = 1;
    if (CurrentLevel) missionlevel::ForceTurnEnd(*CurrentLevel);
  }
  if (force == 0 || forced == 1) {
    CompletelyCancelBusy(1);
    if (CurrentMission && CurrentMission->Started == 0) CurrentMission->Start();
  }
  return 0;
}

int VelmorGame::CompletelyCancelBusy(int checkWin) {
  turns::MarkNothingToSettle(false);
  if (VelmorLineOfSightManager::CheckTeamVisibilityVersusUnitVisibility() == 0) {
    TDebugger::DebugLog("Houston we have a problem #1724", 1);
  }
  VelmorMousePickController::RestoreAllTempDisabled();
  CalculatePathsIfNeeded();
  RestoreActionMode(0);
  // A mode the tutorial has prohibited meanwhile (its next step forbids moving) is refused: the
  // game leaves its waiting mode for no mode, rather than wait on with the player's input held.
  if (ActionMode == ACTIONMODE_WAITFORTURNTOEND) SetNoActionMode(1, 1);
  std::shared_ptr<VelmorActor> actor = SelectedActor();
  if (actor) actor->EnableSelectionOutline();
  EnableMoveModeIfNeeded();
  if (LocalPlayerIsCurrent() == 1) turns::ShowHud(1);
  actor = SelectedActor();
  VelmorHUD::SetToActor(actor);
  VelmorInventoryEntity::PlaceGroundEntities();
  if (GameCamera) GameCamera->SetGameMode();
  if (actor && actor->IsStunned() == 1) {
    actor->DisableSelectionOutline(1);
    CurrentPlayer->Controller->BindActor(nullptr);
    actor = SelectedActor();
  }
  if (BindCameraWhenDone == 1 && actor && GameCamera) GameCamera->SetToActor(actor, 0, 0);
  if (GameCamera) GameCamera->EnableInput();
  if (actor) {
    // Without a weapon only a soldier who can fight with his hands stays in the melee mode; any
    // other would be left in attack mode with nothing to attack with.
    const bool fightsBareHanded = AttackMode == ATTACKMODE_MELEE && actor->MeleeCapable == 1;
    if (ActionMode == ACTIONMODE_ATTACK && !actor->Weapon && !fightsBareHanded) {
      CancelActionMode();
      SetMoveActionMode(0, 0);
      VelmorHUD::SetToActor(actor);
    }
  } else {
    SetNoActionMode(0, 0);
    VelmorHUD::SetToActor(nullptr);
    SetMoveActionMode(0, 0);
  }
  PlayPendingCutscene();
  // A cutscene laid out just now (a trigger zone's, say, whose event may itself have won the
  // mission) plays before the mission ends: its end checks the win and the loss itself, where the
  // mission-complete screen would otherwise pause the game over a cutscene never seen.
  const bool cutsceneLaidOut = !VelmorCutscene::QueuedEvents().empty();
  if (checkWin == 1 && !cutsceneLaidOut) CheckIfGameWon();
  return 0;
}

// ---- Deferred requests and selection ----

int VelmorGame::EnableMoveModeNeeded() {
  MoveModeNeeded = 1;
  return 0;
}
int VelmorGame::DisablePathSystemNeeded() {
  MoveModeNeeded = 0;
  return 0;
}
int VelmorGame::EnableMoveModeIfNeeded() {
  if (MoveModeNeeded == 1) {
    // Move mode is what a click in the world means for the player at this machine. A computer
    // player gives its orders through its scripts, and its controller ends its turn whenever any
    // action mode is on, so a selection made for it (the mission's opening selects the squad's
    // first soldier) must not leave move mode behind.
    if (LocalPlayerIsCurrent() == 1) SetMoveActionMode(0, 0);
    MoveModeNeeded = 0;
  }
  return 0;
}
int VelmorGame::CalculatePathsNeeded(const std::shared_ptr<VelmorActor>& actor, int n) {
  PathCalculationNeeded = 1;
  PathCalculationActor = actor;
  PathCalculationArgument = n;
  return 0;
}
int VelmorGame::ResetPathCalculation() {
  PathCalculationNeeded = 0;
  PathCalculationActor.reset();
  PathCalculationArgument = 0;
  return 0;
}
int VelmorGame::CalculatePathsIfNeeded() {
  if (PathCalculationNeeded == 1) {
    std::shared_ptr<VelmorActor> actor = PathCalculationActor;
    const int n = PathCalculationArgument;
    ResetPathCalculation();
    if (actor) actor->CalculatePossiblePaths(n);
  }
  return 0;
}

int VelmorGame::SelectActor(const std::shared_ptr<VelmorActor>& actor) {
  if (!CurrentPlayer || !CurrentPlayer->Controller) return 0;
  if (!actor) return CurrentPlayer->Controller->UnbindActor();
  // The selection plays as queued actions: the game is busy for it and enters move mode after.
  const VelmorProspectiveActorState state = actor->GetCurrentState();
  VelmorActorActionQueue::QueueSelectActor(actor, state);
  VelmorActorActionQueue::QueueEnableMoveMode(actor, state);
  VelmorActorActionQueue::Begin(actor, 0);
  return 0;
}

int VelmorGame::UnselectActor() {
  CancelActionMode();
  SetActionMode(ACTIONMODE_NONE, 1);
  if (CurrentPlayer && CurrentPlayer->Controller) CurrentPlayer->Controller->UnbindActor();
  VelmorHUD::SetToActor(SelectedActor());
  return 0;
}

// ---- Turn end and results ----

int VelmorGame::EndTurn() {
  // A tutorial that forbids ending the turn disables the HUD's end-turn button; a script that
  // ends the turn itself is obeyed.
  CancelActionMode();
  SetNoActionMode(0, 0);
  std::shared_ptr<VelmorPlayer> ending = CurrentPlayer;
  if (!ending) return 0;
  if (ending->Controller) ending->Controller->UnbindActor();
  ending->ClearAllActorsTurnEnded();
  if (ending->Controller) {
    ending->Controller->Finish();
    ending->Controller->Disable(0);
  }
  ending->RunDownActorShields();

  const std::string onTurnEnd =
      CurrentLevel ? missionlevel::OnTurnEndEventName(*CurrentLevel) : std::string();
  if (!onTurnEnd.empty()) {
    turns::StartPendAllCutscenes(1);
    if (auto vm = missionlevel::ScriptMachine(*CurrentLevel)) {
      vm->SetupLuaFunction(onTurnEnd);
      vm->SendToLua->SendInteger(ending->Team);
      vm->RunSetupLuaFunction(vm->SendToLua->SendAll(), 0);
    }
    turns::EndPendAllCutscenes();
  } else if (ending->Team == 2) {
    turns::StartPendAllCutscenes(1);
    VelmorTutorialSystem::TurnEnded();
    turns::EndPendAllCutscenes();
  }

  if (CheckIfGameWonOrLost() == 1) {
    for (int i = 0; i < 8 && CurrentPlayer && CurrentPlayer->Team != 1; ++i) {
      CurrentPlayer = CurrentPlayer->GetNext();
    }
    return 0;
  }

  VelmorActor::ProcessStunnedActors(ending->Team);

  CurrentPlayer = CurrentPlayer->GetNext();
  if (!CurrentPlayer) return 0;
  if (CurrentPlayer->Team == 1) {
    VelmorFadingMessage::BigDisplay("Turn " + std::to_string(TurnNumber), "Player Control");
  } else if (CurrentPlayer->Team == 0) {
    ++TurnNumber;
  }
  // The turn change is where a reader of the log looks first: it is on the disk at once.
  LogMessage("Turn " + std::to_string(TurnNumber) + ": " + PlayerLabel(*CurrentPlayer));
  TDebugger::Flush();
  if (CurrentPlayer->Controller) {
    CurrentPlayer->Controller->Start();
    CurrentPlayer->Controller->Enable(0);
    CurrentPlayer->Controller->UnbindActor();
  }
  // Shields run down at the end of the other side's queue come back for the side now to act.
  CurrentPlayer->EnableActorShields();
  VelmorMousePickController::CancelMarks();
  VelmorAITriggerManager::EndTurn();
  VelmorActor::ReplenishAllActionPoints(CurrentPlayer->Team);
  VelmorHUD::SetToActor(SelectedActor());
  VelmorLineOfSightManager::ImplementTeamAI(1, 0, 1);
  SetNoActionMode(0, 0);
  VelmorNewlyDiscoveredActor::Clear();
  PlayPendingCutscene();
  return 0;
}

int VelmorGame::CheckIfGameWon() {
  const int won = CurrentMission ? CurrentMission->CheckVictoryConditions() : 0;
  if (won == 1) {
    VelmorSavedInventories::Save();
    Screens::HideAndDisableMainGameGameInterface(1);
    TakeHudOutOfPlay();
    Pause();
    Screens::ShowAndEnableMissionCompleteInterface(1);
  }
  return won;
}

int VelmorGame::CheckIfGameWonOrLost() {
  if (IsWaiting() == 1) TDebugger::DebugLog("Well this is going to go badly real soon!", 1);
  const int won = CurrentMission ? CurrentMission->CheckVictoryConditions() : 0;
  const int lost = CheckIfAllEnabledHumanActorsAreCrippled();
  if (lost == 1) {
    Screens::HideAndDisableMainGameGameInterface(1);
    TakeHudOutOfPlay();
    Pause();
    Screens::ShowAndEnableMissionFailedInterface(1);
    Screens::HideAndDisableHiddenMovementInterface(1);
  }
  if (won == 1) {
    VelmorSavedInventories::Save();
    Screens::HideAndDisableMainGameGameInterface(1);
    TakeHudOutOfPlay();
    Pause();
    Screens::ShowAndEnableMissionCompleteInterface(1);
  }
  return won == 1 || lost == 1 ? 1 : 0;
}

int VelmorGame::CheckIfAllEnabledHumanActorsAreCrippled() {
  int anyEnabled = 0;
  int fitHuman = 0;
  ForEachActor([&](const std::shared_ptr<VelmorActor>& actor) {
    if (actor->Enabled != 1) return true;
    anyEnabled = 1;
    if (actor->Team == 1 && !IsCrippled(*actor)) {
      fitHuman = 1;
      return false;
    }
    return true;
  });
  return anyEnabled == 1 && fitHuman == 0 ? 1 : 0;
}

int VelmorGame::AllBaddiesDead() {
  int found = 0;
  ForEachActor([&](const std::shared_ptr<VelmorActor>& actor) {
    found = actor->Team == 2 ? 1 : 0;
    return found == 0;
  });
  return found == 0 ? 1 : 0;
}

int VelmorGame::AllEnabledBaddiesDead() {
  return CountEnabledTeamMembers(2) == 0 ? 1 : 0;
}

int VelmorGame::CountEnabledTeamMembers(int team) {
  int count = 0;
  ForEachActor([&](const std::shared_ptr<VelmorActor>& actor) {
    if (actor->Enabled == 1 && actor->Team == team) ++count;
    return true;
  });
  return count;
}

// ---- Cutscenes ----

int VelmorGame::PlayCutscene(const std::string& file, int /*ignored*/) {
  if (VelmorCutscene::PendAllCutscenes == 1) {
    if (VelmorCutscene::PendToGame == 1) return SetPendingCutscene(file);
    return VelmorActorActionQueue::SetPendingCutscene(file);
  }
  // Beginning the queue again while it plays an order would drop that order's events unfinished:
  // the cutscene waits for the order's end as a held-back one does.
  if (VelmorActorActionQueue::IsProcessing() == 1) {
    return VelmorActorActionQueue::SetPendingCutscene(file);
  }
  std::shared_ptr<VelmorActor> actor = SelectedActor();
  if (!actor) actor = FindAnyActor();
  VelmorCutscene::Start(actor);
  const std::string error = Game && Game->Script ? Game->Script->RunLuaScriptFromDisk(file) : "";
  velmor::cutscenefiles::SettleAfterScript(file, error);
  return 0;
}

int VelmorGame::SetPendingCutscene(const std::string& file) {
  PendingCutscene = file;
  return 0;
}

int VelmorGame::PlayPendingCutscene() {
  if (PendingCutscene.empty() || !CurrentPlayer || CurrentPlayer->Team != 1) return 0;
  const std::string file = PendingCutscene;
  PendingCutscene.clear();
  return PlayCutscene(file, 0);
}

std::shared_ptr<VelmorActor> VelmorGame::FindAnyActor() {
  std::shared_ptr<VelmorActor> ours, enabled, ourDisabled, any;
  ForEachActor([&](const std::shared_ptr<VelmorActor>& actor) {
    if (!ours && actor->Team == 1 && actor->Enabled == 1) ours = actor;
    if (!enabled && actor->Enabled == 1) enabled = actor;
    if (!ourDisabled && actor->Team == 1) ourDisabled = actor;
    if (!any) any = actor;
    return true;
  });
  if (ours) return ours;
  if (enabled) return enabled;
  if (ourDisabled) return ourDisabled;
  return any;
}
