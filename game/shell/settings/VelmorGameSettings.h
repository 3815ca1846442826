#pragma once
// The gameplay switches and the key bindings of the options screen, kept in file "Game" of the
// INI store (sections "Game" and "KeyControls"). Never instantiated: the values are class-wide,
// with a backup copy so that the options screen can compare, cancel and apply.

#include <array>
#include <functional>
#include <string>

class VelmorGameSettings {
 public:
  VelmorGameSettings() = delete;

  static constexpr int kSwitchCount = 6;
  static constexpr int kBindingCount = 26;

  // Reads the six switches, then the 26 bindings (missing keys are written with their defaults),
  // then Backup. Always 0.
  static int Load();
  // Writes every value in the same order and saves file "Game".
  static int Save();
  static int Backup();
  static int Restore();
  // Carries the switches that changed since the last Backup into the running game.
  static int InstantiateChanges();

  static int EnableFastMovement();
  static int DisableFastMovement();
  static int IsFastMovementEnabled();
  static int EnableIDCards();
  static int DisableIDCards();
  static int AreIDCardsEnabled();
  static int EnableTileMesh();
  static int DisableTileMesh();
  static int IsTileMeshEnabled();
  static int EnableSelectedActorGlow();
  static int DisableSelectedActorGlow();
  static int IsSelectedActorGlowEnabled();
  static int EnableMouseLagFix();
  static int DisableMouseLagFix();
  static int IsMouseLagFixEnabled();
  static int EnableCameraShake();
  static int DisableCameraShake();
  static int IsCameraShakeEnabled();

  // The key code of a key name, upper-cased first; 0 for a name not in the list.
  static int KeyCodeFromKeyString(const std::string& name);
  // The key name of a code; "" for a code without a name.
  static std::string KeyStringFromKeyCode(int code);

  // The bindings by their key in section "KeyControls" ("PanCameraLeft" ...). Reading an unknown
  // key gives ""; setting one does nothing (answers 0 either way, 1 when set).
  static std::string GetKeyBinding(const std::string& key);
  static int SetKeyBinding(const std::string& key, const std::string& keyName);
  // The binding keys in file order.
  static const std::array<const char*, kBindingCount>& KeyBindingNames();

  // What InstantiateChanges reaches in the running game: the current level's path system, the
  // current player's selected actor and the ID cards. The game object fills these in once those
  // subsystems exist; each one checks for itself that its level, player or actor is there. An
  // unset link is skipped.
  struct GameLinks {
    std::function<void()> ShowTileMesh;             // path system ShowTileMesh(1)
    std::function<void()> HideTileMesh;             // path system HideTileMesh(1)
    std::function<void()> EnableSelectionOutline;   // bound actor EnableSelectionOutline
    std::function<void()> DisableSelectionOutline;  // bound actor DisableSelectionOutline(1)
    std::function<void()> HideAllIDCardOverlays;    // VelmorActorIDCard.HideAllOverlays
  };
  static GameLinks Links;

  // Every value back to its default, backup included (start-up state; used by tests).
  static void ResetToDefaults();
};
