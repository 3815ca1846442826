#include "game/script/bindings/VelmorSettingsBindings.h"

#include <cctype>
#include <string>

#include "engine/files/DataFiles.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/settings/VelmorAudioSettings.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/shell/settings/VelmorGraphicsSettings.h"

namespace {

// Every function finishes reading its arguments before it calls into the settings, which may
// reach the engine and through it scripts of the same machine.

// () -> nothing: the operation.
template <int (*Operation)()>
int Run(lua_State* s) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(s);
  if (!vm) return 0;
  vm->RetrieveFromLua->FinishRetrieving();
  Operation();
  return 0;
}

// () -> Boolean: the operation's 0/1 answer.
template <int (*Query)()>
int Flag(lua_State* s) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(s);
  if (!vm) return 0;
  vm->RetrieveFromLua->FinishRetrieving();
  vm->SendToLua->SendBoolean(Query() != 0 ? 1 : 0);
  return vm->SendToLua->SendAll();
}

// () -> Int.
template <int (*Query)()>
int Number(lua_State* s) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(s);
  if (!vm) return 0;
  vm->RetrieveFromLua->FinishRetrieving();
  vm->SendToLua->SendInteger(Query());
  return vm->SendToLua->SendAll();
}

// (Int) -> nothing.
template <int (*Setter)(int)>
int SetNumber(lua_State* s) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(s);
  if (!vm) return 0;
  const int value = vm->RetrieveFromLua->RetrieveInteger();
  vm->RetrieveFromLua->FinishRetrieving();
  Setter(value);
  return 0;
}

// (Boolean) -> nothing.
template <int (*Setter)(int)>
int SetFlag(lua_State* s) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(s);
  if (!vm) return 0;
  const int value = vm->RetrieveFromLua->RetrieveBoolean();
  vm->RetrieveFromLua->FinishRetrieving();
  Setter(value);
  return 0;
}

// (Int) -> Int.
template <int (*Query)(int)>
int NumberAt(lua_State* s) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(s);
  if (!vm) return 0;
  const int index = vm->RetrieveFromLua->RetrieveInteger();
  vm->RetrieveFromLua->FinishRetrieving();
  vm->SendToLua->SendInteger(Query(index));
  return vm->SendToLua->SendAll();
}

int FilteringModeInfo(lua_State* s) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(s);
  if (!vm) return 0;
  const int index = vm->RetrieveFromLua->RetrieveInteger();
  vm->RetrieveFromLua->FinishRetrieving();
  vm->SendToLua->SendString(VelmorGraphicsSettings::GetFilteringModeInfo(index));
  return vm->SendToLua->SendAll();
}

// (index) -> width, height, depth, text.
int DisplayModeInfo(lua_State* s) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(s);
  if (!vm) return 0;
  const int index = vm->RetrieveFromLua->RetrieveInteger();
  vm->RetrieveFromLua->FinishRetrieving();
  int width = 0, height = 0, depth = 0;
  std::string text;
  VelmorGraphicsSettings::GetDisplayModeInfo(index, width, height, depth, text);
  vm->SendToLua->SendInteger(width);
  vm->SendToLua->SendInteger(height);
  vm->SendToLua->SendInteger(depth);
  vm->SendToLua->SendString(text);
  return vm->SendToLua->SendAll();
}

int SetMusicVolume(lua_State* s) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(s);
  if (!vm) return 0;
  const float volume = vm->RetrieveFromLua->RetrieveFloat();
  vm->RetrieveFromLua->FinishRetrieving();
  VelmorAudioSettings::SetMusicVolume(volume);
  return 0;
}

int GetMusicVolume(lua_State* s) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(s);
  if (!vm) return 0;
  vm->RetrieveFromLua->FinishRetrieving();
  vm->SendToLua->SendFloat(VelmorAudioSettings::GetMusicVolume());
  return vm->SendToLua->SendAll();
}

// (binding key) -> the key name bound to it ("" for an unknown binding).
int GetKeyBinding(lua_State* s) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(s);
  if (!vm) return 0;
  const std::string key = vm->RetrieveFromLua->RetrieveString();
  vm->RetrieveFromLua->FinishRetrieving();
  vm->SendToLua->SendString(VelmorGameSettings::GetKeyBinding(key));
  return vm->SendToLua->SendAll();
}

// (binding key, key name) -> Boolean: binds the key name, upper-cased, when both are known; a
// name that stands for no key is refused, so the file never holds a binding the game cannot use.
int SetKeyBinding(lua_State* s) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(s);
  if (!vm) return 0;
  const std::string key = vm->RetrieveFromLua->RetrieveString();
  const std::string name = vm->RetrieveFromLua->RetrieveString();
  vm->RetrieveFromLua->FinishRetrieving();
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const int set = VelmorGameSettings::KeyCodeFromKeyString(upper) != 0
                      ? VelmorGameSettings::SetKeyBinding(key, upper)
                      : 0;
  vm->SendToLua->SendBoolean(set == 1 ? 1 : 0);
  return vm->SendToLua->SendAll();
}

void RunBindingScript(VelmorVirtualMachine* machine, const std::string& path) {
  if (velmor::datafiles::GetFileType(path) == velmor::datafiles::kFile) {
    machine->RunLuaScriptFromDisk(path);
  }
}

}  // namespace

int Lua_VelmorGraphicsSettings::Lua_Init(VelmorVirtualMachine* machine) {
  using G = VelmorGraphicsSettings;
  const std::string p = "VelmorGraphicsEngine_";
  const auto reg = [&](const char* name, VelmorNativeFunction f) {
    machine->RegisterFunction(p + name, f);
  };
  reg("LoadGame", Run<&G::LoadGame>);
  reg("SaveGame", Run<&G::SaveGame>);
  reg("LoadDev", Run<&G::LoadDev>);
  reg("SaveDev", Run<&G::SaveDev>);
  reg("BackupGame", Run<&G::BackupGame>);
  reg("RestoreGame", Run<&G::RestoreGame>);
  reg("BackupDev", Run<&G::BackupDev>);
  reg("RestoreDev", Run<&G::RestoreDev>);
  reg("SetWidth", SetNumber<&G::SetWidth>);
  reg("GetWidth", Number<&G::GetWidth>);
  reg("SetHeight", SetNumber<&G::SetHeight>);
  reg("GetHeight", Number<&G::GetHeight>);
  reg("SetBPP", SetNumber<&G::SetBPP>);
  reg("GetBPP", Number<&G::GetBPP>);
  reg("EnableTNL", Run<&G::EnableTNL>);
  reg("GetTNLEnabled", Flag<&G::GetTNLEnabled>);
  reg("DisableTNL", Run<&G::DisableTNL>);
  reg("GetTNLDisabled", Flag<&G::GetTNLDisabled>);
  reg("EnableVSync", Run<&G::EnableVSync>);
  reg("GetVSyncEnabled", Flag<&G::GetVSyncEnabled>);
  reg("DisableVSync", Run<&G::DisableVSync>);
  reg("GetVSyncDisabled", Flag<&G::GetVSyncDisabled>);
  reg("SetShadowsSetting", SetNumber<&G::SetShadowsSetting>);
  reg("GetShadowsSetting", Number<&G::GetShadowsSetting>);
  reg("EnableDynamicLighting", Run<&G::EnableDynamicLighting>);
  reg("DisableDynamicLighting", Run<&G::DisableDynamicLighting>);
  reg("GetDynamicLightingEnabled", Flag<&G::GetDynamicLightingEnabled>);
  reg("GetDynamicLightingDisabled", Flag<&G::GetDynamicLightingDisabled>);
  reg("EnableDynamicShadows", Run<&G::EnableDynamicShadows>);
  reg("DisableDynamicShadows", Run<&G::DisableDynamicShadows>);
  reg("GetDynamicShadowsEnabled", Flag<&G::GetDynamicShadowsEnabled>);
  reg("GetDynamicShadowsDisabled", Flag<&G::GetDynamicShadowsDisabled>);
  reg("EnableGlowEffects", Run<&G::EnableGlowEffects>);
  reg("DisableGlowEffects", Run<&G::DisableGlowEffects>);
  reg("GetGlowEffectsEnabled", Flag<&G::GetGlowEffectsEnabled>);
  reg("GetGlowEffectsDisabled", Flag<&G::GetGlowEffectsDisabled>);
  reg("Enable32BitTextures", Run<&G::Enable32BitTextures>);
  reg("Get32BitTexturesEnabled", Flag<&G::Get32BitTexturesEnabled>);
  reg("Disable32BitTextures", Run<&G::Disable32BitTextures>);
  reg("Get32BitTexturesDisabled", Flag<&G::Get32BitTexturesDisabled>);
  reg("SetAntiAliasing", SetNumber<&G::SetAntiAliasing>);
  reg("GetAntiAliasing", Number<&G::GetAntiAliasing>);
  reg("SetFiltering", SetNumber<&G::SetFiltering>);
  reg("GetFiltering", Number<&G::GetFiltering>);
  reg("SetWindowed", Run<&G::SetWindowed>);
  reg("GetWindowed", Flag<&G::GetWindowed>);
  reg("SetFullscreen", Run<&G::SetFullscreen>);
  reg("GetFullscreen", Flag<&G::GetFullscreen>);
  reg("CountAvailableAntiAliasModes", Number<&G::CountAvailableAntiAliasModes>);
  reg("GetAntiAliasModeInfo", NumberAt<&G::GetAntiAliasModeInfo>);
  reg("CountAvailableFilteringModes", Number<&G::CountAvailableFilteringModes>);
  reg("GetFilteringModeInfo", FilteringModeInfo);
  reg("CountAvailableDisplayModes", Number<&G::CountAvailableDisplayModes>);
  reg("GetDisplayModeInfo", DisplayModeInfo);
  reg("GetDisplayMode", Number<&G::GetDisplayModeIndex>);
  reg("SetDisplayMode", SetNumber<&G::SetDisplayMode>);
  reg("InstantiateChangesGame", Run<&G::InstantiateChangesGame>);
  reg("InstantiateChangesDev", Run<&G::InstantiateChangesDev>);
  RunBindingScript(machine, "Scripts/Bindings/GraphicsSettings.lua");
  return 0;
}

int Lua_VelmorAudioSettings::Lua_Init(VelmorVirtualMachine* machine) {
  using A = VelmorAudioSettings;
  machine->RegisterFunction("VelmorAudioSettings_Load", Run<&A::Load>);
  machine->RegisterFunction("VelmorAudioSettings_Save", Run<&A::Save>);
  machine->RegisterFunction("VelmorAudioSettings_Backup", Run<&A::Backup>);
  machine->RegisterFunction("VelmorAudioSettings_Restore", Run<&A::Restore>);
  machine->RegisterFunction("VelmorAudioSettings_SetMusicVolume", SetMusicVolume);
  machine->RegisterFunction("VelmorAudioSettings_GetMusicVolume", GetMusicVolume);
  machine->RegisterFunction("VelmorAudioSettings_SetForce2DAudio", SetFlag<&A::SetForce2D>);
  machine->RegisterFunction("VelmorAudioSettings_GetForce2DAudio", Flag<&A::GetForce2D>);
  RunBindingScript(machine, "Scripts/Bindings/AudioSettings.lua");
  return 0;
}

int Lua_VelmorGameSettings::Lua_Init(VelmorVirtualMachine* machine) {
  using S = VelmorGameSettings;
  const auto reg = [machine](const std::string& name, VelmorNativeFunction f) {
    machine->RegisterFunction("VelmorGameSettings_" + name, f);
  };
  reg("Load", Run<&S::Load>);
  reg("Save", Run<&S::Save>);
  reg("Backup", Run<&S::Backup>);
  reg("Restore", Run<&S::Restore>);
  reg("EnableSelectedActorGlow", Run<&S::EnableSelectedActorGlow>);
  reg("DisableSelectedActorGlow", Run<&S::DisableSelectedActorGlow>);
  reg("EnableTileMesh", Run<&S::EnableTileMesh>);
  reg("DisableTileMesh", Run<&S::DisableTileMesh>);
  reg("EnableMouseLagFix", Run<&S::EnableMouseLagFix>);
  reg("DisableMouseLagFix", Run<&S::DisableMouseLagFix>);
  reg("EnableCameraShake", Run<&S::EnableCameraShake>);
  reg("DisableCameraShake", Run<&S::DisableCameraShake>);
  reg("EnableIDCards", Run<&S::EnableIDCards>);
  reg("DisableIDCards", Run<&S::DisableIDCards>);
  reg("EnableFastMovement", Run<&S::EnableFastMovement>);
  reg("DisableFastMovement", Run<&S::DisableFastMovement>);
  reg("IsSelectedActorGlowEnabled", Flag<&S::IsSelectedActorGlowEnabled>);
  reg("IsTileMeshEnabled", Flag<&S::IsTileMeshEnabled>);
  reg("IsMouseLagFixEnabled", Flag<&S::IsMouseLagFixEnabled>);
  reg("IsCameraShakeEnabled", Flag<&S::IsCameraShakeEnabled>);
  reg("AreIDCardsEnabled", Flag<&S::AreIDCardsEnabled>);
  reg("IsFastMovementEnabled", Flag<&S::IsFastMovementEnabled>);
  reg("InstantiateChanges", Run<&S::InstantiateChanges>);
  // The key bindings, for the options screen's key page.
  reg("GetKeyBinding", GetKeyBinding);
  reg("SetKeyBinding", SetKeyBinding);
  RunBindingScript(machine, "Scripts/Bindings/GameSettings.lua");
  return 0;
}
