// The soldiers' selection controllers as the turn order and the human controller switch them.

#include "foundation/core/ClassStateRegistry.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/world/level/VelmorLevel.h"

// The overall switch: EnableSelectionMPControllers sets it and DisableSelectionMPControllers
// clears it, and ReActivateSelectionMPController reads it to decide how a single controller comes
// back.
int VelmorActor::SelectionMPControllersEnabled = 0;

namespace {

velmor::ClassStateReset g_reset("VelmorActorSelection", velmor::StateLayer::Game,
                                [] { VelmorActor::SelectionMPControllersEnabled = 0; });

template <typename Action>
void ForEachLevelActor(Action action) {
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return;
  for (const auto& [name, object] : level->ObjectList) {
    if (auto actor = std::dynamic_pointer_cast<VelmorActor>(object)) action(*actor);
  }
}

}  // namespace

int VelmorActor::EnableSelectionMPControllers() {
  SelectionMPControllersEnabled = 1;
  // Without a current player the team is -1, so a soldier of any other team gets its controller
  // only if it is visible.
  const int team = VelmorGame::CurrentPlayer ? VelmorGame::CurrentPlayer->Team : -1;
  ForEachLevelActor([team](VelmorActor& actor) {
    if (actor.Enabled == 1 && (actor.Team == team || actor.Visible == 1) &&
        actor.SelectionMPController) {
      actor.SelectionMPController->Enable();
    }
  });
  return 0;
}

int VelmorActor::DisableSelectionMPControllers() {
  SelectionMPControllersEnabled = 0;
  ForEachLevelActor([](VelmorActor& actor) {
    if (actor.SelectionMPController) actor.SelectionMPController->Disable();
  });
  return 0;
}

int VelmorActor::ReactivateAllSelectionMPControllers() {
  const int team = VelmorGame::CurrentPlayer ? VelmorGame::CurrentPlayer->Team : -1;
  ForEachLevelActor([team](VelmorActor& actor) {
    if (actor.Enabled == 1 && (actor.Team == team || actor.Visible == 1) &&
        actor.SelectionMPController) {
      actor.ReActivateSelectionMPController();
    }
  });
  return 0;
}

// Leaves SelectionMPControllersEnabled as it was, unlike DisableSelectionMPControllers, so a later
// ReactivateAllSelectionMPControllers can still switch the controllers on again.
int VelmorActor::DeactivateAllSelectionMPControllers() {
  ForEachLevelActor([](VelmorActor& actor) {
    if (actor.SelectionMPController) actor.DeactivateSelectionMPController();
  });
  return 0;
}

int VelmorActor::ReActivateSelectionMPController() {
  auto& mpc = SelectionMPController;
  if (!mpc) return 0;
  // Two switches are weighed here. With the overall switch on, the controller is enabled and then
  // put under the temporary disabling if that is in force. With it off, the controller passes
  // through the temporary state and ends on Disable. With both off, nothing is called and the
  // controller keeps its state.
  const bool allTempDisabled = VelmorMousePickController::AllTemporarilyDisabled == 1;
  if (SelectionMPControllersEnabled == 1) {
    mpc->Enable();
    // It comes back with the others when they are restored.
    if (allTempDisabled) mpc->TemporarilyDisable();
  } else if (allTempDisabled) {
    mpc->Enable();
    mpc->TemporarilyDisable();
    mpc->Disable();
  }
  return 0;
}

int VelmorActor::DeactivateSelectionMPController() {
  if (SelectionMPController) SelectionMPController->Disable();
  return 0;
}
