#include "game/script/bindings/VelmorTutorialBindings.h"

#include <string>

#include "engine/files/DataFiles.h"
#include "foundation/core/Error.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/tutorial/VelmorTutorialFunctions.h"

namespace {

using T = VelmorTutorialSystem;
using F = VelmorTutorialFunctions;

// Throws the script error for argument 1 of `function` when it is not of the Lua type `type`;
// nothing is read or changed before the check.
void ExpectArgument(VelmorVirtualMachine& vm, const char* function, int type, const char* what) {
  lua_State* state = vm.RetrieveFromLua->LuaVM;
  const int found = state ? lua_type(state, 1) : LUA_TNONE;
  if (found == type) return;
  vm.RetrieveFromLua->FinishRetrieving();
  throw velmor::RuntimeError(std::string(function) + ": argument 1 must be " + what + ", got " +
                             (found == LUA_TNONE ? "nothing" : lua_typename(state, found)));
}

void RunBindingScript(VelmorVirtualMachine* machine, const std::string& path) {
  if (velmor::datafiles::GetFileType(path) == velmor::datafiles::kFile) {
    machine->RunLuaScriptFromDisk(path);
  }
}

// The script names that select and name each mode, in registration order (firearm-fired's reset
// and the turn-ended setter are registered apart).
struct ModeNames {
  int mode;
  const char* enable;
  const char* setter;
};

constexpr ModeNames kModeNames[] = {
    {T::MODE_ACTOR_SELECTION, "VelmorTutorialSystem_EnableActorSelection",
     "VelmorTutorialSystem_SetActorSelectionCallback"},
    {T::MODE_CAMERAROTATION, "VelmorTutorialSystem_EnableCameraRotation",
     "VelmorTutorialSystem_SetCameraRotationCallback"},
    {T::MODE_CAMERAZOOM, "VelmorTutorialSystem_EnableCameraZooming",
     "VelmorTutorialSystem_SetCameraZoomingCallback"},
    {T::MODE_CAMERAPAN, "VelmorTutorialSystem_EnableCameraPanning",
     "VelmorTutorialSystem_SetCameraPanningCallback"},
    {T::MODE_PASSIVEATTACKBUTTON, "VelmorTutorialSystem_EnablePassiveAttackButtonPressed",
     "VelmorTutorialSystem_SetPassiveAttackButtonPressedCallback"},
    {T::MODE_PASSIVEDEFENSEBUTTON, "VelmorTutorialSystem_EnablePassiveDefenseButtonPressed",
     "VelmorTutorialSystem_SetPassiveDefenseButtonPressedCallback"},
    {T::MODE_MOVEBUTTON, "VelmorTutorialSystem_EnableMoveButtonPressed",
     "VelmorTutorialSystem_SetMoveButtonPressedCallback"},
    {T::MODE_TURNBUTTON, "VelmorTutorialSystem_EnableTurnButtonPressed",
     "VelmorTutorialSystem_SetTurnButtonPressedCallback"},
    {T::MODE_USEBUTTON, "VelmorTutorialSystem_EnableUseButtonPressed",
     "VelmorTutorialSystem_SetUseButtonPressedCallback"},
    {T::MODE_INVENTORYBUTTON, "VelmorTutorialSystem_EnableInventoryButtonPressed",
     "VelmorTutorialSystem_SetInventoryButtonPressedCallback"},
    {T::MODE_RUNBUTTON, "VelmorTutorialSystem_EnableRunButtonPressed",
     "VelmorTutorialSystem_SetRunButtonPressedCallback"},
    {T::MODE_WALKBUTTON, "VelmorTutorialSystem_EnableWalkButtonPressed",
     "VelmorTutorialSystem_SetWalkButtonPressedCallback"},
    {T::MODE_DUCKBUTTON, "VelmorTutorialSystem_EnableDuckButtonPressed",
     "VelmorTutorialSystem_SetDuckButtonPressedCallback"},
    {T::MODE_PRONEBUTTON, "VelmorTutorialSystem_EnableProneButtonPressed",
     "VelmorTutorialSystem_SetProneButtonPressedCallback"},
    {T::MODE_AIMEDSHOTBUTTON, "VelmorTutorialSystem_EnableAimedShotButtonPressed",
     "VelmorTutorialSystem_SetAimedShotButtonPressedCallback"},
    {T::MODE_SNAPSHOTBUTTON, "VelmorTutorialSystem_EnableSnapShotButtonPressed",
     "VelmorTutorialSystem_SetSnapShotButtonPressedCallback"},
    {T::MODE_AUTOSHOTBUTTON, "VelmorTutorialSystem_EnableAutoShotButtonPressed",
     "VelmorTutorialSystem_SetAutoShotButtonPressedCallback"},
    {T::MODE_MELEEATTACKBUTTON, "VelmorTutorialSystem_EnableMeleeAttackButtonPressed",
     "VelmorTutorialSystem_SetMeleeAttackButtonPressedCallback"},
    {T::MODE_TURNORDERGIVEN, "VelmorTutorialSystem_EnableTurnOrderGiven",
     "VelmorTutorialSystem_SetTurnOrderGivenCallback"},
    {T::MODE_MOVEORDERGIVEN, "VelmorTutorialSystem_EnableMoveOrderGiven",
     "VelmorTutorialSystem_SetMoveOrderGivenCallback"},
    {T::MODE_TURNENDED, "VelmorTutorialSystem_EnableTurnEnded",
     "VelmorTutorialSystem_SetTurnEndedCallback"},
    {T::MODE_PICKUPITEM, "VelmorTutorialSystem_EnablePickUpItem",
     "VelmorTutorialSystem_SetPickUpItemCallback"},
    {T::MODE_EQUIPWEAPON, "VelmorTutorialSystem_EnableEquipWeapon",
     "VelmorTutorialSystem_SetEquipWeaponCallback"},
    {T::MODE_FIREARMFIRED, "VelmorTutorialSystem_EnableFirearmFired",
     "VelmorTutorialSystem_SetFirearmFiredCallback"},
    {T::MODE_WEAPONRELOADED, "VelmorTutorialSystem_EnableWeaponReloaded",
     "VelmorTutorialSystem_SetWeaponReloadedCallback"},
    {T::MODE_PROJECTILETHROWN, "VelmorTutorialSystem_EnableProjectileThrown",
     "VelmorTutorialSystem_SetProjectileThrownCallback"},
    {T::MODE_ACTIONCANCELLED, "VelmorTutorialSystem_EnableActionCancelled",
     "VelmorTutorialSystem_SetActionCancelledCallback"},
    {T::MODE_AUTOATTACKDONE, "VelmorTutorialSystem_EnableAutoAttackDone",
     "VelmorTutorialSystem_SetAutoAttackCallback"},
    {T::MODE_MELEEATTACKDONE, "VelmorTutorialSystem_EnableMeleeAttackDone",
     "VelmorTutorialSystem_SetMeleeAttackCallback"},
    {T::MODE_NEXTUNITBUTTON, "VelmorTutorialSystem_EnableNextUnitButtonPressed",
     "VelmorTutorialSystem_SetNextUnitButtonPressedCallback"},
    {T::MODE_PREVIOUSUNITBUTTON, "VelmorTutorialSystem_EnablePreviousUnitButtonPressed",
     "VelmorTutorialSystem_SetPreviousUnitButtonPressedCallback"},
    {T::MODE_LOSINTERRUPTION, "VelmorTutorialSystem_EnableLOSInterruption",
     "VelmorTutorialSystem_SetLOSInterruptionCallback"},
};
constexpr int kModeNameCount = static_cast<int>(sizeof(kModeNames) / sizeof(kModeNames[0]));

template <int I>
int Enable(lua_State* state) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(state);
  if (!vm) return 0;
  vm->RetrieveFromLua->FinishRetrieving();
  T::SetMode(kModeNames[I].mode);
  return 0;
}

template <int I>
int SetCallback(lua_State* state) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(state);
  if (!vm) return 0;
  ExpectArgument(*vm, kModeNames[I].setter, LUA_TSTRING, "a function name (text)");
  const std::string name = vm->RetrieveFromLua->RetrieveString();
  vm->RetrieveFromLua->FinishRetrieving();
  T::SetCallback(kModeNames[I].mode, name);
  return 0;
}

template <int (*Operation)()>
int NoArguments(lua_State* state) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(state);
  if (!vm) return 0;
  vm->RetrieveFromLua->FinishRetrieving();
  Operation();
  return 0;
}

int SetTurnEnded(lua_State* state) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(state);
  if (!vm) return 0;
  ExpectArgument(*vm, "VelmorTutorialSystem_SetTurnEnded", LUA_TNUMBER, "a number");
  const int value = vm->RetrieveFromLua->RetrieveInteger();
  vm->RetrieveFromLua->FinishRetrieving();
  T::SetTurnEnded(value);
  return 0;
}

template <int I>
void RegisterMode(VelmorVirtualMachine* machine) {
  if constexpr (kModeNames[I].mode == T::MODE_FIREARMFIRED) {
    machine->RegisterFunction("VelmorTutorialSystem_ResetFirearmFired",
                              NoArguments<&T::ResetFirearmFired>);
  }
  machine->RegisterFunction(kModeNames[I].enable, Enable<I>);
  machine->RegisterFunction(kModeNames[I].setter, SetCallback<I>);
}

template <int... I>
void RegisterModes(VelmorVirtualMachine* machine, std::integer_sequence<int, I...>) {
  (RegisterMode<I>(machine), ...);
}

// ---- Restrictions ----

struct FlagName {
  F::Flag flag;
  const char* name;
};

constexpr FlagName kFlagNames[] = {
    {F::MovementProhibited, "VelmorTutorialFunctions_SetMovementProhibited"},
    {F::TurningProhibited, "VelmorTutorialFunctions_SetTurningProhibited"},
    {F::InventoryProhibited, "VelmorTutorialFunctions_SetInventoryProhibited"},
    {F::UsingProhibited, "VelmorTutorialFunctions_SetUsingProhibited"},
    {F::RunProhibited, "VelmorTutorialFunctions_SetRunProhibited"},
    {F::WalkProhibited, "VelmorTutorialFunctions_SetWalkProhibited"},
    {F::DuckProhibited, "VelmorTutorialFunctions_SetDuckProhibited"},
    {F::CrawlProhibited, "VelmorTutorialFunctions_SetCrawlProhibited"},
    {F::AutoShotProhibited, "VelmorTutorialFunctions_SetAutoShotProhibited"},
    {F::AimedShotProhibited, "VelmorTutorialFunctions_SetAimedShotProhibited"},
    {F::SnapShotProhibited, "VelmorTutorialFunctions_SetSnapShotProhibited"},
    {F::MeleeAttackProhibited, "VelmorTutorialFunctions_SetMeleeAttackProhibited"},
    {F::PreviousUnitProhibited, "VelmorTutorialFunctions_SetPreviousUnitProhibited"},
    {F::NextUnitProhibited, "VelmorTutorialFunctions_SetNextUnitProhibited"},
    {F::PassiveAttackProhibited, "VelmorTutorialFunctions_SetPassiveAttackProhibited"},
    {F::PassiveDefenseProhibited, "VelmorTutorialFunctions_SetPassiveDefenseProhibited"},
    {F::TurnEndProhibited, "VelmorTutorialFunctions_SetTurnEndingProhibited"},
};
constexpr int kFlagNameCount = static_cast<int>(sizeof(kFlagNames) / sizeof(kFlagNames[0]));

template <int I>
int SetProhibited(lua_State* state) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(state);
  if (!vm) return 0;
  ExpectArgument(*vm, kFlagNames[I].name, LUA_TBOOLEAN, "a boolean");
  const int prohibited = vm->RetrieveFromLua->RetrieveBoolean();
  vm->RetrieveFromLua->FinishRetrieving();
  if (prohibited == 1) {
    F::Prohibit(kFlagNames[I].flag);
  } else {
    F::Permit(kFlagNames[I].flag);
  }
  return 0;
}

template <int... I>
void RegisterFlags(VelmorVirtualMachine* machine, std::integer_sequence<int, I...>) {
  (machine->RegisterFunction(kFlagNames[I].name, SetProhibited<I>), ...);
}

}  // namespace

int Lua_VelmorTutorialSystem::Lua_Init(VelmorVirtualMachine* machine) {
  machine->RegisterFunction("VelmorTutorialSystem_Activate", NoArguments<&T::Activate>);
  machine->RegisterFunction("VelmorTutorialSystem_Deactivate", NoArguments<&T::Deactivate>);
  RegisterModes(machine, std::make_integer_sequence<int, kModeNameCount>{});
  machine->RegisterFunction("VelmorTutorialSystem_SetTurnEnded", SetTurnEnded);
  RunBindingScript(machine, "Scripts/Bindings/TutorialSystem.lua");
  return 0;
}

int Lua_VelmorTutorialSystem::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}

int Lua_VelmorTutorialFunctions::Lua_Init(VelmorVirtualMachine* machine) {
  RegisterFlags(machine, std::make_integer_sequence<int, kFlagNameCount>{});
  machine->RegisterFunction("VelmorTutorialFunctions_ProhibitAll", NoArguments<&F::ProhibitAll>);
  machine->RegisterFunction("VelmorTutorialFunctions_PermitAll", NoArguments<&F::PermitAll>);
  RunBindingScript(machine, "Scripts/Bindings/TutorialFunctions.lua");
  return 0;
}

int Lua_VelmorTutorialFunctions::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
