/*
 * Gives scripts access to the graphics, audio and game settings. Most names are bound straight to
 * a static settings function through a wrapper chosen by signature: Action for a plain call,
 * IntArgument or BooleanArgument for a setter, IntResult or BooleanResult for a getter. Handlers
 * written by hand cover the calls that need a Float, text, an index, several results or a check.
 * The settings themselves stay in their three classes, and nothing is kept here. Each Lua_Init
 * registers its names first and runs its binding script last.
 */
#include "game/script/bindings/VelmorSettingsBindings.h"

#include <cctype>
#include <string>

#include "game/script/bindings/BindingCall.h"
#include "game/shell/settings/VelmorAudioSettings.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/shell/settings/VelmorGraphicsSettings.h"

using velmor::script::Action;
using velmor::script::BindingCall;
using velmor::script::BooleanArgument;
using velmor::script::BooleanResult;
using velmor::script::IntArgument;
using velmor::script::IntResult;
using velmor::script::Register;

namespace {

// Sends back one Int for the mode at the index. The index goes on as the script gave it, with no
// range test here; CountAvailableAntiAliasModes is registered so that a script can learn how many
// modes there are.
int AntiAliasModeInfo(BindingCall& call) {
  const int index = call.Int();
  call.Done();
  return call.ReturnInt(VelmorGraphicsSettings::GetAntiAliasModeInfo(index));
}

// Works like AntiAliasModeInfo, but its result is text, so a script cannot treat the two alike.
int FilteringModeInfo(BindingCall& call) {
  const int index = call.Int();
  call.Done();
  return call.ReturnText(VelmorGraphicsSettings::GetFilteringModeInfo(index));
}

// Width, height, depth and the mode's text, in that order.
int DisplayModeInfo(BindingCall& call) {
  // One index yields four results. They are therefore put into Out one by one and sent together,
  // where the other handlers return a single value.
  const int index = call.Int();
  call.Done();
  // Starting values, so that the script gets 0, 0, 0 and an empty text for whatever
  // GetDisplayModeInfo leaves unset.
  int width = 0, height = 0, depth = 0;
  std::string text;
  VelmorGraphicsSettings::GetDisplayModeInfo(index, width, height, depth, text);
  // Scripts tell the results apart by position, so this order must not change: a mode of 1024 by
  // 768 with depth 32 arrives as 1024, 768, 32 and then its text.
  call.Out().SendInteger(width);
  call.Out().SendInteger(height);
  call.Out().SendInteger(depth);
  call.Out().SendString(text);
  return call.Send();
}

// Applies, backs up and saves at once.
int SetMusicVolume(BindingCall& call) {
  // The Float goes on exactly as given; no range is enforced here.
  const float volume = call.Float();
  call.Done();
  VelmorAudioSettings::SetMusicVolume(volume);
  return 0;
}

// Needs a handler of its own because the result is a Float, while the result wrappers used here
// send an Int or a Boolean.
int GetMusicVolume(BindingCall& call) {
  call.Done();
  return call.ReturnFloat(VelmorAudioSettings::GetMusicVolume());
}

// (binding key) -> the key name bound to it ("" for an unknown binding). The options screen's
// keys page reads and changes the bindings through these two.
int GetKeyBinding(BindingCall& call) {
  // The text names the binding, not a key on the keyboard, and goes on with its case unchanged.
  const std::string key = call.Text();
  call.Done();
  return call.ReturnText(VelmorGameSettings::GetKeyBinding(key));
}

// (binding key, key name) -> Boolean: binds the key name, upper-cased, when both are known; a
// name that stands for no key is refused, so the file never holds a binding the game cannot use.
int SetKeyBinding(BindingCall& call) {
  // Both arguments are text, so only their order tells them apart: first the binding, then the key
  // name.
  const std::string key = call.Text();
  std::string name = call.Text();
  call.Done();
  // Makes "space" and "Space" both "SPACE" before the lookup. The cast to unsigned char is needed
  // because toupper is undefined for negative values other than EOF, and a plain char beyond 127
  // can be negative. The binding's own key keeps its case.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A key code of 0 means that the name stands for no key. SetKeyBinding is then not called at
  // all, so the earlier binding stays in place.
  const int set = VelmorGameSettings::KeyCodeFromKeyString(name) != 0
                      ? VelmorGameSettings::SetKeyBinding(key, name)
                      : 0;
  // Only a result of exactly 1 counts as success. Any other number reaches the script as false,
  // just like a refused name.
  return call.ReturnBool(set == 1 ? 1 : 0);
}

}  // namespace

// Scripts know these functions by the prefix VelmorGraphicsEngine_, although the class is called
// VelmorGraphicsSettings; changing the prefix would break the scripts that call them. Loading,
// saving, backup and restoring each come in a Game and a Dev form, as does InstantiateChanges near
// the end, so the script has to pick the form it means.
int Lua_VelmorGraphicsSettings::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorGraphicsEngine_LoadGame", Action<&VelmorGraphicsSettings::LoadGame>>(machine);
  Register<"VelmorGraphicsEngine_SaveGame", Action<&VelmorGraphicsSettings::SaveGame>>(machine);
  Register<"VelmorGraphicsEngine_LoadDev", Action<&VelmorGraphicsSettings::LoadDev>>(machine);
  Register<"VelmorGraphicsEngine_SaveDev", Action<&VelmorGraphicsSettings::SaveDev>>(machine);
  Register<"VelmorGraphicsEngine_BackupGame", Action<&VelmorGraphicsSettings::BackupGame>>(machine);
  Register<"VelmorGraphicsEngine_RestoreGame", Action<&VelmorGraphicsSettings::RestoreGame>>(
      machine);
  Register<"VelmorGraphicsEngine_BackupDev", Action<&VelmorGraphicsSettings::BackupDev>>(machine);
  Register<"VelmorGraphicsEngine_RestoreDev", Action<&VelmorGraphicsSettings::RestoreDev>>(machine);
  // Width, height and BPP are set one by one here, while SetDisplayMode further down takes a
  // single Int.
  Register<"VelmorGraphicsEngine_SetWidth", IntArgument<&VelmorGraphicsSettings::SetWidth>>(
      machine);
  Register<"VelmorGraphicsEngine_GetWidth", IntResult<&VelmorGraphicsSettings::GetWidth>>(machine);
  Register<"VelmorGraphicsEngine_SetHeight", IntArgument<&VelmorGraphicsSettings::SetHeight>>(
      machine);
  Register<"VelmorGraphicsEngine_GetHeight", IntResult<&VelmorGraphicsSettings::GetHeight>>(
      machine);
  Register<"VelmorGraphicsEngine_SetBPP", IntArgument<&VelmorGraphicsSettings::SetBPP>>(machine);
  Register<"VelmorGraphicsEngine_GetBPP", IntResult<&VelmorGraphicsSettings::GetBPP>>(machine);
  // Switches are bound as two calls without arguments, so a script turns one off by calling its
  // Disable name and not by passing false. Each side has a getter, and the two getters are
  // separate C++ functions that have to be kept in agreement.
  Register<"VelmorGraphicsEngine_EnableTNL", Action<&VelmorGraphicsSettings::EnableTNL>>(machine);
  Register<"VelmorGraphicsEngine_GetTNLEnabled",
           BooleanResult<&VelmorGraphicsSettings::GetTNLEnabled>>(machine);
  Register<"VelmorGraphicsEngine_DisableTNL", Action<&VelmorGraphicsSettings::DisableTNL>>(machine);
  Register<"VelmorGraphicsEngine_GetTNLDisabled",
           BooleanResult<&VelmorGraphicsSettings::GetTNLDisabled>>(machine);
  Register<"VelmorGraphicsEngine_EnableVSync", Action<&VelmorGraphicsSettings::EnableVSync>>(
      machine);
  Register<"VelmorGraphicsEngine_GetVSyncEnabled",
           BooleanResult<&VelmorGraphicsSettings::GetVSyncEnabled>>(machine);
  Register<"VelmorGraphicsEngine_DisableVSync", Action<&VelmorGraphicsSettings::DisableVSync>>(
      machine);
  Register<"VelmorGraphicsEngine_GetVSyncDisabled",
           BooleanResult<&VelmorGraphicsSettings::GetVSyncDisabled>>(machine);
  // This shadows setting is an Int with one setter and one getter, unlike the dynamic shadows
  // below, which follow the Enable and Disable pattern.
  Register<"VelmorGraphicsEngine_SetShadowsSetting",
           IntArgument<&VelmorGraphicsSettings::SetShadowsSetting>>(machine);
  Register<"VelmorGraphicsEngine_GetShadowsSetting",
           IntResult<&VelmorGraphicsSettings::GetShadowsSetting>>(machine);
  Register<"VelmorGraphicsEngine_EnableDynamicLighting",
           Action<&VelmorGraphicsSettings::EnableDynamicLighting>>(machine);
  Register<"VelmorGraphicsEngine_DisableDynamicLighting",
           Action<&VelmorGraphicsSettings::DisableDynamicLighting>>(machine);
  Register<"VelmorGraphicsEngine_GetDynamicLightingEnabled",
           BooleanResult<&VelmorGraphicsSettings::GetDynamicLightingEnabled>>(machine);
  Register<"VelmorGraphicsEngine_GetDynamicLightingDisabled",
           BooleanResult<&VelmorGraphicsSettings::GetDynamicLightingDisabled>>(machine);
  Register<"VelmorGraphicsEngine_EnableDynamicShadows",
           Action<&VelmorGraphicsSettings::EnableDynamicShadows>>(machine);
  Register<"VelmorGraphicsEngine_DisableDynamicShadows",
           Action<&VelmorGraphicsSettings::DisableDynamicShadows>>(machine);
  Register<"VelmorGraphicsEngine_GetDynamicShadowsEnabled",
           BooleanResult<&VelmorGraphicsSettings::GetDynamicShadowsEnabled>>(machine);
  Register<"VelmorGraphicsEngine_GetDynamicShadowsDisabled",
           BooleanResult<&VelmorGraphicsSettings::GetDynamicShadowsDisabled>>(machine);
  Register<"VelmorGraphicsEngine_EnableGlowEffects",
           Action<&VelmorGraphicsSettings::EnableGlowEffects>>(machine);
  Register<"VelmorGraphicsEngine_DisableGlowEffects",
           Action<&VelmorGraphicsSettings::DisableGlowEffects>>(machine);
  Register<"VelmorGraphicsEngine_GetGlowEffectsEnabled",
           BooleanResult<&VelmorGraphicsSettings::GetGlowEffectsEnabled>>(machine);
  Register<"VelmorGraphicsEngine_GetGlowEffectsDisabled",
           BooleanResult<&VelmorGraphicsSettings::GetGlowEffectsDisabled>>(machine);
  Register<"VelmorGraphicsEngine_Enable32BitTextures",
           Action<&VelmorGraphicsSettings::Enable32BitTextures>>(machine);
  Register<"VelmorGraphicsEngine_Get32BitTexturesEnabled",
           BooleanResult<&VelmorGraphicsSettings::Get32BitTexturesEnabled>>(machine);
  Register<"VelmorGraphicsEngine_Disable32BitTextures",
           Action<&VelmorGraphicsSettings::Disable32BitTextures>>(machine);
  Register<"VelmorGraphicsEngine_Get32BitTexturesDisabled",
           BooleanResult<&VelmorGraphicsSettings::Get32BitTexturesDisabled>>(machine);
  // Anti-aliasing and filtering are Ints and not switches; the Count and Info functions further
  // down describe the available modes.
  Register<"VelmorGraphicsEngine_SetAntiAliasing",
           IntArgument<&VelmorGraphicsSettings::SetAntiAliasing>>(machine);
  Register<"VelmorGraphicsEngine_GetAntiAliasing",
           IntResult<&VelmorGraphicsSettings::GetAntiAliasing>>(machine);
  Register<"VelmorGraphicsEngine_SetFiltering", IntArgument<&VelmorGraphicsSettings::SetFiltering>>(
      machine);
  Register<"VelmorGraphicsEngine_GetFiltering", IntResult<&VelmorGraphicsSettings::GetFiltering>>(
      machine);
  // Windowed and Fullscreen follow the pattern of the switches under other names: two calls
  // without arguments, each with its own getter.
  Register<"VelmorGraphicsEngine_SetWindowed", Action<&VelmorGraphicsSettings::SetWindowed>>(
      machine);
  Register<"VelmorGraphicsEngine_GetWindowed", BooleanResult<&VelmorGraphicsSettings::GetWindowed>>(
      machine);
  Register<"VelmorGraphicsEngine_SetFullscreen", Action<&VelmorGraphicsSettings::SetFullscreen>>(
      machine);
  Register<"VelmorGraphicsEngine_GetFullscreen",
           BooleanResult<&VelmorGraphicsSettings::GetFullscreen>>(machine);
  // Three lists of modes follow, each with a count and a handler that describes one entry by
  // index. The description differs by list: an Int for anti-aliasing, a text for filtering and
  // four values for display modes.
  Register<"VelmorGraphicsEngine_CountAvailableAntiAliasModes",
           IntResult<&VelmorGraphicsSettings::CountAvailableAntiAliasModes>>(machine);
  Register<"VelmorGraphicsEngine_GetAntiAliasModeInfo", AntiAliasModeInfo>(machine);
  Register<"VelmorGraphicsEngine_CountAvailableFilteringModes",
           IntResult<&VelmorGraphicsSettings::CountAvailableFilteringModes>>(machine);
  Register<"VelmorGraphicsEngine_GetFilteringModeInfo", FilteringModeInfo>(machine);
  Register<"VelmorGraphicsEngine_CountAvailableDisplayModes",
           IntResult<&VelmorGraphicsSettings::CountAvailableDisplayModes>>(machine);
  Register<"VelmorGraphicsEngine_GetDisplayModeInfo", DisplayModeInfo>(machine);
  // What the script receives is an index and not a description of the mode; GetDisplayModeInfo
  // takes an index and gives the details.
  Register<"VelmorGraphicsEngine_GetDisplayMode",
           IntResult<&VelmorGraphicsSettings::GetDisplayModeIndex>>(machine);
  Register<"VelmorGraphicsEngine_SetDisplayMode",
           IntArgument<&VelmorGraphicsSettings::SetDisplayMode>>(machine);
  // Registered under names of their own, apart from the setters and the save functions, so a
  // script can call them separately.
  Register<"VelmorGraphicsEngine_InstantiateChangesGame",
           Action<&VelmorGraphicsSettings::InstantiateChangesGame>>(machine);
  Register<"VelmorGraphicsEngine_InstantiateChangesDev",
           Action<&VelmorGraphicsSettings::InstantiateChangesDev>>(machine);
  // Comes after the last Register, so that the script finds all the names above.
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/GraphicsSettings.lua");
  return 0;
}

// The Shutdown functions of the three settings types do nothing, because their Init functions keep
// nothing that would need releasing.
int Lua_VelmorGraphicsSettings::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}

// Loading, saving, backup and restoring have a single form here, without the Game and Dev choice
// of the graphics settings.
int Lua_VelmorAudioSettings::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorAudioSettings_Load", Action<&VelmorAudioSettings::Load>>(machine);
  Register<"VelmorAudioSettings_Save", Action<&VelmorAudioSettings::Save>>(machine);
  Register<"VelmorAudioSettings_Backup", Action<&VelmorAudioSettings::Backup>>(machine);
  Register<"VelmorAudioSettings_Restore", Action<&VelmorAudioSettings::Restore>>(machine);
  Register<"VelmorAudioSettings_SetMusicVolume", SetMusicVolume>(machine);
  Register<"VelmorAudioSettings_GetMusicVolume", GetMusicVolume>(machine);
  // One name takes the Boolean for both directions, so a script passes false to switch it off. The
  // script name ends in Audio, while the C++ function is just SetForce2D.
  Register<"VelmorAudioSettings_SetForce2DAudio",
           BooleanArgument<&VelmorAudioSettings::SetForce2D>>(machine);
  Register<"VelmorAudioSettings_GetForce2DAudio", BooleanResult<&VelmorAudioSettings::GetForce2D>>(
      machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/AudioSettings.lua");
  return 0;
}

int Lua_VelmorAudioSettings::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}

// Registers loading and saving, the key bindings and six switches. Each switch has an Enable call,
// a Disable call and one getter.
int Lua_VelmorGameSettings::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorGameSettings_Load", Action<&VelmorGameSettings::Load>>(machine);
  Register<"VelmorGameSettings_Save", Action<&VelmorGameSettings::Save>>(machine);
  Register<"VelmorGameSettings_Backup", Action<&VelmorGameSettings::Backup>>(machine);
  Register<"VelmorGameSettings_Restore", Action<&VelmorGameSettings::Restore>>(machine);
  // Both names lead to the handlers above and not straight to VelmorGameSettings. Binding
  // SetKeyBinding directly would skip the upper-casing and the test for a known key name.
  Register<"VelmorGameSettings_GetKeyBinding", GetKeyBinding>(machine);
  Register<"VelmorGameSettings_SetKeyBinding", SetKeyBinding>(machine);
  Register<"VelmorGameSettings_EnableSelectedActorGlow",
           Action<&VelmorGameSettings::EnableSelectedActorGlow>>(machine);
  Register<"VelmorGameSettings_DisableSelectedActorGlow",
           Action<&VelmorGameSettings::DisableSelectedActorGlow>>(machine);
  Register<"VelmorGameSettings_EnableTileMesh", Action<&VelmorGameSettings::EnableTileMesh>>(
      machine);
  Register<"VelmorGameSettings_DisableTileMesh", Action<&VelmorGameSettings::DisableTileMesh>>(
      machine);
  Register<"VelmorGameSettings_EnableMouseLagFix", Action<&VelmorGameSettings::EnableMouseLagFix>>(
      machine);
  Register<"VelmorGameSettings_DisableMouseLagFix",
           Action<&VelmorGameSettings::DisableMouseLagFix>>(machine);
  Register<"VelmorGameSettings_EnableCameraShake", Action<&VelmorGameSettings::EnableCameraShake>>(
      machine);
  Register<"VelmorGameSettings_DisableCameraShake",
           Action<&VelmorGameSettings::DisableCameraShake>>(machine);
  Register<"VelmorGameSettings_EnableIDCards", Action<&VelmorGameSettings::EnableIDCards>>(machine);
  Register<"VelmorGameSettings_DisableIDCards", Action<&VelmorGameSettings::DisableIDCards>>(
      machine);
  Register<"VelmorGameSettings_EnableFastMovement",
           Action<&VelmorGameSettings::EnableFastMovement>>(machine);
  Register<"VelmorGameSettings_DisableFastMovement",
           Action<&VelmorGameSettings::DisableFastMovement>>(machine);
  // Unlike the graphics switches, these have no getter for the disabled side, so a script negates
  // the result instead.
  Register<"VelmorGameSettings_IsSelectedActorGlowEnabled",
           BooleanResult<&VelmorGameSettings::IsSelectedActorGlowEnabled>>(machine);
  Register<"VelmorGameSettings_IsTileMeshEnabled",
           BooleanResult<&VelmorGameSettings::IsTileMeshEnabled>>(machine);
  Register<"VelmorGameSettings_IsMouseLagFixEnabled",
           BooleanResult<&VelmorGameSettings::IsMouseLagFixEnabled>>(machine);
  Register<"VelmorGameSettings_IsCameraShakeEnabled",
           BooleanResult<&VelmorGameSettings::IsCameraShakeEnabled>>(machine);
  // The one getter here that begins with Are and not Is; scripts have to use that spelling.
  Register<"VelmorGameSettings_AreIDCardsEnabled",
           BooleanResult<&VelmorGameSettings::AreIDCardsEnabled>>(machine);
  Register<"VelmorGameSettings_IsFastMovementEnabled",
           BooleanResult<&VelmorGameSettings::IsFastMovementEnabled>>(machine);
  // Has one form only, where the graphics settings have one for Game and one for Dev.
  Register<"VelmorGameSettings_InstantiateChanges",
           Action<&VelmorGameSettings::InstantiateChanges>>(machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/GameSettings.lua");
  return 0;
}

int Lua_VelmorGameSettings::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
