/*
 * Follows the player through the lessons of a tutorial. SetMode makes one mode active; when the
 * matching action is reported through a method such as MoveButtonPressed, Hook runs the Lua
 * function registered for that mode and marks the mode done. The camera modes first add up the
 * time the camera has been moved and reach Hook once it passes a trigger. All of this works on one
 * array of ModeState indexed by mode number, together with TutorialOn and Mode. SaveToNode and
 * CreateFromNode carry that state to and from XML, so a saved tutorial resumes in the same lesson.
 */
#include "game/script/VelmorTutorialSystem.h"

#include <array>
#include <string>

#include "engine/files/DataFiles.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/core/NumberText.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlText.h"
#include "game/interface/VelmorHUDIndicator.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/app/VelmorTurnServices.h"
#include "game/tactics/LevelDataFiles.h"
#include "game/world/level/VelmorLevel.h"

namespace {

using T = VelmorTutorialSystem;

// The XML names of one mode. key is the stem to which "Time", "Done" and "Active" are added, and
// callback is the full name of the attribute that holds the Lua function's name. The two are
// listed apart because one does not always follow from the other: "CameraZoom" goes with
// "CameraZoomingCallback". Rows are found by mode number, so their order must match the mode
// values.
struct ModeName {
  const char* key;
  const char* callback;
};

// By mode value; [0] is MODE_NONE.
constexpr std::array<ModeName, T::ModeCount + 1> kModes = {{
    {"", ""},
    {"CameraRotation", "CameraRotationCallback"},
    {"CameraZoom", "CameraZoomingCallback"},
    {"CameraPan", "CameraPanningCallback"},
    {"ActorSelection", "ActorSelectionCallback"},
    {"MoveButton", "MoveButtonCallback"},
    {"TurnButton", "TurnButtonCallback"},
    {"UseButton", "UseButtonCallback"},
    {"InventoryButton", "InventoryButtonCallback"},
    {"RunButton", "RunButtonCallback"},
    {"WalkButton", "WalkButtonCallback"},
    {"DuckButton", "DuckButtonCallback"},
    {"ProneButton", "ProneButtonCallback"},
    {"AimedShotButton", "AimedShotButtonCallback"},
    {"SnapShotButton", "SnapShotButtonCallback"},
    {"AutoShotButton", "AutoShotButtonCallback"},
    {"MeleeAttackButton", "MeleeAttackButtonCallback"},
    {"MoveOrder", "MoveOrderCallback"},
    {"TurnOrder", "TurnOrderCallback"},
    {"TurnEnded", "TurnEndedCallback"},
    {"PickUpItem", "PickUpItemCallback"},
    {"EquipWeapon", "EquipWeaponCallback"},
    {"FirearmFired", "FirearmFiredCallback"},
    {"WeaponReloaded", "WeaponReloadedCallback"},
    {"ProjectileThrown", "ProjectileThrownCallback"},
    {"PassiveAttackButton", "PassiveAttackButtonCallback"},
    {"PassiveDefenseButton", "PassiveDefenseButtonCallback"},
    {"ActionCancelled", "ActionCancelledCallback"},
    {"AutoAttack", "AutoAttackCallback"},
    {"MeleeAttack", "MeleeAttackCallback"},
    {"NextUnitButton", "NextUnitButtonCallback"},
    {"PreviousUnitButton", "PreviousUnitButtonCallback"},
    {"LOSInterruption", "LOSInterruptionCallback"},
    {"EquipArmor", "EquipArmorCallback"},
}};

// The file's order after the three camera modes, which come first with their times.
constexpr std::array<int, 30> kFileOrder = {
    T::MODE_ACTOR_SELECTION,     T::MODE_TURNBUTTON,           T::MODE_USEBUTTON,
    T::MODE_DUCKBUTTON,          T::MODE_PRONEBUTTON,          T::MODE_WALKBUTTON,
    T::MODE_RUNBUTTON,           T::MODE_INVENTORYBUTTON,      T::MODE_MOVEBUTTON,
    T::MODE_AIMEDSHOTBUTTON,     T::MODE_SNAPSHOTBUTTON,       T::MODE_AUTOSHOTBUTTON,
    T::MODE_MELEEATTACKBUTTON,   T::MODE_MOVEORDERGIVEN,       T::MODE_TURNORDERGIVEN,
    T::MODE_TURNENDED,           T::MODE_PICKUPITEM,           T::MODE_EQUIPWEAPON,
    T::MODE_FIREARMFIRED,        T::MODE_WEAPONRELOADED,       T::MODE_PROJECTILETHROWN,
    T::MODE_PASSIVEATTACKBUTTON, T::MODE_PASSIVEDEFENSEBUTTON, T::MODE_ACTIONCANCELLED,
    T::MODE_AUTOATTACKDONE,      T::MODE_MELEEATTACKDONE,      T::MODE_NEXTUNITBUTTON,
    T::MODE_PREVIOUSUNITBUTTON,  T::MODE_LOSINTERRUPTION,      T::MODE_EQUIPARMOR};

// What is remembered about one mode while the tutorial runs, and what is saved for it.
struct ModeState {
  // Hook runs the callback while this is 0 and sets it to 1 afterwards, so a lesson answers once
  // until the mark is cleared.
  int done = 0;
  // 1 while the mode is waiting for its action; reports for a mode with any other value are
  // ignored.
  int active = 0;
  // Name of the Lua function to run, looked up in the virtual machine of the current level.
  std::string callback;
  // Sum of the dt values received so far; used by the camera modes alone.
  float time = 0.0f;
};

// Has one slot more than there are modes, so that a mode number is its own index and slot 0 stands
// for MODE_NONE.
std::array<ModeState, T::ModeCount + 1>& Modes() {
  static std::array<ModeState, T::ModeCount + 1> modes;
  return modes;
}

// Turns away MODE_NONE as well as numbers past the end, so the public methods that check it never
// use slot 0.
bool Valid(int mode) {
  return mode >= 1 && mode <= T::ModeCount;
}

// These modes are fulfilled by moving the camera for a while, not by a single event, so they alone
// have a time to keep and save.
bool IsCameraMode(int mode) {
  return mode == T::MODE_CAMERAROTATION || mode == T::MODE_CAMERAZOOM || mode == T::MODE_CAMERAPAN;
}

// Goes further than Activate: callbacks and camera times are wiped too, along with the done and
// active marks.
const velmor::ClassStateReset kTutorialState("VelmorTutorialSystem", velmor::StateLayer::Game, [] {
  Modes() = {};
  VelmorTutorialSystem::TutorialOn = 0;
  VelmorTutorialSystem::Mode = 0;
});

// Camera zoom, for instance, writes CameraZoomTime, CameraZoomDone, CameraZoomActive and
// CameraZoomingCallback. The mode is not checked here, so callers must pass a valid one.
void SaveMode(velmor::xml::XmlElementText& node, int mode) {
  const std::string key = kModes[static_cast<std::size_t>(mode)].key;
  const ModeState& m = Modes()[static_cast<std::size_t>(mode)];
  if (IsCameraMode(mode)) node.SetFloat(key + "Time", m.time);
  node.SetInt(key + "Done", m.done);
  node.SetInt(key + "Active", m.active);
  node.Set(kModes[static_cast<std::size_t>(mode)].callback, m.callback);
}

// The counterpart of SaveMode. The attribute names must be put together in the same way in both,
// or a saved value is not found again.
void LoadMode(const xmlNode* node, int mode) {
  namespace xml = velmor::xml;
  const std::string key = kModes[static_cast<std::size_t>(mode)].key;
  ModeState& m = Modes()[static_cast<std::size_t>(mode)];
  if (IsCameraMode(mode)) {
    m.time = static_cast<float>(velmor::ParseDoublePrefix(xml::Attribute(node, key + "Time")));
  }
  m.done = velmor::ParseIntPrefix(xml::Attribute(node, key + "Done"));
  m.active = velmor::ParseIntPrefix(xml::Attribute(node, key + "Active"));
  m.callback = xml::Attribute(node, kModes[static_cast<std::size_t>(mode)].callback);
}

}  // namespace

int VelmorTutorialSystem::TutorialOn = 0;
int VelmorTutorialSystem::Mode = 0;

// Starts with no lesson selected and no mode active or done. Callbacks are kept, so a script may
// register them before or after this call.
int VelmorTutorialSystem::Activate() {
  TutorialOn = 1;
  ClearDones();
  ClearModes();
  Mode = MODE_NONE;
  return 0;
}

// Leaves modes, marks and callbacks as they are; Hook and CameraHook simply refuse to act while
// TutorialOn is not 1.
int VelmorTutorialSystem::Deactivate() {
  TutorialOn = 0;
  return 0;
}

// CancelMode and EnableMode both act on Mode, so the old mode has to be cancelled before Mode is
// overwritten. Going from 4 to 5 clears the active mark of 4, stores 5 and sets the active mark of
// 5. MODE_NONE or a number out of range leaves the old mode off and activates nothing. The done
// mark is not touched, so a mode already done stays silent until its mark is cleared.
int VelmorTutorialSystem::SetMode(int mode) {
  CancelMode();
  Mode = mode;
  EnableMode();
  return 0;
}

int VelmorTutorialSystem::EnableMode() {
  if (Valid(Mode)) Modes()[static_cast<std::size_t>(Mode)].active = 1;
  return 0;
}

int VelmorTutorialSystem::CancelMode() {
  if (Valid(Mode)) Modes()[static_cast<std::size_t>(Mode)].active = 0;
  return 0;
}

int VelmorTutorialSystem::ClearDones() {
  for (ModeState& m : Modes()) m.done = 0;
  return 0;
}

// Mode itself keeps its number, so a later EnableMode switches the same lesson on again.
int VelmorTutorialSystem::ClearModes() {
  for (ModeState& m : Modes()) m.active = 0;
  return 0;
}

int VelmorTutorialSystem::GetDone(int mode) {
  return Valid(mode) ? Modes()[static_cast<std::size_t>(mode)].done : 0;
}

int VelmorTutorialSystem::GetModeActive(int mode) {
  return Valid(mode) ? Modes()[static_cast<std::size_t>(mode)].active : 0;
}

// Returns a copy, which stays as it is when the callback is changed later.
std::string VelmorTutorialSystem::GetCallback(int mode) {
  return Valid(mode) ? Modes()[static_cast<std::size_t>(mode)].callback : std::string();
}

int VelmorTutorialSystem::SetCallback(int mode, const std::string& name) {
  if (Valid(mode)) Modes()[static_cast<std::size_t>(mode)].callback = name;
  return 0;
}

float VelmorTutorialSystem::GetTime(int mode) {
  return IsCameraMode(mode) ? Modes()[static_cast<std::size_t>(mode)].time : 0.0f;
}

const char* VelmorTutorialSystem::Key(int mode) {
  return Valid(mode) ? kModes[static_cast<std::size_t>(mode)].key : "";
}

// The common end of all action reports. It acts when the tutorial is on and the mode is active and
// not yet done; otherwise the report has no effect, so actions can be reported without asking
// first which lesson is running. The mode is used as an index unchecked and must be a valid one.
int VelmorTutorialSystem::Hook(int mode) {
  ModeState& m = Modes()[static_cast<std::size_t>(mode)];
  if (TutorialOn != 1 || m.active != 1 || m.done != 0) return 0;
  // Opens the bracket that EndPendAllCutscenes closes below. Nothing between the two may return
  // early, or the closing call would be skipped.
  velmor::turnservices::StartPendAllCutscenes(1);
  // The name is copied: the callback may set a new one for this mode.
  const std::string callback = m.callback;
  const auto& level = VelmorGame::CurrentLevel;
  // Without a level or a virtual machine no callback runs, but the mode still counts as done.
  if (level && level->VM) {
    level->VM->RunLuaFunction(callback, 0, -1);
  }
  velmor::turnservices::EndPendAllCutscenes();
  // Set after the callback, so the mark stands even if the callback has cleared the done marks. It
  // goes to the mode passed in and not to Mode, which the callback may already have moved on to
  // the next lesson with SetMode.
  Modes()[static_cast<std::size_t>(mode)].done = 1;
  return 0;
}

int VelmorTutorialSystem::CameraHook(int mode, float dt, float trigger) {
  ModeState& m = Modes()[static_cast<std::size_t>(mode)];
  // The same test as in Hook, made here first so that camera movement outside the lesson does not
  // count towards its time.
  if (TutorialOn != 1 || m.active != 1 || m.done != 0) return 0;
  m.time += dt;
  if (m.time > trigger) Hook(mode);
  return 0;
}

// The three camera reports differ in their mode and trigger time. They are meant to be called
// repeatedly during the movement, each time with the time step to add.
int VelmorTutorialSystem::CameraBeingRotated(float dt) {
  return CameraHook(MODE_CAMERAROTATION, dt, CameraRotationTriggerTime);
}
int VelmorTutorialSystem::CameraBeingZoomed(float dt) {
  return CameraHook(MODE_CAMERAZOOM, dt, CameraZoomTriggerTime);
}
int VelmorTutorialSystem::CameraBeingPanned(float dt) {
  return CameraHook(MODE_CAMERAPAN, dt, CameraPanTriggerTime);
}

// From here on one report is enough: the first one that arrives while its mode is active and not
// done runs the callback.
int VelmorTutorialSystem::ActorIsSelected() {
  return Hook(MODE_ACTOR_SELECTION);
}
int VelmorTutorialSystem::MoveButtonPressed() {
  return Hook(MODE_MOVEBUTTON);
}
int VelmorTutorialSystem::TurnButtonPressed() {
  return Hook(MODE_TURNBUTTON);
}
int VelmorTutorialSystem::UseButtonPressed() {
  return Hook(MODE_USEBUTTON);
}
int VelmorTutorialSystem::InventoryButtonPressed() {
  return Hook(MODE_INVENTORYBUTTON);
}
int VelmorTutorialSystem::RunButtonPressed() {
  return Hook(MODE_RUNBUTTON);
}
int VelmorTutorialSystem::WalkButtonPressed() {
  return Hook(MODE_WALKBUTTON);
}
int VelmorTutorialSystem::DuckButtonPressed() {
  return Hook(MODE_DUCKBUTTON);
}
int VelmorTutorialSystem::ProneButtonPressed() {
  return Hook(MODE_PRONEBUTTON);
}
int VelmorTutorialSystem::AimedShotButtonPressed() {
  return Hook(MODE_AIMEDSHOTBUTTON);
}
int VelmorTutorialSystem::SnapShotButtonPressed() {
  return Hook(MODE_SNAPSHOTBUTTON);
}
int VelmorTutorialSystem::AutoShotButtonPressed() {
  return Hook(MODE_AUTOSHOTBUTTON);
}
int VelmorTutorialSystem::MeleeAttackButtonPressed() {
  return Hook(MODE_MELEEATTACKBUTTON);
}
int VelmorTutorialSystem::MoveOrderGiven() {
  return Hook(MODE_MOVEORDERGIVEN);
}
int VelmorTutorialSystem::TurnOrderGiven() {
  return Hook(MODE_TURNORDERGIVEN);
}
// Answers once like the others, but SetTurnEnded can clear the mark so that a later turn end
// counts again.
int VelmorTutorialSystem::TurnEnded() {
  return Hook(MODE_TURNENDED);
}
int VelmorTutorialSystem::ItemPickedUp() {
  return Hook(MODE_PICKUPITEM);
}
int VelmorTutorialSystem::WeaponEquipped() {
  return Hook(MODE_EQUIPWEAPON);
}
int VelmorTutorialSystem::FirearmFired() {
  return Hook(MODE_FIREARMFIRED);
}
int VelmorTutorialSystem::WeaponReloaded() {
  return Hook(MODE_WEAPONRELOADED);
}
int VelmorTutorialSystem::ProjectileThrown() {
  return Hook(MODE_PROJECTILETHROWN);
}
int VelmorTutorialSystem::PassiveAttackButtonPressed() {
  return Hook(MODE_PASSIVEATTACKBUTTON);
}
int VelmorTutorialSystem::PassiveDefenseButtonPressed() {
  return Hook(MODE_PASSIVEDEFENSEBUTTON);
}
int VelmorTutorialSystem::ActionCancelled() {
  return Hook(MODE_ACTIONCANCELLED);
}
int VelmorTutorialSystem::AutoAttackHappens() {
  return Hook(MODE_AUTOATTACKDONE);
}
int VelmorTutorialSystem::MeleeAttackHappens() {
  return Hook(MODE_MELEEATTACKDONE);
}
int VelmorTutorialSystem::NextUnitButtonPressed() {
  return Hook(MODE_NEXTUNITBUTTON);
}
int VelmorTutorialSystem::PreviousUnitButtonPressed() {
  return Hook(MODE_PREVIOUSUNITBUTTON);
}
int VelmorTutorialSystem::LOSInterruptionOccurs() {
  return Hook(MODE_LOSINTERRUPTION);
}
int VelmorTutorialSystem::ArmorEquipped() {
  return Hook(MODE_EQUIPARMOR);
}

// Defines one named setter per line of the list below, each passing its fixed mode to SetCallback.
// A setter added to the list also needs its declaration in the class. The macro is undefined after
// the list to keep the name out of later code.
#define VELMOR_TUTORIAL_SETTER(Name, ModeValue)             \
  int VelmorTutorialSystem::Name(const std::string& name) { \
    return SetCallback(ModeValue, name);                    \
  }
VELMOR_TUTORIAL_SETTER(SetCameraRotationCallback, MODE_CAMERAROTATION)
VELMOR_TUTORIAL_SETTER(SetCameraZoomingCallback, MODE_CAMERAZOOM)
VELMOR_TUTORIAL_SETTER(SetCameraPanningCallback, MODE_CAMERAPAN)
VELMOR_TUTORIAL_SETTER(SetActorSelectionCallback, MODE_ACTOR_SELECTION)
VELMOR_TUTORIAL_SETTER(SetMoveButtonPressedCallback, MODE_MOVEBUTTON)
VELMOR_TUTORIAL_SETTER(SetTurnButtonPressedCallback, MODE_TURNBUTTON)
VELMOR_TUTORIAL_SETTER(SetUseButtonPressedCallback, MODE_USEBUTTON)
VELMOR_TUTORIAL_SETTER(SetInventoryButtonPressedCallback, MODE_INVENTORYBUTTON)
VELMOR_TUTORIAL_SETTER(SetRunButtonPressedCallback, MODE_RUNBUTTON)
VELMOR_TUTORIAL_SETTER(SetWalkButtonPressedCallback, MODE_WALKBUTTON)
VELMOR_TUTORIAL_SETTER(SetDuckButtonPressedCallback, MODE_DUCKBUTTON)
VELMOR_TUTORIAL_SETTER(SetProneButtonPressedCallback, MODE_PRONEBUTTON)
VELMOR_TUTORIAL_SETTER(SetAimedShotButtonPressedCallback, MODE_AIMEDSHOTBUTTON)
VELMOR_TUTORIAL_SETTER(SetSnapShotButtonPressedCallback, MODE_SNAPSHOTBUTTON)
VELMOR_TUTORIAL_SETTER(SetAutoShotButtonPressedCallback, MODE_AUTOSHOTBUTTON)
VELMOR_TUTORIAL_SETTER(SetMeleeAttackButtonPressedCallback, MODE_MELEEATTACKBUTTON)
VELMOR_TUTORIAL_SETTER(SetMoveOrderGivenCallback, MODE_MOVEORDERGIVEN)
VELMOR_TUTORIAL_SETTER(SetTurnOrderGivenCallback, MODE_TURNORDERGIVEN)
VELMOR_TUTORIAL_SETTER(SetTurnEndedCallback, MODE_TURNENDED)
VELMOR_TUTORIAL_SETTER(SetPickUpItemCallback, MODE_PICKUPITEM)
VELMOR_TUTORIAL_SETTER(SetEquipWeaponCallback, MODE_EQUIPWEAPON)
VELMOR_TUTORIAL_SETTER(SetFirearmFiredCallback, MODE_FIREARMFIRED)
VELMOR_TUTORIAL_SETTER(SetWeaponReloadedCallback, MODE_WEAPONRELOADED)
VELMOR_TUTORIAL_SETTER(SetProjectileThrownCallback, MODE_PROJECTILETHROWN)
VELMOR_TUTORIAL_SETTER(SetPassiveAttackButtonPressedCallback, MODE_PASSIVEATTACKBUTTON)
VELMOR_TUTORIAL_SETTER(SetPassiveDefenseButtonPressedCallback, MODE_PASSIVEDEFENSEBUTTON)
VELMOR_TUTORIAL_SETTER(SetActionCancelledCallback, MODE_ACTIONCANCELLED)
VELMOR_TUTORIAL_SETTER(SetAutoAttackCallback, MODE_AUTOATTACKDONE)
VELMOR_TUTORIAL_SETTER(SetMeleeAttackCallback, MODE_MELEEATTACKDONE)
VELMOR_TUTORIAL_SETTER(SetNextUnitButtonPressedCallback, MODE_NEXTUNITBUTTON)
VELMOR_TUTORIAL_SETTER(SetPreviousUnitButtonPressedCallback, MODE_PREVIOUSUNITBUTTON)
VELMOR_TUTORIAL_SETTER(SetLOSInterruptionCallback, MODE_LOSINTERRUPTION)
#undef VELMOR_TUTORIAL_SETTER

int VelmorTutorialSystem::SetTurnEnded(int value) {
  // 0 lets the next turn end run the callback again, provided the mode is active. Any other value
  // holds it back, because Hook asks for exactly 0. The callback itself is not run here.
  Modes()[MODE_TURNENDED].done = value;
  return 0;
}

int VelmorTutorialSystem::ResetFirearmFired() {
  // Lets a later shot run the callback again without clearing the marks of the other modes, as
  // ClearDones would. The active mark is left alone and must still be 1.
  Modes()[MODE_FIREARMFIRED].done = 0;
  return 0;
}

// The selected mode is written as its number, so renumbering the modes would change the meaning of
// files already saved.
int VelmorTutorialSystem::SaveToNode(velmor::xml::XmlElementText& node) {
  node.Set("Active", TutorialOn == 1 ? "True" : "False");
  node.SetInt("Mode", Mode);
  for (int mode : {MODE_CAMERAROTATION, MODE_CAMERAZOOM, MODE_CAMERAPAN}) SaveMode(node, mode);
  // The camera modes above and the 30 entries of kFileOrder together cover each mode in kModes
  // once. A mode missing from kFileOrder would be neither saved nor loaded.
  for (int mode : kFileOrder) SaveMode(node, mode);
  // The pointing arrow comes back where it was with the tutorial.
  VelmorHUDIndicator::SaveToNode(node);
  return 0;
}

// A null node leaves the whole state unchanged. Otherwise the state of each mode is replaced by
// what the node holds.
int VelmorTutorialSystem::CreateFromNode(const xmlNode* node) {
  if (!node) return 0;
  const std::string active = velmor::xml::Attribute(node, "Active");
  if (active == "True") {
    TutorialOn = 1;
  } else if (active == "False" || active == "Default") {
    TutorialOn = 0;
  }
  // Assigned directly instead of through SetMode, because the active marks are read from the file
  // just below.
  Mode = velmor::ParseIntPrefix(velmor::xml::Attribute(node, "Mode"));
  for (int mode : {MODE_CAMERAROTATION, MODE_CAMERAZOOM, MODE_CAMERAPAN}) LoadMode(node, mode);
  for (int mode : kFileOrder) LoadMode(node, mode);
  VelmorHUDIndicator::LoadFromNode(node);
  return 0;
}

// The folder must end with a separator, since the file name is appended to it as it stands.
int VelmorTutorialSystem::SaveAll(const std::string& folder) {
  namespace datafiles = velmor::datafiles;
  if (datafiles::GetFileType(folder) != datafiles::kFolder) datafiles::CreateFolder(folder);
  velmor::xml::XmlElementText root{"VelmorTutorial", {}, {}};
  SaveToNode(root);
  velmor::tactics::WriteFileReplacing(folder + "Tutorial.xml", velmor::xml::RenderDocument(root));
  return 0;
}

int VelmorTutorialSystem::LoadAll(const std::string& folder) {
  namespace datafiles = velmor::datafiles;
  const std::string file = folder + "Tutorial.xml";
  // A level without the file leaves the tutorial state as it was, and so does a file that yields
  // no document.
  if (datafiles::GetFileType(file) != datafiles::kFile) return 0;
  const velmor::XmlDocument doc = datafiles::ParseXml(file);
  if (doc) CreateFromNode(doc.Root());
  return 0;
}
