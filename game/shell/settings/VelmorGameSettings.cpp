/*
 * Holds the gameplay switches and key bindings as two copies of one Values struct: Current, which
 * the setters change, and Saved, which Backup fills and Restore copies back. Fixed tables give the
 * INI key and default of each value, and their row order is also the index into Values. The
 * setters only change Current; saving, backing up and applying are separate calls.
 * InstantiateChanges compares the two copies and calls the functions in Links, so it has to run
 * before Backup makes the copies equal.
 */
#include "game/shell/settings/VelmorGameSettings.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "foundation/constants/qnConstants.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/ini/INIFileManager.h"

namespace {

constexpr const char* kFile = "Game";
constexpr const char* kGameSection = "Game";
constexpr const char* kKeySection = "KeyControls";

struct SwitchDef {
  const char* key;
  // Serves twice: as the start value through Defaults, and as the value Load passes for a missing
  // key, so both give the same result.
  int def;
};

// File order of section "Game".
constexpr std::array<SwitchDef, VelmorGameSettings::kSwitchCount> kSwitches = {{
    {"ShowTileMesh", 1},
    {"ShowSelectedActorGlow", 1},
    {"ShowIDCard", 0},
    {"MouseLagFix", 0},
    {"CameraShake", 0},
    {"FastMovement", 1},
}};
// Each enumerator is a row number in kSwitches: kIDCard is 2, the row "ShowIDCard". Keep both in
// the same order, or EnableIDCards would set a different switch from the one saved under that key.
enum SwitchIndex {
  kTileMesh,
  kSelectedActorGlow,
  kIDCard,
  kMouseLagFix,
  kCameraShake,
  kFastMovement
};

// Position ties a key to its default and its stored value: entry 10 is "HUDMove",
// kBindingDefaults[10] is "KEY_M", and both belong to bindings[10]. A new binding needs the same
// place in both lists and a higher kBindingCount.
const std::array<const char*, VelmorGameSettings::kBindingCount> kBindingKeys = {
    "PanCameraLeft",     "PanCameraRight", "PanCameraUp",      "PanCameraDown", "RotateCameraLeft",
    "RotateCameraRight", "RotateCameraUp", "RotateCameraDown", "ZoomCameraIn",  "ZoomCameraOut",
    "HUDMove",           "HUDTurn",        "HUDUse",           "HUDInventory",  "HUDRun",
    "HUDStand",          "HUDDuck",        "HUDProne",         "HUDAutoShot",   "HUDAimedShot",
    "HUDSnapShot",       "HUDMeleeAttack", "HUDPreviousUnit",  "HUDNextUnit",   "HUDPassiveAttack",
    "HUDPassiveDefense",
};

constexpr std::array<const char*, VelmorGameSettings::kBindingCount> kBindingDefaults = {
    "KEY_LEFTARROW", "KEY_RIGHTARROW", "KEY_UPARROW",     "KEY_DOWNARROW",
    "KEY_NUMPAD4",   "KEY_NUMPAD6",    "KEY_NUMPAD8",     "KEY_NUMPAD2",
    "KEY_PAGEUP",    "KEY_PAGEDOWN",   "KEY_M",           "KEY_T",
    "KEY_U",         "KEY_I",          "KEY_R",           "KEY_W",
    "KEY_D",         "KEY_P",          "KEY_Z",           "KEY_A",
    "KEY_S",         "KEY_H",          "KEY_LEFTBRACKET", "KEY_RIGHTBRACKET",
    "KEY_O",         "KEY_K",
};

struct KeyName {
  const char* name;
  int code;
};

// The names the settings accept, each the scan code of the engine constant with the same suffix.
// The 7 key has no name.
// clang-format off
#define VELMOR_KEY(suffix) KeyName{"KEY_" #suffix, qnConstants::KEYPRESS_##suffix}
// Both lookups scan from the front, so if two names shared a code, KeyStringFromKeyCode would
// answer with the earlier one. The size must match the rows, since an unfilled row would have a
// null name, which cannot be compared with a string.
constexpr std::array<KeyName, 81> kKeyNames = {
    VELMOR_KEY(1), VELMOR_KEY(2), VELMOR_KEY(3), VELMOR_KEY(4), VELMOR_KEY(5), VELMOR_KEY(6),
    VELMOR_KEY(8), VELMOR_KEY(9), VELMOR_KEY(0), VELMOR_KEY(MINUS), VELMOR_KEY(ADD),
    VELMOR_KEY(BACKSPACE), VELMOR_KEY(Q), VELMOR_KEY(W), VELMOR_KEY(E), VELMOR_KEY(R),
    VELMOR_KEY(T), VELMOR_KEY(Y), VELMOR_KEY(U), VELMOR_KEY(I), VELMOR_KEY(O), VELMOR_KEY(P),
    VELMOR_KEY(LEFTBRACKET), VELMOR_KEY(RIGHTBRACKET), VELMOR_KEY(A), VELMOR_KEY(S),
    VELMOR_KEY(D), VELMOR_KEY(F), VELMOR_KEY(G), VELMOR_KEY(H), VELMOR_KEY(J), VELMOR_KEY(K),
    VELMOR_KEY(L), VELMOR_KEY(COLON), VELMOR_KEY(SEMICOLON), VELMOR_KEY(APOSTROPHE),
    VELMOR_KEY(RETURN), VELMOR_KEY(SLASH), VELMOR_KEY(Z), VELMOR_KEY(X), VELMOR_KEY(C),
    VELMOR_KEY(V), VELMOR_KEY(B), VELMOR_KEY(N), VELMOR_KEY(M), VELMOR_KEY(COMMA),
    VELMOR_KEY(PERIOD), VELMOR_KEY(BACKSLASH), VELMOR_KEY(RIGHTSHIFT), VELMOR_KEY(LEFTSHIFT),
    VELMOR_KEY(LEFTCONTROL), VELMOR_KEY(RIGHTCONTROL), VELMOR_KEY(F1), VELMOR_KEY(F2),
    VELMOR_KEY(F3), VELMOR_KEY(F4), VELMOR_KEY(F5), VELMOR_KEY(F6), VELMOR_KEY(F7),
    VELMOR_KEY(F8), VELMOR_KEY(F9), VELMOR_KEY(F10), VELMOR_KEY(F11), VELMOR_KEY(F12),
    VELMOR_KEY(END), VELMOR_KEY(LEFTARROW), VELMOR_KEY(RIGHTARROW), VELMOR_KEY(UPARROW),
    VELMOR_KEY(DOWNARROW), VELMOR_KEY(PAGEUP), VELMOR_KEY(PAGEDOWN), VELMOR_KEY(NUMPAD0),
    VELMOR_KEY(NUMPAD1), VELMOR_KEY(NUMPAD2), VELMOR_KEY(NUMPAD3), VELMOR_KEY(NUMPAD4),
    VELMOR_KEY(NUMPAD5), VELMOR_KEY(NUMPAD6), VELMOR_KEY(NUMPAD7), VELMOR_KEY(NUMPAD8),
    VELMOR_KEY(NUMPAD9),
};
#undef VELMOR_KEY
// clang-format on

struct Values {
  std::array<int, VelmorGameSettings::kSwitchCount> switches{};
  // Holds key names, not codes; KeyCodeFromKeyString turns one into a code.
  std::array<std::string, VelmorGameSettings::kBindingCount> bindings;
};

Values Defaults() {
  Values v;
  for (std::size_t i = 0; i < kSwitches.size(); ++i) v.switches[i] = kSwitches[i].def;
  for (std::size_t i = 0; i < kBindingDefaults.size(); ++i) v.bindings[i] = kBindingDefaults[i];
  return v;
}

// Built on first use, so a caller that runs during the static initialisation of another source
// file still finds the defaults in place. Saved works the same way.
Values& Current() {
  static Values v = Defaults();
  return v;
}

Values& Saved() {
  static Values v = Defaults();
  return v;
}

// Returns a reference into Current, so SetSwitch can assign through it; Saved stays untouched
// until the next Backup.
int& Switch(SwitchIndex i) {
  return Current().switches[i];
}

int SetSwitch(SwitchIndex i, int value) {
  Switch(i) = value;
  return 0;
}

// Matches the binding key exactly, case included, unlike key names, which KeyCodeFromKeyString
// upper-cases first. The answer -1 must be tested before the cast to std::size_t, where it would
// become a huge index.
int BindingIndex(const std::string& key) {
  for (std::size_t i = 0; i < kBindingKeys.size(); ++i) {
    if (key == kBindingKeys[i]) return static_cast<int>(i);
  }
  return -1;
}

void Call(const std::function<void()>& link) {
  if (link) link();
}

}  // namespace

VelmorGameSettings::GameLinks VelmorGameSettings::Links;

int VelmorGameSettings::Load() {
  Values& v = Current();
  for (std::size_t i = 0; i < kSwitches.size(); ++i) {
    v.switches[i] =
        INIFileManager::ReadInt(kFile, kGameSection, kSwitches[i].key, kSwitches[i].def);
  }
  for (std::size_t i = 0; i < kBindingKeys.size(); ++i) {
    v.bindings[i] =
        INIFileManager::ReadString(kFile, kKeySection, kBindingKeys[i], kBindingDefaults[i]);
  }
  // Makes both copies equal, so InstantiateChanges sees no changed switch right after a load.
  Backup();
  return 0;
}

int VelmorGameSettings::Save() {
  const Values& v = Current();
  for (std::size_t i = 0; i < kSwitches.size(); ++i) {
    INIFileManager::WriteInt(kFile, kGameSection, kSwitches[i].key, v.switches[i]);
  }
  for (std::size_t i = 0; i < kBindingKeys.size(); ++i) {
    INIFileManager::WriteString(kFile, kKeySection, kBindingKeys[i], v.bindings[i]);
  }
  INIFileManager::SaveFile(kFile);
  return 0;
}

int VelmorGameSettings::Backup() {
  Saved() = Current();
  return 0;
}

// Changes the stored values only; no link is called, so the running game is not told.
int VelmorGameSettings::Restore() {
  Current() = Saved();
  return 0;
}

// Example: with ShowTileMesh saved as 1 and now 0, HideTileMesh is called once per call of this
// method until Backup or Restore makes the copies equal. The mouse lag, camera shake and fast
// movement switches have no link here.
int VelmorGameSettings::InstantiateChanges() {
  const Values& now = Current();
  const Values& before = Saved();
  if (now.switches[kTileMesh] != before.switches[kTileMesh]) {
    // A value other than 0 or 1, which a file could supply, calls neither link.
    if (now.switches[kTileMesh] == 1) Call(Links.ShowTileMesh);
    if (now.switches[kTileMesh] == 0) Call(Links.HideTileMesh);
  }
  if (now.switches[kSelectedActorGlow] != before.switches[kSelectedActorGlow]) {
    if (now.switches[kSelectedActorGlow] == 1) Call(Links.EnableSelectionOutline);
    if (now.switches[kSelectedActorGlow] == 0) Call(Links.DisableSelectionOutline);
  }
  // Not compared with the saved copy: the overlays are hidden on each call while the switch is not
  // 1. Turning the cards on calls nothing here.
  if (now.switches[kIDCard] != 1) Call(Links.HideAllIDCardOverlays);
  return 0;
}

int VelmorGameSettings::EnableFastMovement() {
  return SetSwitch(kFastMovement, 1);
}
int VelmorGameSettings::DisableFastMovement() {
  return SetSwitch(kFastMovement, 0);
}
int VelmorGameSettings::IsFastMovementEnabled() {
  return Switch(kFastMovement);
}
int VelmorGameSettings::EnableIDCards() {
  return SetSwitch(kIDCard, 1);
}
int VelmorGameSettings::DisableIDCards() {
  return SetSwitch(kIDCard, 0);
}
int VelmorGameSettings::AreIDCardsEnabled() {
  return Switch(kIDCard);
}
int VelmorGameSettings::EnableTileMesh() {
  return SetSwitch(kTileMesh, 1);
}
int VelmorGameSettings::DisableTileMesh() {
  return SetSwitch(kTileMesh, 0);
}
int VelmorGameSettings::IsTileMeshEnabled() {
  return Switch(kTileMesh);
}
int VelmorGameSettings::EnableSelectedActorGlow() {
  return SetSwitch(kSelectedActorGlow, 1);
}
int VelmorGameSettings::DisableSelectedActorGlow() {
  return SetSwitch(kSelectedActorGlow, 0);
}
int VelmorGameSettings::IsSelectedActorGlowEnabled() {
  return Switch(kSelectedActorGlow);
}
int VelmorGameSettings::EnableMouseLagFix() {
  return SetSwitch(kMouseLagFix, 1);
}
int VelmorGameSettings::DisableMouseLagFix() {
  return SetSwitch(kMouseLagFix, 0);
}
int VelmorGameSettings::IsMouseLagFixEnabled() {
  return Switch(kMouseLagFix);
}
int VelmorGameSettings::EnableCameraShake() {
  return SetSwitch(kCameraShake, 1);
}
int VelmorGameSettings::DisableCameraShake() {
  return SetSwitch(kCameraShake, 0);
}
int VelmorGameSettings::IsCameraShakeEnabled() {
  return Switch(kCameraShake);
}

// Example: "key_m" becomes "KEY_M" and gives that row's code, while "KEY_7" has no row and gives
// 0.
int VelmorGameSettings::KeyCodeFromKeyString(const std::string& name) {
  std::string upper = name;
  // Only ASCII letters change: key names are ASCII, and other bytes must not match by accident.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) {
    // The unsigned parameter matters: std::toupper is undefined for negative values other than
    // EOF, which a plain char above 127 could produce.
    return c < 128 ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
  });
  for (const KeyName& k : kKeyNames) {
    if (upper == k.name) return k.code;
  }
  return 0;
}

std::string VelmorGameSettings::KeyStringFromKeyCode(int code) {
  for (const KeyName& k : kKeyNames) {
    if (code == k.code) return k.name;
  }
  return "";
}

std::string VelmorGameSettings::GetKeyBinding(const std::string& key) {
  const int i = BindingIndex(key);
  return i < 0 ? std::string() : Current().bindings[static_cast<std::size_t>(i)];
}

// Stores the name as given, without looking it up in kKeyNames. The change lives in Current only,
// so Restore undoes it unless Backup ran in between, and Save is needed to keep it.
int VelmorGameSettings::SetKeyBinding(const std::string& key, const std::string& keyName) {
  const int i = BindingIndex(key);
  if (i < 0) return 0;
  Current().bindings[static_cast<std::size_t>(i)] = keyName;
  return 1;
}

const std::array<const char*, VelmorGameSettings::kBindingCount>&
VelmorGameSettings::KeyBindingNames() {
  return kBindingKeys;
}

// Resets both copies, so a later Restore cannot bring old values back. Links are left alone here.
void VelmorGameSettings::ResetToDefaults() {
  Current() = Defaults();
  Saved() = Defaults();
}

namespace {
// Unlike ResetToDefaults alone, this also empties the links; InstantiateChanges then skips each
// one until InstallGameSettingsLinks fills them again.
const velmor::ClassStateReset kSettingsState("VelmorGameSettings", velmor::StateLayer::Game, [] {
  VelmorGameSettings::ResetToDefaults();
  VelmorGameSettings::Links = {};
});
}  // namespace
