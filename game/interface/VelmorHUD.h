#pragma once
// The main game HUD: binds the HUD interface's gadgets (found by name once) to the tactical game.
// It shows the selected soldier's statistics, bars, portrait, weapon and armour, enables exactly
// the action buttons that soldier can use and checks the buttons of its stance and of the game's
// action mode, and turns button presses and hot keys into game commands. Class-wide only.
//
// A gadget the HUD file lacks (or has as another kind) stays none and every operation on it is
// skipped, so a damaged HUD file costs its buttons, not the game.

#include <memory>
#include <string>

class VelmorActor;
class VelmorGUIGadget;
class VelmorGUIImageMapRolloverCheckbox;
class VelmorGUIImageMapCircularRolloverButton;
class VelmorGUIButton;
class VelmorGUILabel;
class VelmorGUICanvas;
class VelmorGUIHorizontalBar;
class VelmorGUIRadialBar;
class VelmorInterface;
class VelmorTexture;
struct qnUVSection;

class VelmorHUD {
 public:
  VelmorHUD() = delete;

  // The 16 action buttons, in the order of their hot keys (move to melee are the first twelve).
  enum ActionButton {
    Move,
    Turn,
    Use,
    Inventory,
    Run,
    Stand,
    Ducked,
    Prone,
    AutoShot,
    AimedShot,
    SnapShot,
    MeleeAttack,
    PreviousUnit,
    NextUnit,
    PassiveAttack,
    PassiveDefend,
    ActionButtonCount
  };
  // The gadget name of each action button.
  static const char* ButtonName(ActionButton button);

  // ---- The gadgets (none until GetButtons) ----
  static std::shared_ptr<VelmorGUIImageMapRolloverCheckbox> Button(ActionButton button);
  static std::shared_ptr<VelmorGUIImageMapCircularRolloverButton> OptionsButton();
  static std::shared_ptr<VelmorGUIImageMapCircularRolloverButton> EndTurnButton();
  static std::shared_ptr<VelmorGUIButton> ShowHideMissionButton();
  static std::shared_ptr<VelmorGUIButton> NewEnemiesButton();
  static std::shared_ptr<VelmorGUILabel> UnitNameLabel();
  static std::shared_ptr<VelmorGUICanvas> UnitPortraitCanvas();

  // The HUD interface: the one the interface manager loaded from "MainGameInterface".
  static std::shared_ptr<VelmorInterface> Interface();

  static int GetButtons();
  static int GetThirdPartyButtons();
  static int NullifyButtons();
  static int EnableAllButtons(int markRecent);
  static int DisableAllButtons(int keepMenuButtons);
  static int DisableStateAllButtons();
  // Nothing in the game calls it; it completes the class's operations.
  static int EnableStateAllButtons();
  static int DisableAllWeaponButtons();
  // Nothing in the game calls it; it completes the class's operations.
  static int EnableAllWeaponButtons();

  static int MoveButtonPressed(int x, int y);
  static int TurnButtonPressed(int x, int y);
  static int UseButtonPressed(int x, int y);
  static int InventoryButtonPressed(int x, int y);
  static int RunStanceButtonPressed(int x, int y);
  static int StandingStanceButtonPressed(int x, int y);
  static int DuckedStanceButtonPressed(int x, int y);
  static int ProneStanceButtonPressed(int x, int y);
  static int AutoShotButtonPressed(int x, int y);
  static int AimedShotButtonPressed(int x, int y);
  static int SnapShotButtonPressed(int x, int y);
  static int MeleeAttackButtonPressed(int x, int y);
  static int PreviousUnitButtonPressed(int x, int y);
  static int NextUnitButtonPressed(int x, int y);
  static int PassiveAttackButtonPressed(int x, int y);
  static int PassiveDefendButtonPressed(int x, int y);

  static int HideAllStatLabels();
  static int ToggleScanner();
  static int SetScannerAngle(float angle);
  static int SetPortraitImage(const std::shared_ptr<VelmorTexture>& texture,
                              const std::shared_ptr<qnUVSection>& section);
  static int PopulateStatLabels(const std::shared_ptr<VelmorActor>& actor);
  static int HideAllBars();
  static int PopulateBars(const std::shared_ptr<VelmorActor>& actor);
  static int CheckAllTutorialProhibitions();
  static int SetToActor(const std::shared_ptr<VelmorActor>& actor);

  // Why the action button is disabled, as the player reads it; empty while it is enabled.
  static std::string DisabledReason(ActionButton button);
  // Once a step after the GUI: each action button's caption label is drawn greyed while its button
  // is disabled, and while the mouse rests on a disabled action button (which takes no mouse
  // events of its own) the action preview says why it is disabled; leaving it hides that.
  static int UpdateDisabledButtons();

  static int SetupKeyResponses();
  static int DisableAllKeyResponses();
  static int EnableAllKeyResponses();

  static int ScannerOn();
  // Nothing in the game calls it; it completes the class's operations.
  static float ScannerAngle();
};
