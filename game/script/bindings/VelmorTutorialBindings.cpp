/*
 * Gives level scripts control of the tutorial: which mode is active, which script function answers
 * a mode, and which player actions are barred. The handlers are templates filled in with a mode or
 * a flag at compile time, so one body serves many script names. Those written here read their
 * arguments, call Done, and then make a single call on the static tutorial classes, which hold the
 * outcome; nothing is kept in this code. One class binds the modes and the other the prohibitions,
 * and each ends by running its own binding script.
 */
#include "game/script/bindings/VelmorTutorialBindings.h"

#include <string>

#include "game/script/VelmorTutorialSystem.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/bindings/BindingCall.h"
#include "game/script/tutorial/VelmorTutorialFunctions.h"

using velmor::script::Action;
using velmor::script::BindingCall;
using velmor::script::Register;

namespace {

using T = VelmorTutorialSystem;
using F = VelmorTutorialFunctions;

// The tutorial's functions read their values as every binding does: a callback name as text, the
// turn-ended value as a number and a prohibition as a flag (nil and false permit, anything else
// prohibits).

template <int Mode>
int Enable(BindingCall& call) {
  call.Done();
  // Modes replace one another rather than add up: a script that calls EnableRunButtonPressed and
  // then EnableWalkButtonPressed is left with the walk mode alone.
  T::SetMode(Mode);
  return 0;
}

// Files the name under Mode and does not call SetMode, so a script also needs the matching
// Enable... function to make that mode active. The callback travels as a name and not as a
// function value, and this handler does not look the function up.
template <int Mode>
int SetCallback(BindingCall& call) {
  const std::string name = call.Text();
  call.Done();
  T::SetCallback(Mode, name);
  return 0;
}

// The number is passed on as it came, without being reduced to 0 or 1. The handler calls neither
// SetMode nor SetCallback, so listening for the end of a turn is set up separately through
// EnableTurnEnded and SetTurnEndedCallback.
int SetTurnEnded(BindingCall& call) {
  const int value = call.Int();
  call.Done();
  T::SetTurnEnded(value);
  return 0;
}

// The flag is fixed when the script name is registered, so the script passes just the boolean.
// VelmorTutorialFunctions_SetRunProhibited(true) ends in F::Prohibit(F::RunProhibited), and the
// same call with false ends in F::Permit(F::RunProhibited). Inside the body, Flag means this value
// and not the type F::Flag.
template <F::Flag Flag>
int SetProhibited(BindingCall& call) {
  const int prohibited = call.Bool();
  call.Done();
  // The test is for exactly 1, the value Bool has to give for true; every other result takes the
  // permitting branch.
  if (prohibited == 1) {
    F::Prohibit(Flag);
  } else {
    F::Permit(Flag);
  }
  return 0;
}

}  // namespace

// One Enable... and one Set...Callback per mode; firearm-fired's reset stands just before its mode.
int Lua_VelmorTutorialSystem::Lua_Init(VelmorVirtualMachine* machine) {
  // The quoted names are what scripts call, so changing one breaks the scripts that use it, while
  // a C++ constant can be renamed freely. Activate and Deactivate need no mode or value, so they
  // go through the shared Action wrapper instead of a handler of their own.
  Register<"VelmorTutorialSystem_Activate", Action<&T::Activate>>(machine);
  Register<"VelmorTutorialSystem_Deactivate", Action<&T::Deactivate>>(machine);
  // From here the modes come in pairs, and both halves of a pair must name the same constant;
  // otherwise the callback would be filed under a mode other than the one being enabled. The 32
  // pairs and the four single functions make up the 68 names the header counts.
  Register<"VelmorTutorialSystem_EnableActorSelection", Enable<T::MODE_ACTOR_SELECTION>>(machine);
  Register<"VelmorTutorialSystem_SetActorSelectionCallback", SetCallback<T::MODE_ACTOR_SELECTION>>(
      machine);
  Register<"VelmorTutorialSystem_EnableCameraRotation", Enable<T::MODE_CAMERAROTATION>>(machine);
  Register<"VelmorTutorialSystem_SetCameraRotationCallback", SetCallback<T::MODE_CAMERAROTATION>>(
      machine);
  // Script names and constants are not spelled alike throughout: Zooming goes with MODE_CAMERAZOOM
  // and Panning with MODE_CAMERAPAN. Look the constant up when adding a pair instead of deriving
  // it from the script name.
  Register<"VelmorTutorialSystem_EnableCameraZooming", Enable<T::MODE_CAMERAZOOM>>(machine);
  Register<"VelmorTutorialSystem_SetCameraZoomingCallback", SetCallback<T::MODE_CAMERAZOOM>>(
      machine);
  Register<"VelmorTutorialSystem_EnableCameraPanning", Enable<T::MODE_CAMERAPAN>>(machine);
  Register<"VelmorTutorialSystem_SetCameraPanningCallback", SetCallback<T::MODE_CAMERAPAN>>(
      machine);
  Register<"VelmorTutorialSystem_EnablePassiveAttackButtonPressed",
           Enable<T::MODE_PASSIVEATTACKBUTTON>>(machine);
  Register<"VelmorTutorialSystem_SetPassiveAttackButtonPressedCallback",
           SetCallback<T::MODE_PASSIVEATTACKBUTTON>>(machine);
  Register<"VelmorTutorialSystem_EnablePassiveDefenseButtonPressed",
           Enable<T::MODE_PASSIVEDEFENSEBUTTON>>(machine);
  Register<"VelmorTutorialSystem_SetPassiveDefenseButtonPressedCallback",
           SetCallback<T::MODE_PASSIVEDEFENSEBUTTON>>(machine);
  Register<"VelmorTutorialSystem_EnableMoveButtonPressed", Enable<T::MODE_MOVEBUTTON>>(machine);
  Register<"VelmorTutorialSystem_SetMoveButtonPressedCallback", SetCallback<T::MODE_MOVEBUTTON>>(
      machine);
  Register<"VelmorTutorialSystem_EnableTurnButtonPressed", Enable<T::MODE_TURNBUTTON>>(machine);
  Register<"VelmorTutorialSystem_SetTurnButtonPressedCallback", SetCallback<T::MODE_TURNBUTTON>>(
      machine);
  Register<"VelmorTutorialSystem_EnableUseButtonPressed", Enable<T::MODE_USEBUTTON>>(machine);
  Register<"VelmorTutorialSystem_SetUseButtonPressedCallback", SetCallback<T::MODE_USEBUTTON>>(
      machine);
  Register<"VelmorTutorialSystem_EnableInventoryButtonPressed", Enable<T::MODE_INVENTORYBUTTON>>(
      machine);
  Register<"VelmorTutorialSystem_SetInventoryButtonPressedCallback",
           SetCallback<T::MODE_INVENTORYBUTTON>>(machine);
  Register<"VelmorTutorialSystem_EnableRunButtonPressed", Enable<T::MODE_RUNBUTTON>>(machine);
  Register<"VelmorTutorialSystem_SetRunButtonPressedCallback", SetCallback<T::MODE_RUNBUTTON>>(
      machine);
  Register<"VelmorTutorialSystem_EnableWalkButtonPressed", Enable<T::MODE_WALKBUTTON>>(machine);
  Register<"VelmorTutorialSystem_SetWalkButtonPressedCallback", SetCallback<T::MODE_WALKBUTTON>>(
      machine);
  Register<"VelmorTutorialSystem_EnableDuckButtonPressed", Enable<T::MODE_DUCKBUTTON>>(machine);
  Register<"VelmorTutorialSystem_SetDuckButtonPressedCallback", SetCallback<T::MODE_DUCKBUTTON>>(
      machine);
  Register<"VelmorTutorialSystem_EnableProneButtonPressed", Enable<T::MODE_PRONEBUTTON>>(machine);
  Register<"VelmorTutorialSystem_SetProneButtonPressedCallback", SetCallback<T::MODE_PRONEBUTTON>>(
      machine);
  Register<"VelmorTutorialSystem_EnableAimedShotButtonPressed", Enable<T::MODE_AIMEDSHOTBUTTON>>(
      machine);
  Register<"VelmorTutorialSystem_SetAimedShotButtonPressedCallback",
           SetCallback<T::MODE_AIMEDSHOTBUTTON>>(machine);
  Register<"VelmorTutorialSystem_EnableSnapShotButtonPressed", Enable<T::MODE_SNAPSHOTBUTTON>>(
      machine);
  Register<"VelmorTutorialSystem_SetSnapShotButtonPressedCallback",
           SetCallback<T::MODE_SNAPSHOTBUTTON>>(machine);
  Register<"VelmorTutorialSystem_EnableAutoShotButtonPressed", Enable<T::MODE_AUTOSHOTBUTTON>>(
      machine);
  Register<"VelmorTutorialSystem_SetAutoShotButtonPressedCallback",
           SetCallback<T::MODE_AUTOSHOTBUTTON>>(machine);
  // This pair is for the button; the pair with MODE_MELEEATTACKDONE further down is a separate
  // mode with a callback of its own.
  Register<"VelmorTutorialSystem_EnableMeleeAttackButtonPressed",
           Enable<T::MODE_MELEEATTACKBUTTON>>(machine);
  Register<"VelmorTutorialSystem_SetMeleeAttackButtonPressedCallback",
           SetCallback<T::MODE_MELEEATTACKBUTTON>>(machine);
  // Turn and move each have a button mode above and an order mode here. They are separate
  // constants, so a callback set for MODE_TURNBUTTON is not the one filed under
  // MODE_TURNORDERGIVEN.
  Register<"VelmorTutorialSystem_EnableTurnOrderGiven", Enable<T::MODE_TURNORDERGIVEN>>(machine);
  Register<"VelmorTutorialSystem_SetTurnOrderGivenCallback", SetCallback<T::MODE_TURNORDERGIVEN>>(
      machine);
  Register<"VelmorTutorialSystem_EnableMoveOrderGiven", Enable<T::MODE_MOVEORDERGIVEN>>(machine);
  Register<"VelmorTutorialSystem_SetMoveOrderGivenCallback", SetCallback<T::MODE_MOVEORDERGIVEN>>(
      machine);
  Register<"VelmorTutorialSystem_EnableTurnEnded", Enable<T::MODE_TURNENDED>>(machine);
  Register<"VelmorTutorialSystem_SetTurnEndedCallback", SetCallback<T::MODE_TURNENDED>>(machine);
  Register<"VelmorTutorialSystem_EnablePickUpItem", Enable<T::MODE_PICKUPITEM>>(machine);
  Register<"VelmorTutorialSystem_SetPickUpItemCallback", SetCallback<T::MODE_PICKUPITEM>>(machine);
  Register<"VelmorTutorialSystem_EnableEquipWeapon", Enable<T::MODE_EQUIPWEAPON>>(machine);
  Register<"VelmorTutorialSystem_SetEquipWeaponCallback", SetCallback<T::MODE_EQUIPWEAPON>>(
      machine);
  // Enable<T::MODE_FIREARMFIRED> calls SetMode and nothing else, so the reset is a step the script
  // asks for by itself.
  Register<"VelmorTutorialSystem_ResetFirearmFired", Action<&T::ResetFirearmFired>>(machine);
  Register<"VelmorTutorialSystem_EnableFirearmFired", Enable<T::MODE_FIREARMFIRED>>(machine);
  Register<"VelmorTutorialSystem_SetFirearmFiredCallback", SetCallback<T::MODE_FIREARMFIRED>>(
      machine);
  Register<"VelmorTutorialSystem_EnableWeaponReloaded", Enable<T::MODE_WEAPONRELOADED>>(machine);
  Register<"VelmorTutorialSystem_SetWeaponReloadedCallback", SetCallback<T::MODE_WEAPONRELOADED>>(
      machine);
  Register<"VelmorTutorialSystem_EnableProjectileThrown", Enable<T::MODE_PROJECTILETHROWN>>(
      machine);
  Register<"VelmorTutorialSystem_SetProjectileThrownCallback",
           SetCallback<T::MODE_PROJECTILETHROWN>>(machine);
  Register<"VelmorTutorialSystem_EnableActionCancelled", Enable<T::MODE_ACTIONCANCELLED>>(machine);
  Register<"VelmorTutorialSystem_SetActionCancelledCallback", SetCallback<T::MODE_ACTIONCANCELLED>>(
      machine);
  // The two callback setters for finished attacks leave out the Done of their partners:
  // EnableAutoAttackDone belongs with SetAutoAttackCallback, and EnableMeleeAttackDone with
  // SetMeleeAttackCallback. Keep the names as they are, since scripts call them in this form.
  Register<"VelmorTutorialSystem_EnableAutoAttackDone", Enable<T::MODE_AUTOATTACKDONE>>(machine);
  Register<"VelmorTutorialSystem_SetAutoAttackCallback", SetCallback<T::MODE_AUTOATTACKDONE>>(
      machine);
  Register<"VelmorTutorialSystem_EnableMeleeAttackDone", Enable<T::MODE_MELEEATTACKDONE>>(machine);
  Register<"VelmorTutorialSystem_SetMeleeAttackCallback", SetCallback<T::MODE_MELEEATTACKDONE>>(
      machine);
  Register<"VelmorTutorialSystem_EnableNextUnitButtonPressed", Enable<T::MODE_NEXTUNITBUTTON>>(
      machine);
  Register<"VelmorTutorialSystem_SetNextUnitButtonPressedCallback",
           SetCallback<T::MODE_NEXTUNITBUTTON>>(machine);
  Register<"VelmorTutorialSystem_EnablePreviousUnitButtonPressed",
           Enable<T::MODE_PREVIOUSUNITBUTTON>>(machine);
  Register<"VelmorTutorialSystem_SetPreviousUnitButtonPressedCallback",
           SetCallback<T::MODE_PREVIOUSUNITBUTTON>>(machine);
  Register<"VelmorTutorialSystem_EnableLOSInterruption", Enable<T::MODE_LOSINTERRUPTION>>(machine);
  Register<"VelmorTutorialSystem_SetLOSInterruptionCallback", SetCallback<T::MODE_LOSINTERRUPTION>>(
      machine);
  // Takes a number, unlike the similarly named SetTurnEndedCallback, which takes the name of a
  // function.
  Register<"VelmorTutorialSystem_SetTurnEnded", SetTurnEnded>(machine);
  // Runs last so that the script can already use each function registered above.
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/TutorialSystem.lua");
  return 0;
}

// Lua_Init keeps no state here that would need releasing, and the registered functions are not
// taken out of the machine at this point.
int Lua_VelmorTutorialSystem::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}

// Each setter acts on one flag, so prohibitions can be combined, whereas the tutorial modes
// exclude one another. A new flag needs one more line here and no new handler.
int Lua_VelmorTutorialFunctions::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorTutorialFunctions_SetMovementProhibited", SetProhibited<F::MovementProhibited>>(
      machine);
  Register<"VelmorTutorialFunctions_SetTurningProhibited", SetProhibited<F::TurningProhibited>>(
      machine);
  Register<"VelmorTutorialFunctions_SetInventoryProhibited", SetProhibited<F::InventoryProhibited>>(
      machine);
  Register<"VelmorTutorialFunctions_SetUsingProhibited", SetProhibited<F::UsingProhibited>>(
      machine);
  Register<"VelmorTutorialFunctions_SetRunProhibited", SetProhibited<F::RunProhibited>>(machine);
  Register<"VelmorTutorialFunctions_SetWalkProhibited", SetProhibited<F::WalkProhibited>>(machine);
  Register<"VelmorTutorialFunctions_SetDuckProhibited", SetProhibited<F::DuckProhibited>>(machine);
  Register<"VelmorTutorialFunctions_SetCrawlProhibited", SetProhibited<F::CrawlProhibited>>(
      machine);
  Register<"VelmorTutorialFunctions_SetAutoShotProhibited", SetProhibited<F::AutoShotProhibited>>(
      machine);
  Register<"VelmorTutorialFunctions_SetAimedShotProhibited", SetProhibited<F::AimedShotProhibited>>(
      machine);
  Register<"VelmorTutorialFunctions_SetSnapShotProhibited", SetProhibited<F::SnapShotProhibited>>(
      machine);
  Register<"VelmorTutorialFunctions_SetMeleeAttackProhibited",
           SetProhibited<F::MeleeAttackProhibited>>(machine);
  Register<"VelmorTutorialFunctions_SetPreviousUnitProhibited",
           SetProhibited<F::PreviousUnitProhibited>>(machine);
  Register<"VelmorTutorialFunctions_SetNextUnitProhibited", SetProhibited<F::NextUnitProhibited>>(
      machine);
  Register<"VelmorTutorialFunctions_SetPassiveAttackProhibited",
           SetProhibited<F::PassiveAttackProhibited>>(machine);
  Register<"VelmorTutorialFunctions_SetPassiveDefenseProhibited",
           SetProhibited<F::PassiveDefenseProhibited>>(machine);
  // The script name says TurnEnding and the flag TurnEnd. It is a different flag from
  // TurningProhibited, which SetTurningProhibited controls.
  Register<"VelmorTutorialFunctions_SetTurnEndingProhibited", SetProhibited<F::TurnEndProhibited>>(
      machine);
  // These two take neither a flag nor a boolean, so they use Action and not SetProhibited.
  Register<"VelmorTutorialFunctions_ProhibitAll", Action<&F::ProhibitAll>>(machine);
  Register<"VelmorTutorialFunctions_PermitAll", Action<&F::PermitAll>>(machine);
  // As with the modes, the script comes after the registrations it may rely on.
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/TutorialFunctions.lua");
  return 0;
}

// Does not call PermitAll, so prohibitions still in force are not lifted by this function.
int Lua_VelmorTutorialFunctions::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
