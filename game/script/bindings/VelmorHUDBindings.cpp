/*
 * Turns script names into calls on the static functions of the HUD, its action preview and its
 * tutorial indicator. RegisterButton gives each button three names and builds their handlers at
 * compile time from function pointers, so no table or state is kept here. A handler calls Done
 * first, then makes the game call and returns 0, as none of them has a result to send. Both
 * Lua_Init functions register their names before they run their binding scripts, so those scripts
 * can already use the names.
 */
#include "game/script/bindings/VelmorHUDBindings.h"

#include "game/interface/VelmorActionPreview.h"
#include "game/interface/VelmorHUD.h"
#include "game/interface/VelmorHUDIndicator.h"
#include "game/script/bindings/BindingCall.h"

using velmor::script::Action;
using velmor::script::BindingCall;
using velmor::script::Register;

namespace {

// Wraps one HUD press function as a script handler. Op is a template argument, so each button gets
// its own instance and nothing has to work out at run time which button was meant. The script
// supplies no arguments, and Op's own result is dropped.
template <int (*Op)(int, int)>
int Pressed(BindingCall& call) {
  call.Done();
  Op(0, 0);
  return 0;
}

// Serves the Exit name of all the buttons: the hide call takes no argument, so it need not know
// which preview is showing.
int HidePreview(BindingCall& call) {
  call.Done();
  VelmorActionPreview::HidePreview();
  return 0;
}

// Written by hand because the HUD function takes an argument, while Action is used here for
// functions that take none. The 0 is fixed; a script cannot choose it.
int DisableAllButtons(BindingCall& call) {
  call.Done();
  VelmorHUD::DisableAllButtons(0);
  return 0;
}

// The counterpart of DisableAllButtons, with its argument fixed at 1.
int EnableAllButtons(BindingCall& call) {
  call.Done();
  VelmorHUD::EnableAllButtons(1);
  return 0;
}

// The three names of one button: pressed, mouse entering, mouse leaving.
template <velmor::script::FunctionName PressedName, velmor::script::FunctionName EnterName,
          velmor::script::FunctionName ExitName, int (*Press)(int, int), int (*Preview)()>
void RegisterButton(VelmorVirtualMachine* machine) {
  // The names are given in full rather than built from one stem, so a script name may differ from
  // the C++ function behind it. A misspelt name still compiles and shows only when a script uses
  // the right one.
  Register<PressedName, Pressed<Press>>(machine);
  Register<EnterName, Action<Preview>>(machine);
  Register<ExitName, HidePreview>(machine);
}

}  // namespace

// Registers 16 buttons with three names each and three single functions, 51 names in all.
// Interface scripts call these names, so they must stay as they are even when a C++ function is
// renamed.
int Lua_VelmorHUD::Lua_Init(VelmorVirtualMachine* machine) {
  using H = VelmorHUD;
  using P = VelmorActionPreview;
  RegisterButton<"VelmorHUD_MoveButtonPressed", "VelmorHUD_MoveButtonEnter",
                 "VelmorHUD_MoveButtonExit", &H::MoveButtonPressed, &P::DisplayMovePreview>(
      machine);
  RegisterButton<"VelmorHUD_TurnButtonPressed", "VelmorHUD_TurnButtonEnter",
                 "VelmorHUD_TurnButtonExit", &H::TurnButtonPressed, &P::DisplayTurnPreview>(
      machine);
  RegisterButton<"VelmorHUD_UseButtonPressed", "VelmorHUD_UseButtonEnter",
                 "VelmorHUD_UseButtonExit", &H::UseButtonPressed, &P::DisplayUsePreview>(machine);
  RegisterButton<"VelmorHUD_InventoryButtonPressed", "VelmorHUD_InventoryButtonEnter",
                 "VelmorHUD_InventoryButtonExit", &H::InventoryButtonPressed,
                 &P::DisplayInventoryPreview>(machine);
  // The four stance buttons start here. Their script names leave out the word Stance that the C++
  // names carry.
  RegisterButton<"VelmorHUD_RunButtonPressed", "VelmorHUD_RunButtonEnter",
                 "VelmorHUD_RunButtonExit", &H::RunStanceButtonPressed,
                 &P::DisplayRunStancePreview>(machine);
  // Three words are in use for this stance: the script name says Stand, the press function
  // Standing and the preview Walk. The indicator's names below use Walk as well.
  RegisterButton<"VelmorHUD_StandButtonPressed", "VelmorHUD_StandButtonEnter",
                 "VelmorHUD_StandButtonExit", &H::StandingStanceButtonPressed,
                 &P::DisplayWalkStancePreview>(machine);
  RegisterButton<"VelmorHUD_DuckedButtonPressed", "VelmorHUD_DuckedButtonEnter",
                 "VelmorHUD_DuckedButtonExit", &H::DuckedStanceButtonPressed,
                 &P::DisplayDuckedStancePreview>(machine);
  RegisterButton<"VelmorHUD_ProneButtonPressed", "VelmorHUD_ProneButtonEnter",
                 "VelmorHUD_ProneButtonExit", &H::ProneStanceButtonPressed,
                 &P::DisplayProneStancePreview>(machine);
  RegisterButton<"VelmorHUD_AutoShotButtonPressed", "VelmorHUD_AutoShotButtonEnter",
                 "VelmorHUD_AutoShotButtonExit", &H::AutoShotButtonPressed,
                 &P::DisplayAutoShotPreview>(machine);
  RegisterButton<"VelmorHUD_AimedShotButtonPressed", "VelmorHUD_AimedShotButtonEnter",
                 "VelmorHUD_AimedShotButtonExit", &H::AimedShotButtonPressed,
                 &P::DisplayAimedShotPreview>(machine);
  RegisterButton<"VelmorHUD_SnapShotButtonPressed", "VelmorHUD_SnapShotButtonEnter",
                 "VelmorHUD_SnapShotButtonExit", &H::SnapShotButtonPressed,
                 &P::DisplaySnapShotPreview>(machine);
  RegisterButton<"VelmorHUD_MeleeAttackButtonPressed", "VelmorHUD_MeleeAttackButtonEnter",
                 "VelmorHUD_MeleeAttackButtonExit", &H::MeleeAttackButtonPressed,
                 &P::DisplayMeleeAttackPreview>(machine);
  RegisterButton<"VelmorHUD_PreviousUnitButtonPressed", "VelmorHUD_PreviousUnitButtonEnter",
                 "VelmorHUD_PreviousUnitButtonExit", &H::PreviousUnitButtonPressed,
                 &P::DisplayPreviousUnitPreview>(machine);
  RegisterButton<"VelmorHUD_NextUnitButtonPressed", "VelmorHUD_NextUnitButtonEnter",
                 "VelmorHUD_NextUnitButtonExit", &H::NextUnitButtonPressed,
                 &P::DisplayNextUnitPreview>(machine);
  RegisterButton<"VelmorHUD_PassiveAttackButtonPressed", "VelmorHUD_PassiveAttackButtonEnter",
                 "VelmorHUD_PassiveAttackButtonExit", &H::PassiveAttackButtonPressed,
                 &P::DisplayPassiveAttackPreview>(machine);
  RegisterButton<"VelmorHUD_PassiveDefendButtonPressed", "VelmorHUD_PassiveDefendButtonEnter",
                 "VelmorHUD_PassiveDefendButtonExit", &H::PassiveDefendButtonPressed,
                 &P::DisplayPassiveDefendPreview>(machine);
  // Has no preview and no Enter or Exit name, so it is bound through Action and not through
  // RegisterButton.
  Register<"VelmorHUD_ToggleScanner", Action<&H::ToggleScanner>>(machine);
  Register<"VelmorHUD_DisableAllButtons", DisableAllButtons>(machine);
  Register<"VelmorHUD_EnableAllButtons", EnableAllButtons>(machine);
  // Stays last, so that the names above exist when the script runs. Its outcome is not looked at
  // here.
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/HUD.lua");
  return 0;
}

// Nothing to release: Lua_Init stores nothing in this type, and the registered names are not taken
// back here.
int Lua_VelmorHUD::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}

// Registers Disable and 17 highlight functions, all without arguments, so a script picks the
// button by the function it calls and not by an index.
int Lua_VelmorHUDIndicator::Lua_Init(VelmorVirtualMachine* machine) {
  using I = VelmorHUDIndicator;
  Register<"VelmorHUDIndicator_Disable", Action<&I::Disable>>(machine);
  Register<"VelmorHUDIndicator_HighlightMoveButton", Action<&I::HighlightMoveButton>>(machine);
  Register<"VelmorHUDIndicator_HighlightTurnButton", Action<&I::HighlightTurnButton>>(machine);
  Register<"VelmorHUDIndicator_HighlightUseButton", Action<&I::HighlightUseButton>>(machine);
  Register<"VelmorHUDIndicator_HighlightInventoryButton", Action<&I::HighlightInventoryButton>>(
      machine);
  Register<"VelmorHUDIndicator_HighlightRunButton", Action<&I::HighlightRunButton>>(machine);
  Register<"VelmorHUDIndicator_HighlightWalkButton", Action<&I::HighlightWalkButton>>(machine);
  Register<"VelmorHUDIndicator_HighlightDuckButton", Action<&I::HighlightDuckButton>>(machine);
  Register<"VelmorHUDIndicator_HighlightProneButton", Action<&I::HighlightProneButton>>(machine);
  Register<"VelmorHUDIndicator_HighlightAimedShotButton", Action<&I::HighlightAimedShotButton>>(
      machine);
  Register<"VelmorHUDIndicator_HighlightSnapShotButton", Action<&I::HighlightSnapShotButton>>(
      machine);
  Register<"VelmorHUDIndicator_HighlightAutoShotButton", Action<&I::HighlightAutoShotButton>>(
      machine);
  Register<"VelmorHUDIndicator_HighlightMeleeAttackButton", Action<&I::HighlightMeleeAttackButton>>(
      machine);
  // The end-turn button can be highlighted, though Lua_VelmorHUD registers no Pressed, Enter or
  // Exit name for it.
  Register<"VelmorHUDIndicator_HighlightEndTurnButton", Action<&I::HighlightEndTurnButton>>(
      machine);
  Register<"VelmorHUDIndicator_HighlightPassiveAttackButton",
           Action<&I::HighlightPassiveAttackButton>>(machine);
  Register<"VelmorHUDIndicator_HighlightPassiveDefendButton",
           Action<&I::HighlightPassiveDefendButton>>(machine);
  Register<"VelmorHUDIndicator_HighlightNextUnitButton", Action<&I::HighlightNextUnitButton>>(
      machine);
  Register<"VelmorHUDIndicator_HighlightPreviousUnitButton",
           Action<&I::HighlightPreviousUnitButton>>(machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/HUDIndicator.lua");
  return 0;
}

int Lua_VelmorHUDIndicator::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
