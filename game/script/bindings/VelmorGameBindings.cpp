#include "game/script/bindings/VelmorGameBindings.h"

#include <memory>
#include <string>

#include "foundation/core/NumberText.h"
#include "game/actors/VelmorInventoryManager.h"
#include "game/interface/VelmorHUD.h"
#include "game/script/bindings/BindingCall.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/app/VelmorTurnServices.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/shell/saves/VelmorSaveSlot.h"
#include "game/tactics/VelmorAITrigger.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"

using velmor::script::Action;
using velmor::script::BindingCall;
using velmor::script::BooleanResult;
using velmor::script::Register;

namespace {

using Screens = VelmorInterfaceManager;

int PlayCutscene(BindingCall& call) {
  const std::string file = call.Path("cutscene script");
  call.Done();
  VelmorGame::PlayCutscene(file, 0);
  return 0;
}

int SetHUDToCurrentActor(BindingCall& call) {
  call.Done();
  VelmorHUD::SetToActor(VelmorGame::SelectedActor());
  return 0;
}

int DisableAllHUDButtons(BindingCall& call) {
  call.Done();
  VelmorHUD::DisableAllButtons(0);
  return 0;
}

int CountEnabledTeamMembers(BindingCall& call) {
  const int team = call.Int();
  call.Done();
  return call.ReturnInt(VelmorGame::CountEnabledTeamMembers(team));
}

template <int (*Op)(const std::string&)>
int WithFile(BindingCall& call) {
  const std::string file = call.Path("mission file");
  call.Done();
  Op(file);
  return 0;
}

// A saved-game slot from a script: one the game offers, else a script error (a slot number
// beyond them would name a folder no page shows, and NaN or an infinity none at all).
int Slot(BindingCall& call) {
  const double slot = call.Float();
  if (!(slot >= velmor::saves::kFirstSlot && slot < velmor::saves::kLastSlot + 1)) {
    call.Fail("argument 1 (slot) must be a saved-game slot from " +
              std::to_string(velmor::saves::kFirstSlot) + " to " +
              std::to_string(velmor::saves::kLastSlot) + ", got " + velmor::FormatFloat(slot));
  }
  return static_cast<int>(slot);
}

// A load is only requested here: it runs once the loading screen has been drawn, and says "Game
// Loaded" when it has worked. A slot that holds no saved game is not requested at all.
template <int (*Op)(int, const std::string&)>
int LoadSlot(BindingCall& call) {
  const int slot = Slot(call);
  call.Done();
  if (VelmorGame::SavedGameIsLoadable(slot, std::string()) == 0) {
    VelmorFadingMessage::Display("Saved game " + std::to_string(slot) + " could not be loaded");
    return 0;
  }
  Op(slot, std::string());
  VelmorGame::MessageAfterLoad = "Game Loaded";
  return 0;
}

template <int (*Op)(int), const char* Message>
int WithMod(BindingCall& call) {
  const int index = call.Int();
  call.Done();
  Op(index);
  VelmorFadingMessage::Display(Message);
  return 0;
}

constexpr char kModLoaded[] = "Mod Loaded";

int EnableInterface(Screens::Screen screen) {
  if (const std::shared_ptr<VelmorInterface>& layout = Screens::Get(screen)) layout->Enable(1);
  return 0;
}

int SaveSavedGame(BindingCall& call) {
  const int slot = Slot(call);
  call.Done();
  Screens::HideAndDisable(Screens::MainGameInGameMenu, 1);
  const int saved = VelmorGame::Save(slot, std::string());
  EnableInterface(Screens::MainGameGame);
  VelmorGame::Resume();
  VelmorHUD::SetToActor(VelmorGame::SelectedActor());
  // The one message the player gets of this save: Save shows none and logs why it failed.
  VelmorFadingMessage::Display(saved == 0 ? "Game Saved" : VelmorGame::kSaveFailedMessage);
  return 0;
}

int SavedGameIsLoadable(BindingCall& call) {
  const int slot = call.Int();
  call.Done();
  return call.ReturnBool(VelmorGame::SavedGameIsLoadable(slot, std::string()));
}

int ModIsLoadable(BindingCall& call) {
  const int index = call.Int();
  call.Done();
  return call.ReturnBool(VelmorGame::ModIsLoadable(index));
}

int RestoreActionMode(BindingCall& call) {
  call.Done();
  VelmorGame::RestoreActionMode(0);
  return 0;
}

// The console interface's script runs the line typed in the console this way.
int SendMessageToConsole(BindingCall& call) {
  const std::string text = call.Text();
  call.Done();
  VelmorGame::SendMessageToConsole(text);
  return 0;
}

int SetBusy(BindingCall& call) {
  call.Done();
  VelmorGame::SetBusy(1);
  return 0;
}

// The inventory screen closes, its grids go back into the two sides' inventories, and the
// inventory action that waited for the screen finishes.
int CloseInventory(BindingCall& call) {
  call.Done();
  EnableInterface(Screens::MainGameGame);
  if (const std::shared_ptr<VelmorInterface>& inventory = Screens::Get(Screens::Inventory)) {
    inventory->Hide(0);
    inventory->Disable(1);
  }
  VelmorInventoryManager::PopulateInventoryFromInterface();
  // Nothing on the HUD answers until the game hands the turn back and sets it to the soldier again.
  VelmorHUD::DisableAllButtons(0);
  // Nothing moved while the screen was up, so there is nothing to wait for: the HUD comes back at
  // once and takes the next key, instead of vanishing for the settling time.
  velmor::turnservices::MarkNothingToSettle(true);
  // Opened from the HUD's button or key, the screen has no inventory action waiting for it: the
  // busy state it set is ended here as the queue's end would, or the game stayed busy for good.
  if (VelmorActorActionQueue::IsProcessing() == 0) {
    VelmorGame::CancelBusy();
    return 0;
  }
  VelmorActorActionQueue::FinishCurrent();
  return 0;
}

int SetCameraDefaults(BindingCall& call) {
  const float horizontal = call.Float();
  const float vertical = call.Float();
  const float radius = call.Float();
  call.Done();
  if (const std::shared_ptr<VelmorGameCamera>& camera = VelmorGame::GameCamera) {
    camera->SetHorizontalAngle(horizontal);
    camera->SetVerticalAngle(vertical);
    camera->SetRadius(radius);
  }
  return 0;
}

}  // namespace

int Lua_VelmorGame::RegisterFunctions(VelmorVirtualMachine* machine) {
  Register<"VelmorGame_PlayCutscene", PlayCutscene>(machine);
  Register<"VelmorGame_DisableAllHUDButtons", DisableAllHUDButtons>(machine);
  Register<"VelmorGame_DisableStateAllHUDButtons", Action<&VelmorHUD::DisableStateAllButtons>>(
      machine);
  Register<"VelmorGame_SetHUDToCurrentActor", SetHUDToCurrentActor>(machine);
  Register<"VelmorGame_CountEnabledTeamMembers", CountEnabledTeamMembers>(machine);
  Register<"VelmorGame_LoadVelmorMissionInGame", WithFile<&VelmorGame::LoadMissionInGame>>(machine);
  Register<"VelmorGame_LoadVelmorMission", WithFile<&VelmorGame::LoadMission>>(machine);
  Register<"VelmorGame_LoadMainMenu", Action<&VelmorGame::LoadMainMenu>>(machine);
  Register<"VelmorGame_InitiallyOpenMainMenu", Action<&VelmorGame::InitiallyOpenMainMenu>>(machine);
  Register<"VelmorGame_Pause", Action<&VelmorGame::Pause>>(machine);
  Register<"VelmorGame_Resume", Action<&VelmorGame::Resume>>(machine);
  Register<"VelmorGame_EndTurn", Action<&VelmorGame::EndTurn>>(machine);
  Register<"VelmorGame_LoadSavedGameInGame", LoadSlot<&VelmorGame::LoadInGame>>(machine);
  Register<"VelmorGame_LoadSavedGameFromMenu", LoadSlot<&VelmorGame::Load>>(machine);
  Register<"VelmorGame_LoadModInGame", WithMod<&VelmorGame::LoadModInGame, kModLoaded>>(machine);
  Register<"VelmorGame_LoadModFromMenu", WithMod<&VelmorGame::LoadMod, kModLoaded>>(machine);
  Register<"VelmorGame_SaveSavedGame", SaveSavedGame>(machine);
  Register<"VelmorGame_SavedGameIsLoadable", SavedGameIsLoadable>(machine);
  Register<"VelmorGame_ModIsLoadable", ModIsLoadable>(machine);
  Register<"VelmorGame_PopulateInventoryFromInterface",
           Action<&VelmorInventoryManager::PopulateInventoryFromInterface>>(machine);
  Register<"VelmorGame_RestoreActionMode", RestoreActionMode>(machine);
  Register<"VelmorGame_SendMessageToConsole", SendMessageToConsole>(machine);
  Register<"VelmorGame_SetBusy", SetBusy>(machine);
  Register<"VelmorGame_CancelBusy", Action<&VelmorGame::CancelBusy>>(machine);
  Register<"VelmorGame_CloseInventory", CloseInventory>(machine);
  Register<"VelmorGame_AllBaddiesDead", BooleanResult<&VelmorGame::AllBaddiesDead>>(machine);
  Register<"VelmorGame_AllEnabledBaddiesDead", BooleanResult<&VelmorGame::AllEnabledBaddiesDead>>(
      machine);
  Register<"VelmorGame_SetCameraDefaults", SetCameraDefaults>(machine);
  Register<"VelmorGame_ClearAITriggers", Action<&VelmorAITriggerManager::ClearAll>>(machine);
  return 0;
}

int Lua_VelmorGame::Lua_Init(VelmorVirtualMachine* machine) {
  RegisterFunctions(machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/Game.lua");
  return 0;
}

int Lua_VelmorGame::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
