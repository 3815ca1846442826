#pragma once
// The tutorial's bookkeeping. A tutorial level's script says which action the player should try
// next (a mode) and names a script function to hear of it; the game calls one hook wherever the
// player performs one of the actions, and the hook runs that function once in the level's machine,
// the first time the action happens while its mode is active. The state is saved with the level
// ("TutorialData/Tutorial.xml") and read back with it. Class-wide; never instantiated.

#include <string>

typedef struct _xmlNode xmlNode;

namespace velmor::xml {
struct XmlElementText;
}

class VelmorTutorialSystem {
 public:
  VelmorTutorialSystem() = delete;

  static constexpr int MODE_NONE = 0;
  static constexpr int MODE_CAMERAROTATION = 1;
  static constexpr int MODE_CAMERAZOOM = 2;
  static constexpr int MODE_CAMERAPAN = 3;
  static constexpr int MODE_ACTOR_SELECTION = 4;
  static constexpr int MODE_MOVEBUTTON = 5;
  static constexpr int MODE_TURNBUTTON = 6;
  static constexpr int MODE_USEBUTTON = 7;
  static constexpr int MODE_INVENTORYBUTTON = 8;
  static constexpr int MODE_RUNBUTTON = 9;
  static constexpr int MODE_WALKBUTTON = 10;
  static constexpr int MODE_DUCKBUTTON = 11;
  static constexpr int MODE_PRONEBUTTON = 12;
  static constexpr int MODE_AIMEDSHOTBUTTON = 13;
  static constexpr int MODE_SNAPSHOTBUTTON = 14;
  static constexpr int MODE_AUTOSHOTBUTTON = 15;
  static constexpr int MODE_MELEEATTACKBUTTON = 16;
  static constexpr int MODE_MOVEORDERGIVEN = 17;
  static constexpr int MODE_TURNORDERGIVEN = 18;
  static constexpr int MODE_TURNENDED = 19;
  static constexpr int MODE_PICKUPITEM = 20;
  static constexpr int MODE_EQUIPWEAPON = 21;
  static constexpr int MODE_FIREARMFIRED = 22;
  static constexpr int MODE_WEAPONRELOADED = 23;
  static constexpr int MODE_PROJECTILETHROWN = 24;
  static constexpr int MODE_PASSIVEATTACKBUTTON = 25;
  static constexpr int MODE_PASSIVEDEFENSEBUTTON = 26;
  static constexpr int MODE_ACTIONCANCELLED = 27;
  static constexpr int MODE_AUTOATTACKDONE = 28;
  static constexpr int MODE_MELEEATTACKDONE = 29;
  static constexpr int MODE_NEXTUNITBUTTON = 30;
  static constexpr int MODE_PREVIOUSUNITBUTTON = 31;
  static constexpr int MODE_LOSINTERRUPTION = 32;
  static constexpr int MODE_EQUIPARMOR = 33;
  static constexpr int ModeCount = 33;

  static constexpr float CameraRotationTriggerTime = 2.0f;
  static constexpr float CameraZoomTriggerTime = 0.25f;
  static constexpr float CameraPanTriggerTime = 2.0f;

  // 1 while the tutorial runs; the current mode.
  static int TutorialOn;
  static int Mode;

  // Turned on with every mode reset, or off (nothing else changes).
  static int Activate();
  static int Deactivate();
  static int IsActive() { return TutorialOn; }
  // Cancels the current mode, makes `mode` current and active.
  static int SetMode(int mode);
  static int EnableMode();
  static int CancelMode();
  static int ClearDones();
  static int ClearModes();

  // Per-mode state (modes 1 to 33; any other mode answers 0, 0.0 or "" and stores nothing).
  static int GetDone(int mode);
  static int GetModeActive(int mode);
  static std::string GetCallback(int mode);
  static int SetCallback(int mode, const std::string& name);
  // The seconds of camera movement counted so far (camera modes only).
  static float GetTime(int mode);
  // The attribute key of a mode ("MoveButton"), "" for any other value.
  static const char* Key(int mode);

  // The hooks: the game calls them where the player performs the action.
  static int CameraBeingRotated(float dt);
  static int CameraBeingZoomed(float dt);
  static int CameraBeingPanned(float dt);
  static int ActorIsSelected();
  static int MoveButtonPressed();
  static int TurnButtonPressed();
  static int UseButtonPressed();
  static int InventoryButtonPressed();
  static int RunButtonPressed();
  static int WalkButtonPressed();
  static int DuckButtonPressed();
  static int ProneButtonPressed();
  static int AimedShotButtonPressed();
  static int SnapShotButtonPressed();
  static int AutoShotButtonPressed();
  static int MeleeAttackButtonPressed();
  static int MoveOrderGiven();
  static int TurnOrderGiven();
  static int TurnEnded();
  static int ItemPickedUp();
  static int WeaponEquipped();
  static int FirearmFired();
  static int WeaponReloaded();
  static int ProjectileThrown();
  static int PassiveAttackButtonPressed();
  static int PassiveDefenseButtonPressed();
  static int ActionCancelled();
  static int AutoAttackHappens();
  static int MeleeAttackHappens();
  static int NextUnitButtonPressed();
  static int PreviousUnitButtonPressed();
  static int LOSInterruptionOccurs();
  static int ArmorEquipped();

  // Callback setters, one per mode but the armour mode.
  static int SetCameraRotationCallback(const std::string& name);
  static int SetCameraZoomingCallback(const std::string& name);
  static int SetCameraPanningCallback(const std::string& name);
  static int SetActorSelectionCallback(const std::string& name);
  static int SetMoveButtonPressedCallback(const std::string& name);
  static int SetTurnButtonPressedCallback(const std::string& name);
  static int SetUseButtonPressedCallback(const std::string& name);
  static int SetInventoryButtonPressedCallback(const std::string& name);
  static int SetRunButtonPressedCallback(const std::string& name);
  static int SetWalkButtonPressedCallback(const std::string& name);
  static int SetDuckButtonPressedCallback(const std::string& name);
  static int SetProneButtonPressedCallback(const std::string& name);
  static int SetAimedShotButtonPressedCallback(const std::string& name);
  static int SetSnapShotButtonPressedCallback(const std::string& name);
  static int SetAutoShotButtonPressedCallback(const std::string& name);
  static int SetMeleeAttackButtonPressedCallback(const std::string& name);
  static int SetMoveOrderGivenCallback(const std::string& name);
  static int SetTurnOrderGivenCallback(const std::string& name);
  static int SetTurnEndedCallback(const std::string& name);
  static int SetPickUpItemCallback(const std::string& name);
  static int SetEquipWeaponCallback(const std::string& name);
  static int SetFirearmFiredCallback(const std::string& name);
  static int SetWeaponReloadedCallback(const std::string& name);
  static int SetProjectileThrownCallback(const std::string& name);
  static int SetPassiveAttackButtonPressedCallback(const std::string& name);
  static int SetPassiveDefenseButtonPressedCallback(const std::string& name);
  static int SetActionCancelledCallback(const std::string& name);
  static int SetAutoAttackCallback(const std::string& name);
  static int SetMeleeAttackCallback(const std::string& name);
  static int SetNextUnitButtonPressedCallback(const std::string& name);
  static int SetPreviousUnitButtonPressedCallback(const std::string& name);
  static int SetLOSInterruptionCallback(const std::string& name);

  // The turn-ended mode's Done flag; the firearm-fired mode's Done flag cleared.
  static int SetTurnEnded(int value);
  static int ResetFirearmFired();

  // folder + "Tutorial.xml" (the folder ends with "/"); the folder is made when missing. Load
  // changes nothing when the file is absent or unreadable (the parse error is logged).
  static int SaveAll(const std::string& folder);
  static int LoadAll(const std::string& folder);
  static int SaveToNode(velmor::xml::XmlElementText& node);
  static int CreateFromNode(const xmlNode* node);

 private:
  // The action hook: runs the mode's callback once while the tutorial is on and the mode active.
  static int Hook(int mode);
  static int CameraHook(int mode, float dt, float trigger);
};
