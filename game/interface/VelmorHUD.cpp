/*
 * Runs the in-game HUD: it finds the gadgets by name, answers button presses and hot keys, and
 * repaints the panel for the selected soldier. GetButtons fills one shared set of gadget pointers
 * and NullifyButtons empties it; a gadget that was not found is skipped when it would be used. A
 * press first tells the tutorial, then changes the action mode, the stance, the selection or the
 * action queue. SetToActor rebuilds the button states from scratch: it enables everything, then
 * takes away what the soldier, the turn, the mission's result or the tutorial rules out.
 * UpdateDisabledButtons then brings the captions into line and explains a disabled button under
 * the mouse.
 */
#include "game/interface/VelmorHUD.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/resources/VelmorTexture.h"
#include "foundation/core/ClassStateRegistry.h"
#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorActionPreview.h"
#include "game/interface/VelmorHUDIndicator.h"
#include "game/interface/VelmorUnitScanner.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/script/tutorial/VelmorTutorialFunctions.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/tactics/VelmorKeyResponseManager.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "gui/gadgets/VelmorGUIButton.h"
#include "gui/gadgets/VelmorGUICanvas.h"
#include "gui/gadgets/VelmorGUIHorizontalBar.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/gadgets/VelmorGUILabel.h"
#include "gui/gadgets/VelmorGUIObjectIndicator.h"
#include "gui/gadgets/VelmorGUIRadialBar.h"
#include "gui/input/VelmorGUIMouse.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"

namespace {

using Checkbox = VelmorGUIImageMapRolloverCheckbox;
using MenuButton = VelmorGUIImageMapCircularRolloverButton;

// The position in this table is the ActionButton value, and the hint names, hot keys and button
// functions are indexed the same way, so a new button needs an entry at the same place in each.
// The names must contain "Button", because GetButtons derives the caption names by replacing that
// word.
constexpr std::array<const char*, VelmorHUD::ActionButtonCount> kButtonNames = {
    "MoveButton",         "TurnButton",      "UseButton",           "InventoryButton",
    "RunButton",          "StandButton",     "DuckedButton",        "ProneButton",
    "AutoShotButton",     "AimedShotButton", "SnapShotButton",      "MeleeAttackButton",
    "PreviousUnitButton", "NextUnitButton",  "PassiveAttackButton", "PassiveDefendButton"};

// The nine stat labels in the order of their captions.
enum StatLabel {
  // These values index the label names, both caption tables and the value list in
  // PopulateStatLabels; a change of order has to be made in all of them. StatLabelCount stays last
  // because it sizes the arrays.
  Strength,
  Agility,
  Endurance,
  Speed,
  Reactions,
  MeleeSkill,
  PistolSkill,
  RifleSkill,
  ProjectileSkill,
  StatLabelCount
};
constexpr std::array<const char*, StatLabelCount> kStatNames = {
    "StrengthLabel",    "AgilityLabel",    "EnduranceLabel",
    "SpeedLabel",       "ReactionsLabel",  "MeleeSkillLabel",
    "PistolSkillLabel", "RifleSkillLabel", "ProjectileSkillLabel"};
// Captions without a soldier, and the prefixes of the soldier's values.
constexpr std::array<const char*, StatLabelCount> kEmptyCaptions = {
    "Strength:", "Agility:", "Endurance:", "Speed:",     "Reactions:",
    "Melee:",    "Pistol:",  "Rifle:",     "Projectile:"};
// The trailing space separates the caption from the number appended to it: a strength of 7 reads
// "Strength: 7".
constexpr std::array<const char*, StatLabelCount> kValueCaptions = {
    "Strength: ", "Agility: ", "Endurance: ", "Speed: ",     "Reactions: ",
    "Melee: ",    "Pistol: ",  "Rifle: ",     "Projectile: "};

// The actions as a disabled button's hint names them, in button order.
constexpr std::array<const char*, VelmorHUD::ActionButtonCount> kActionNames = {
    "Move",          "Turn",          "Use",           "Inventory", "Run Stance",
    "Walk Stance",   "Ducked Stance", "Crawl Stance",  "Auto-Shot", "Aimed-Shot",
    "Snap-Shot",     "Melee",         "Previous Unit", "Next Unit", "Passive Attack",
    "Passive Defend"};

// DirectInput scan codes of the hot keys, in button order.
constexpr std::array<int, VelmorHUD::ActionButtonCount> kHotKeys = {50, 20, 22, 23, 19, 17, 32, 25,
                                                                    44, 30, 31, 35, 26, 27, 24, 37};

// The pointers are owning ones, so a gadget stays alive for as long as it is held here.
// NullifyButtons therefore has to let go of them when the interface is dropped.
struct Gadgets {
  std::array<std::shared_ptr<Checkbox>, VelmorHUD::ActionButtonCount> buttons;
  // Each action button's caption label ("MoveCaption" for "MoveButton"...).
  std::array<std::shared_ptr<VelmorGUILabel>, VelmorHUD::ActionButtonCount> captions;
  std::shared_ptr<MenuButton> options, endTurn;
  std::shared_ptr<VelmorGUIButton> showHideMission, newEnemies;
  std::array<std::shared_ptr<VelmorGUILabel>, StatLabelCount> stats;
  std::shared_ptr<VelmorGUILabel> unitName, weaponLabel, armorLabel, actionPointLabel;
  std::shared_ptr<VelmorGUICanvas> portrait, weaponCanvas, armorCanvas;
  std::shared_ptr<VelmorGUIHorizontalBar> hitPoints, projectileBar, energyBar, edgedBar;
  std::shared_ptr<VelmorGUIRadialBar> actionPointBar;
  std::vector<std::shared_ptr<VelmorKeyResponse>> keys;
  // 1 while the portrait canvas shows the unit scanner in place of the soldier's portrait.
  int scannerOn = 0;
  // Kept while the scanner is off as well, so that ToggleScanner can restore the rotation.
  float scannerAngle = 0.0f;
  // The disabled button whose hint the preview shows; -1 for none.
  int hinted = -1;
};

// Built on first use, so the state is ready for callers that run during static start-up.
Gadgets& State() {
  static Gadgets state;
  return state;
}

// Replaces the whole state, key responses included, so the next SetupKeyResponses creates them
// anew.
const velmor::ClassStateReset kHudState("VelmorHUD", velmor::StateLayer::Screens,
                                        [] { State() = Gadgets{}; });

// The HUD's gadget of that name as the kind given; none when it is missing or of another kind.
template <class T>
std::shared_ptr<T> Find(const char* name) {
  const std::shared_ptr<VelmorInterface> hud = VelmorHUD::Interface();
  VelmorGUIGadget* gadget = hud ? hud->GetGadgetByName(name) : nullptr;
  if (!gadget) return nullptr;
  // The lookup gives a bare pointer. Locking the gadget's own weak pointer joins its existing
  // ownership; a new shared pointer made from the bare one would delete the gadget a second time.
  // The cast gives null for a gadget of another kind.
  return std::dynamic_pointer_cast<T>(gadget->weak_from_this().lock());
}

void EnableGadget(const std::shared_ptr<VelmorGUIGadget>& g, int markRecent) {
  if (!g) return;
  g->Enable(0, markRecent);
  if (markRecent == 1) g->MarkHotspotsRecentlyEnabled();
}
void DisableGadget(const std::shared_ptr<VelmorGUIGadget>& g) {
  if (g) g->Disable(0);
}
// Sets only the check mark. Whether the button is enabled is separate, so a disabled button can
// still be drawn checked.
void Check(VelmorHUD::ActionButton b, int state) {
  if (const auto& box = State().buttons[b]) box->SetBoolean(state);
}
void EnableButton(VelmorHUD::ActionButton b) {
  EnableGadget(State().buttons[b], 0);
}
void DisableButton(VelmorHUD::ActionButton b) {
  DisableGadget(State().buttons[b]);
}

void SetLabel(const std::shared_ptr<VelmorGUILabel>& label, const std::string& text) {
  if (label) label->SetCaption(text);
}

// The first text creates the tooltip and later ones replace its wording, so repeated repaints do
// not pile up tooltips.
void SetToolTip(const std::shared_ptr<VelmorGUICanvas>& canvas, const std::string& text) {
  if (!canvas || !canvas->CanvasHotSpot) return;
  if (canvas->CanvasHotSpot->ToolTip) {
    canvas->CanvasHotSpot->SetToolTip(text);
  } else {
    canvas->AddToolTip(text);
  }
}

void SetPicture(const std::shared_ptr<VelmorGUICanvas>& canvas,
                const std::shared_ptr<VelmorTexture>& texture, const qnUVSection* section) {
  if (!canvas) return;
  // The section is copied because callers pass the address of a field inside a weapon or armour,
  // and the canvas may outlive that item.
  canvas->SetImage(texture, section ? std::make_shared<qnUVSection>(*section) : nullptr);
}

// Portrait, weapon and armour as for no soldier.
void ResetPictures() {
  // Uses the invisible texture rather than none, and empties the weapon's tooltip so that the last
  // weapon's description does not linger.
  Gadgets& s = State();
  SetPicture(s.portrait, VelmorGame::InvisibleTexture, nullptr);
  SetPicture(s.weaponCanvas, VelmorGame::InvisibleTexture, nullptr);
  SetPicture(s.armorCanvas, VelmorGame::InvisibleTexture, nullptr);
  SetToolTip(s.weaponCanvas, "");
  SetLabel(s.weaponLabel, "");
  SetLabel(s.armorLabel, "");
}

std::shared_ptr<VelmorActor> Selected() {
  return VelmorGame::SelectedActor();
}

int RefreshSelected() {
  return VelmorHUD::SetToActor(Selected());
}

// ---- Stepping the selection ----

bool IsCandidate(const VelmorActor& a, int team) {
  // A candidate can still act: enabled, not stunned, on the given team and with at least one
  // action point.
  return a.Enabled == 1 && a.IsStunned() == 0 && a.Team == team && a.ActionPoints > 0;
}

// Collects owning pointers in the level's object order, which is the order in which the previous
// and next buttons step.
std::vector<std::shared_ptr<VelmorActor>> LevelActors() {
  std::vector<std::shared_ptr<VelmorActor>> actors;
  if (!VelmorGame::CurrentLevel) return actors;
  for (const auto& [key, object] : VelmorGame::CurrentLevel->ObjectList) {
    if (auto actor = std::dynamic_pointer_cast<VelmorActor>(object)) actors.push_back(actor);
  }
  return actors;
}

// The next (step 1) or previous (step -1) candidate around the selected soldier in the level's
// object order; none when there is none.
std::shared_ptr<VelmorActor> StepSelection(int step) {
  if (!VelmorGame::CurrentPlayer) return nullptr;
  const int team = VelmorGame::CurrentPlayer->Team;
  std::vector<std::shared_ptr<VelmorActor>> actors = LevelActors();
  // Stepping back is stepping forward through the reversed list. With A, B, C, D and C selected,
  // the list becomes D, C, B, A, so B is tried first, then A, then D.
  if (step < 0) std::reverse(actors.begin(), actors.end());
  const std::shared_ptr<VelmorActor> selected = Selected();
  // With nobody selected there is no place to start from, so the first candidate in the chosen
  // direction is taken.
  if (!selected) {
    for (const auto& a : actors) {
      if (IsCandidate(*a, team)) return a;
    }
    return nullptr;
  }
  // Steps only from a soldier of the player's own team who is enabled and not stunned; from
  // another selection the answer is none.
  if (selected->Enabled != 1 || selected->IsStunned() == 1 || selected->Team != team) {
    return nullptr;
  }
  const auto at = std::find(actors.begin(), actors.end(), selected);
  if (at == actors.end()) return nullptr;
  // Searches from the selected soldier to the end, then wraps round from the start up to him. He
  // is left out of both loops, so if he alone has points left the result is none.
  for (auto it = std::next(at); it != actors.end(); ++it) {
    if (IsCandidate(**it, team)) return *it;
  }
  for (auto it = actors.begin(); it != at; ++it) {
    if (IsCandidate(**it, team)) return *it;
  }
  return nullptr;
}

// Selects a soldier of the current player's team as a click on it does.
void SelectActor(const std::shared_ptr<VelmorActor>& actor) {
  // Expects a soldier, not null. It does nothing for the one already selected or for one of
  // another team, so the tutorial hears only of real changes.
  const std::shared_ptr<VelmorActor> bound = Selected();
  if (actor == bound || !VelmorGame::CurrentPlayer ||
      actor->Team != VelmorGame::CurrentPlayer->Team) {
    return;
  }
  // The old soldier is released before the new one is bound.
  if (bound) VelmorGame::UnselectActor();
  VelmorGame::SelectActor(actor);
  VelmorTutorialSystem::ActorIsSelected();
}

// Steps through StepSelection, and shows a message instead of moving the camera or the selection
// when that finds nobody.
int StepUnit(int step) {
  const std::shared_ptr<VelmorActor> candidate = StepSelection(step);
  if (!candidate) {
    VelmorFadingMessage::Display("No Actors Have AP remaining");
    return 0;
  }
  if (VelmorGame::GameCamera) VelmorGame::GameCamera->SetToActor(candidate, 0, 0);
  SelectActor(candidate);
  // Binding the soldier does not redraw the HUD by itself.
  return VelmorHUD::SetToActor(Selected());
}

// Used by the four stance buttons. Without a soldier it repaints the HUD as empty.
int ChangeStance(int stance, int x, int y) {
  const std::shared_ptr<VelmorActor> actor = Selected();
  if (!actor) return VelmorHUD::SetToActor(nullptr);
  // The soldier who cannot lie fully prone counts as prone already, matching SetToActor, which
  // checks the Prone button for both stances.
  const bool already =
      actor->Stance == stance || (stance == VelmorActor::STANCE_PRONE &&
                                  actor->Stance == VelmorActor::STANCE_UNABLETOLIEPRONE);
  // No stance change is asked for, but the repaint sets the check marks back to the stance the
  // soldier really has.
  if (already) return VelmorHUD::SetToActor(actor);
  actor->NewSetStance(stance, x, y);
  return 0;
}

// The points move into the passive pool when the queued set-up plays; the queue's end then searches
// the reachable tiles anew, so that none is offered once the points are gone.
int SetUpPassive(bool attack) {
  const std::shared_ptr<VelmorActor> actor = Selected();
  if (!actor) return VelmorHUD::SetToActor(nullptr);
  // With no points there is nothing to put aside, so the press only repaints.
  if (actor->ActionPoints > 0) {
    using Queue = VelmorActorActionQueue;
    const VelmorProspectiveActorState state = actor->GetCurrentState();
    if (attack) {
      Queue::QueueSetupPassiveAttack(state);
    } else {
      Queue::QueueSetupPassiveDefense(state);
    }
    // The set-up has to be in the queue before Begin starts it for this soldier.
    Queue::Begin(actor, 0);
  }
  return VelmorHUD::SetToActor(actor);
}

// Shared by Move and Turn. Setter enters the mode, and Mode is the value it leads to: if that mode
// is already on, the press only repaints. Without a soldier the action mode is cleared instead.
template <int (*Setter)(int, int), int Mode>
int ModeButton(int x, int y) {
  if (VelmorGame::ActionMode == Mode) return RefreshSelected();
  const std::shared_ptr<VelmorActor> actor = Selected();
  if (!actor) return VelmorGame::SetNoActionMode(x, y);
  Setter(x, y);
  // SetToActor reads the action mode to choose the checked button, so it has to come after the
  // setter.
  return VelmorHUD::SetToActor(actor);
}

// Used for the aimed and the snap shot. Both need a weapon in hand; without one, or without a
// soldier, any action mode is ended.
int AttackButton(int attackMode, int x, int y) {
  const std::shared_ptr<VelmorActor> actor = Selected();
  if (!actor || !actor->Weapon) return VelmorGame::SetNoActionMode(x, y);
  VelmorGame::SetAttackActionMode(attackMode, x, y);
  return VelmorHUD::SetToActor(actor);
}

}  // namespace

// The value is used as an index without a check, so it must be below ActionButtonCount.
const char* VelmorHUD::ButtonName(ActionButton button) {
  return kButtonNames[button];
}

// Null before GetButtons, after NullifyButtons, or when the interface has no such checkbox; the
// other gadget getters behave alike.
std::shared_ptr<VelmorGUIImageMapRolloverCheckbox> VelmorHUD::Button(ActionButton button) {
  return State().buttons[button];
}
std::shared_ptr<VelmorGUIImageMapCircularRolloverButton> VelmorHUD::OptionsButton() {
  return State().options;
}
std::shared_ptr<VelmorGUIImageMapCircularRolloverButton> VelmorHUD::EndTurnButton() {
  return State().endTurn;
}
std::shared_ptr<VelmorGUIButton> VelmorHUD::ShowHideMissionButton() {
  return State().showHideMission;
}
std::shared_ptr<VelmorGUIButton> VelmorHUD::NewEnemiesButton() {
  return State().newEnemies;
}
std::shared_ptr<VelmorGUILabel> VelmorHUD::UnitNameLabel() {
  return State().unitName;
}
std::shared_ptr<VelmorGUICanvas> VelmorHUD::UnitPortraitCanvas() {
  return State().portrait;
}
// Asks the manager at each call instead of keeping a pointer, so a replaced HUD is picked up
// without further work here.
std::shared_ptr<VelmorInterface> VelmorHUD::Interface() {
  return VelmorInterfaceManager::Get(VelmorInterfaceManager::MainGameHUD);
}
int VelmorHUD::ScannerOn() {
  return State().scannerOn;
}
float VelmorHUD::ScannerAngle() {
  return State().scannerAngle;
}

// Has to run again whenever the HUD interface is loaded anew. Names that are not found leave null
// entries, which the rest of the code skips.
int VelmorHUD::GetButtons() {
  Gadgets& s = State();
  for (int b = 0; b < ActionButtonCount; ++b) {
    s.buttons[b] = Find<Checkbox>(kButtonNames[b]);
    std::string caption = kButtonNames[b];
    // In "MoveButton" the word is found at position 4 and its six letters are replaced, giving
    // "MoveCaption". A name without "Button" would make replace throw.
    caption.replace(caption.rfind("Button"), 6, "Caption");
    s.captions[b] = Find<VelmorGUILabel>(caption.c_str());
  }
  s.options = Find<MenuButton>("OptionsButton");
  s.endTurn = Find<MenuButton>("EndTurnButton");
  s.showHideMission = Find<VelmorGUIButton>("ShowHideMissionButton");
  for (int k = 0; k < StatLabelCount; ++k) s.stats[k] = Find<VelmorGUILabel>(kStatNames[k]);
  s.unitName = Find<VelmorGUILabel>("UnitNameLabel");
  s.portrait = Find<VelmorGUICanvas>("UnitPortraitCanvas");
  s.weaponCanvas = Find<VelmorGUICanvas>("UnitWeaponCanvas");
  s.armorCanvas = Find<VelmorGUICanvas>("UnitArmorCanvas");
  s.weaponLabel = Find<VelmorGUILabel>("UnitWeaponLabel");
  s.armorLabel = Find<VelmorGUILabel>("UnitArmorLabel");
  s.hitPoints = Find<VelmorGUIHorizontalBar>("HitPointsBar");
  // The three numbered bars show the projectile, energy and edged armour ratings, in that order;
  // PopulateBars relies on this pairing.
  s.projectileBar = Find<VelmorGUIHorizontalBar>("HorizBar2");
  s.energyBar = Find<VelmorGUIHorizontalBar>("HorizBar3");
  s.edgedBar = Find<VelmorGUIHorizontalBar>("HorizBar4");
  s.actionPointBar = Find<VelmorGUIRadialBar>("ActionPointBar");
  s.actionPointLabel = Find<VelmorGUILabel>("ActionPointLabel");
  return SetupKeyResponses();
}

// Looks up the tutorial's arrows and the new-enemies button. Both start out of use: the arrows are
// disabled and the button is hidden and disabled until something else brings it up.
int VelmorHUD::GetThirdPartyButtons() {
  VelmorHUDIndicator::LeftIndicator = Find<VelmorGUIObjectIndicator>("HUDLeftIndicator");
  VelmorHUDIndicator::RightIndicator = Find<VelmorGUIObjectIndicator>("HUDRightIndicator");
  VelmorHUDIndicator::UpIndicator = Find<VelmorGUIObjectIndicator>("HUDUpIndicator");
  VelmorHUDIndicator::DownIndicator = Find<VelmorGUIObjectIndicator>("HUDDownIndicator");
  VelmorHUDIndicator::Disable();
  State().newEnemies = Find<VelmorGUIButton>("NewEnemiesButton");
  if (const auto& button = State().newEnemies) {
    button->Hide();
    button->Disable(1);
  }
  return 0;
}

// Drops the gadgets but keeps the key responses and the scanner settings. The responses refer to
// buttons by index, so they work again once GetButtons has run.
int VelmorHUD::NullifyButtons() {
  Gadgets& s = State();
  for (auto& b : s.buttons) b.reset();
  for (auto& c : s.captions) c.reset();
  s.options.reset();
  s.endTurn.reset();
  s.showHideMission.reset();
  for (auto& l : s.stats) l.reset();
  // Goes through the addresses of the members, because a list of the pointers themselves would
  // hold copies, and resetting those would leave the bars alive.
  for (auto* bar : {&s.hitPoints, &s.projectileBar, &s.energyBar, &s.edgedBar}) bar->reset();
  s.actionPointBar.reset();
  s.actionPointLabel.reset();
  // The pictures and the new-enemies button belong to the same file: none of them outlives it.
  s.unitName.reset();
  s.portrait.reset();
  s.weaponCanvas.reset();
  s.armorCanvas.reset();
  s.weaponLabel.reset();
  s.armorLabel.reset();
  s.newEnemies.reset();
  // So do the tutorial's arrows: held past the file, they would outlive the gadget list at exit.
  VelmorHUDIndicator::LeftIndicator.reset();
  VelmorHUDIndicator::RightIndicator.reset();
  VelmorHUDIndicator::UpIndicator.reset();
  VelmorHUDIndicator::DownIndicator.reset();
  return 0;
}

// Leaves the check marks and the new-enemies button alone. With markRecent 1 the gadgets' hotspots
// are also marked as recently enabled.
int VelmorHUD::EnableAllButtons(int markRecent) {
  Gadgets& s = State();
  for (const auto& b : s.buttons) EnableGadget(b, markRecent);
  EnableGadget(s.options, markRecent);
  EnableGadget(s.endTurn, markRecent);
  EnableGadget(s.showHideMission, markRecent);
  return 0;
}

// A non-zero argument leaves Options, End Turn and the mission button usable, as SetToActor wants
// when no soldier can be commanded. Zero shuts them too.
int VelmorHUD::DisableAllButtons(int keepMenuButtons) {
  Gadgets& s = State();
  for (const auto& b : s.buttons) DisableGadget(b);
  if (keepMenuButtons == 0) {
    DisableGadget(s.options);
    DisableGadget(s.endTurn);
    DisableGadget(s.showHideMission);
  }
  return 0;
}

// Despite its name it clears the check marks and does not disable a button.
int VelmorHUD::DisableStateAllButtons() {
  for (int b = 0; b < ActionButtonCount; ++b) Check(static_cast<ActionButton>(b), 0);
  return 0;
}

int VelmorHUD::EnableStateAllButtons() {
  // Relies on the button order: the range ends with MeleeAttack, so the unit-stepping and passive
  // buttons stay unchecked.
  for (int b = Move; b <= MeleeAttack; ++b) Check(static_cast<ActionButton>(b), 1);
  return 0;
}

int VelmorHUD::DisableAllWeaponButtons() {
  // Touches only the enabled state of the four attack buttons, so an attack mode's check mark can
  // remain.
  for (ActionButton b : {AutoShot, AimedShot, SnapShot, MeleeAttack}) DisableButton(b);
  return 0;
}

int VelmorHUD::EnableAllWeaponButtons() {
  for (ActionButton b : {AutoShot, AimedShot, SnapShot, MeleeAttack}) EnableButton(b);
  return 0;
}

// ---- Buttons ----

int VelmorHUD::MoveButtonPressed(int x, int y) {
  // The tutorial is told before any test, here and in the other press functions, so it hears of a
  // press even when the press has no effect.
  VelmorTutorialSystem::MoveButtonPressed();
  return ModeButton<&VelmorGame::SetMoveActionMode, VelmorGame::ACTIONMODE_MOVE>(x, y);
}

int VelmorHUD::TurnButtonPressed(int x, int y) {
  VelmorTutorialSystem::TurnButtonPressed();
  return ModeButton<&VelmorGame::SetTurnActionMode, VelmorGame::ACTIONMODE_TURN>(x, y);
}

int VelmorHUD::UseButtonPressed(int x, int y) {
  VelmorTutorialSystem::UseButtonPressed();
  const std::shared_ptr<VelmorActor> actor = Selected();
  if (!actor) return VelmorGame::SetNoActionMode(x, y);
  // Does not test whether the use mode is already on, as Move and Turn do: the mode is entered
  // again at each press.
  VelmorGame::SetUseActionMode(x, y);
  return SetToActor(actor);
}

int VelmorHUD::InventoryButtonPressed(int /*x*/, int /*y*/) {
  VelmorTutorialSystem::InventoryButtonPressed();
  const std::shared_ptr<VelmorActor> actor = Selected();
  if (!actor) return 0;
  // Tested before anything is queued, so a soldier who is short of points gets a message and keeps
  // what he has.
  if (actor->CanAffordActionPoints(VelmorGame::InventoryAPCost) == 0) {
    VelmorFadingMessage::Display("Insufficient AP to Open Inventory");
    return SetToActor(actor);
  }
  // Through the action queue, whose open-inventory action pays for it and waits for the screen.
  return actor->OpenInventory();
}

int VelmorHUD::RunStanceButtonPressed(int x, int y) {
  VelmorTutorialSystem::RunButtonPressed();
  // Stance buttons go through ChangeStance, so a press for the stance the soldier already has
  // queues no second change.
  return ChangeStance(VelmorActor::STANCE_RUNNING, x, y);
}

int VelmorHUD::StandingStanceButtonPressed(int x, int y) {
  VelmorTutorialSystem::WalkButtonPressed();
  return ChangeStance(VelmorActor::STANCE_STANDING, x, y);
}

int VelmorHUD::DuckedStanceButtonPressed(int x, int y) {
  VelmorTutorialSystem::DuckButtonPressed();
  return ChangeStance(VelmorActor::STANCE_DUCKED, x, y);
}

int VelmorHUD::ProneStanceButtonPressed(int x, int y) {
  VelmorTutorialSystem::ProneButtonPressed();
  return ChangeStance(VelmorActor::STANCE_PRONE, x, y);
}

int VelmorHUD::AutoShotButtonPressed(int x, int y) {
  VelmorTutorialSystem::AutoShotButtonPressed();
  const std::shared_ptr<VelmorActor> actor = Selected();
  // Without a weapon capable of automatic fire the press is ignored and the current action mode
  // stays, whereas the aimed and snap shots end the mode when there is no weapon.
  if (!actor || !actor->Weapon || actor->Weapon->HasAutoAbility() != 1) return 0;
  VelmorGame::SetAttackActionMode(VelmorGame::ATTACKMODE_AUTO, x, y);
  return SetToActor(actor);
}

int VelmorHUD::AimedShotButtonPressed(int x, int y) {
  VelmorTutorialSystem::AimedShotButtonPressed();
  return AttackButton(VelmorGame::ATTACKMODE_AIMED, x, y);
}

int VelmorHUD::SnapShotButtonPressed(int x, int y) {
  VelmorTutorialSystem::SnapShotButtonPressed();
  return AttackButton(VelmorGame::ATTACKMODE_SNAPSHOT, x, y);
}

int VelmorHUD::MeleeAttackButtonPressed(int x, int y) {
  VelmorTutorialSystem::MeleeAttackButtonPressed();
  const std::shared_ptr<VelmorActor> actor = Selected();
  // An unarmed soldier may still strike if he is MeleeCapable, which is why this does not go
  // through AttackButton.
  if (!actor || (!actor->Weapon && actor->MeleeCapable != 1)) {
    return VelmorGame::SetNoActionMode(x, y);
  }
  VelmorGame::SetAttackActionMode(VelmorGame::ATTACKMODE_MELEE, x, y);
  return SetToActor(actor);
}

int VelmorHUD::PreviousUnitButtonPressed(int /*x*/, int /*y*/) {
  VelmorTutorialSystem::PreviousUnitButtonPressed();
  // -1 walks the level's object order backwards and the next-unit button passes 1; both wrap round
  // at the end.
  return StepUnit(-1);
}

int VelmorHUD::NextUnitButtonPressed(int /*x*/, int /*y*/) {
  VelmorTutorialSystem::NextUnitButtonPressed();
  return StepUnit(1);
}

int VelmorHUD::PassiveAttackButtonPressed(int /*x*/, int /*y*/) {
  VelmorTutorialSystem::PassiveAttackButtonPressed();
  // Ambush and guard share SetUpPassive; the flag only chooses which action is queued.
  return SetUpPassive(true);
}

int VelmorHUD::PassiveDefendButtonPressed(int /*x*/, int /*y*/) {
  VelmorTutorialSystem::PassiveDefenseButtonPressed();
  return SetUpPassive(false);
}

// ---- What the HUD shows ----

int VelmorHUD::HideAllStatLabels() {
  // The nine stat labels are hidden, while the name and the pictures are blanked in place.
  // PopulateStatLabels shows the labels again.
  Gadgets& s = State();
  for (const auto& label : s.stats) {
    if (label) label->Hide();
  }
  SetLabel(s.unitName, "");
  ResetPictures();
  return 0;
}

int VelmorHUD::ToggleScanner() {
  Gadgets& s = State();
  // Flips between 0 and 1, even when there is no portrait canvas, so the choice is remembered
  // until one is found.
  s.scannerOn = 1 - s.scannerOn;
  if (!s.portrait) return 0;
  if (s.scannerOn == 1) {
    // Brings back the last angle given to SetScannerAngle, which may have changed while the
    // scanner was off.
    s.portrait->SetAngle(s.scannerAngle);
    SetPicture(s.portrait, VelmorUnitScanner::Texture(), nullptr);
    // The scanner redraws only when asked: without this it would show whatever soldier (or
    // nothing) it last drew until the next action ends.
    VelmorUnitScanner::MarkForRedraw();
    return 0;
  }
  const std::shared_ptr<VelmorActor> actor = VelmorGame::CurrentPlayer ? Selected() : nullptr;
  if (!actor) {
    SetPicture(s.portrait, VelmorGame::InvisibleTexture, nullptr);
    return 0;
  }
  // The canvas is shared with the scanner, so its rotation has to be undone or the portrait would
  // appear tilted.
  s.portrait->SetAngle(0.0f);
  SetPicture(s.portrait, actor->PortraitTexture, nullptr);
  return 0;
}

// The angle is always stored but reaches the canvas only while the scanner is on, so a portrait is
// not turned.
int VelmorHUD::SetScannerAngle(float angle) {
  Gadgets& s = State();
  s.scannerAngle = angle;
  if (s.scannerOn == 1 && s.portrait) s.portrait->SetAngle(angle);
  return 0;
}

// While the scanner holds the canvas, the given picture is not kept; the scanner is redrawn
// instead. ToggleScanner later takes the portrait from the selected soldier himself.
int VelmorHUD::SetPortraitImage(const std::shared_ptr<VelmorTexture>& texture,
                                const std::shared_ptr<qnUVSection>& section) {
  Gadgets& s = State();
  if (s.scannerOn == 0) {
    if (s.portrait) s.portrait->SetImage(texture, section);
  } else {
    VelmorUnitScanner::MarkForRedraw();
  }
  return 0;
}

// Shows the labels first, because HideAllStatLabels may have hidden them. Without a soldier it
// leaves bare captions and empty pictures.
int VelmorHUD::PopulateStatLabels(const std::shared_ptr<VelmorActor>& actor) {
  Gadgets& s = State();
  for (const auto& label : s.stats) {
    if (label) label->Show();
  }
  if (!actor) {
    for (int k = 0; k < StatLabelCount; ++k) SetLabel(s.stats[k], kEmptyCaptions[k]);
    SetLabel(s.unitName, "Unit:");
    ResetPictures();
    return 0;
  }
  // Must follow the StatLabel order. The pistol line takes HandgunSkill and the projectile line
  // takes ThrowingSkill.
  const std::array<int, StatLabelCount> values = {
      actor->StrengthSkill, actor->AgilitySkill,   actor->EnduranceSkill,
      actor->SpeedSkill,    actor->ReactionsSkill, actor->MeleeSkill,
      actor->HandgunSkill,  actor->RifleSkill,     actor->ThrowingSkill};
  for (int k = 0; k < StatLabelCount; ++k) {
    SetLabel(s.stats[k], kValueCaptions[k] + std::to_string(values[k]));
  }
  // A soldier of the squad brought to no hit points stays in the fight, crippled: his card says
  // so, or he would look as fit as before.
  SetLabel(s.unitName,
           "Unit:" + actor->GetDisplayName() + (actor->Crippled == 1 ? " (crippled)" : ""));
  // Goes through SetPortraitImage and not straight to the canvas, so a scanner that is switched on
  // is not painted over.
  SetPortraitImage(actor->PortraitTexture, nullptr);
  if (const std::shared_ptr<VelmorWeapon>& weapon = actor->Weapon) {
    // Only a weapon that needs ammunition and has WeaponType 2 shows a count, such as "12/30" with
    // 12 of 30 rounds left; any other weapon shows "N/A".
    const bool counted = weapon->NeedsAmmunition() == 1 && weapon->WeaponType == 2;
    SetLabel(s.weaponLabel, counted ? std::to_string(weapon->GetCurrentAmmunition()) + "/" +
                                          std::to_string(weapon->GetMaximumAmmunition())
                                    : "N/A");
    SetPicture(s.weaponCanvas, weapon->InventoryImage, &weapon->InventoryImageSection);
    SetToolTip(s.weaponCanvas, weapon->GetInventoryDescription());
  } else {
    SetPicture(s.weaponCanvas, VelmorGame::InvisibleTexture, nullptr);
    SetToolTip(s.weaponCanvas, "");
    SetLabel(s.weaponLabel, "");
  }
  // The armour label is emptied whether or not armour is worn; armour is shown by its picture
  // alone.
  SetLabel(s.armorLabel, "");
  if (const std::shared_ptr<VelmorArmor>& armor = actor->Armor) {
    SetPicture(s.armorCanvas, armor->InventoryImage, &armor->InventoryImageSection);
  } else {
    SetPicture(s.armorCanvas, VelmorGame::InvisibleTexture, nullptr);
  }
  return 0;
}

int VelmorHUD::HideAllBars() {
  Gadgets& s = State();
  // Copies of the pointers are enough here, since Hide acts on the gadget they share.
  for (const auto& bar : {s.hitPoints, s.projectileBar, s.energyBar, s.edgedBar}) {
    if (bar) bar->Hide();
  }
  if (s.actionPointBar) s.actionPointBar->Hide();
  if (s.actionPointLabel) s.actionPointLabel->Hide();
  return 0;
}

int VelmorHUD::PopulateBars(const std::shared_ptr<VelmorActor>& actor) {
  // Returns without hiding anything: for an empty selection the caller has to use HideAllBars.
  if (!actor) return 0;
  Gadgets& s = State();
  // Shows the bar again after a possible HideAllBars and sets its range from 0 to max. A soldier
  // with 30 of 40 hit points gets a range of 0 to 40 with 30 current.
  const auto fill = [](const std::shared_ptr<VelmorGUIHorizontalBar>& bar, int max, int current) {
    if (!bar) return;
    bar->Show();
    bar->SetMin(0.0f);
    bar->SetMax(static_cast<float>(max));
    bar->SetCurrent(static_cast<float>(current));
  };
  fill(s.hitPoints, actor->MaximumHitPoints, actor->HitPoints);
  // The armour ratings are measured against a fixed 100, unlike hit and action points, whose
  // maximum is the soldier's own.
  fill(s.projectileBar, 100, actor->GetProjectileArmorRating());
  fill(s.energyBar, 100, actor->GetEnergyArmorRating());
  fill(s.edgedBar, 100, actor->GetEdgedArmorRating());
  if (s.actionPointBar) {
    s.actionPointBar->Show();
    s.actionPointBar->SetMax(static_cast<float>(actor->MaximumActionPoints));
    s.actionPointBar->SetMin(0.0f);
    s.actionPointBar->SetCurrent(static_cast<float>(actor->ActionPoints));
  }
  if (s.actionPointLabel) {
    s.actionPointLabel->Show();
    s.actionPointLabel->SetCaption(std::to_string(actor->ActionPoints));
  }
  return 0;
}

namespace {

// Each tutorial prohibition with the button it disables.
std::array<std::pair<int, VelmorHUD::ActionButton>, VelmorHUD::ActionButtonCount>
TutorialProhibitions() {
  using T = VelmorTutorialFunctions;
  using H = VelmorHUD;
  // Asks the tutorial anew at each call, so the answers are current. Each action button appears
  // once; End Turn is no action button and is tested separately in CheckAllTutorialProhibitions.
  return {{
      {T::IsAimedShotProhibited(), H::AimedShot},
      {T::IsAutoShotProhibited(), H::AutoShot},
      {T::IsCrawlProhibited(), H::Prone},
      {T::IsDuckProhibited(), H::Ducked},
      {T::IsInventoryProhibited(), H::Inventory},
      {T::IsMeleeAttackProhibited(), H::MeleeAttack},
      {T::IsMovingProhibited(), H::Move},
      {T::IsNextUnitProhibited(), H::NextUnit},
      {T::IsPassiveAttackProhibited(), H::PassiveAttack},
      {T::IsPassiveDefenseProhibited(), H::PassiveDefend},
      {T::IsPreviousUnitProhibited(), H::PreviousUnit},
      {T::IsRunProhibited(), H::Run},
      {T::IsSnapShotProhibited(), H::SnapShot},
      {T::IsTurningProhibited(), H::Turn},
      {T::IsUsingProhibited(), H::Use},
      {T::IsWalkProhibited(), H::Stand},
  }};
}

// The mission's end: its complete or failed screen is up.
bool MissionResultShown() {
  // Either screen counts once it exists and is not hidden; a screen that was never loaded is
  // skipped.
  for (const auto screen :
       {VelmorInterfaceManager::MissionComplete, VelmorInterfaceManager::MissionFailed}) {
    const std::shared_ptr<VelmorInterface>& shown = VelmorInterfaceManager::Get(screen);
    if (shown && shown->Hidden == 0) return true;
  }
  return false;
}

}  // namespace

// Only ever disables. A prohibition that has been lifted shows once SetToActor has enabled the
// buttons again, so this must run after that and not before.
int VelmorHUD::CheckAllTutorialProhibitions() {
  for (const auto& [prohibited, button] : TutorialProhibitions()) {
    if (prohibited == 1) DisableButton(button);
  }
  if (VelmorTutorialFunctions::IsTurnEndingProhibited() == 1) DisableGadget(State().endTurn);
  return 0;
}

// The order matters: everything is enabled and unchecked first, then the soldier's limits apply,
// then the turn, the mission result and the tutorial. An enabling step placed after those would
// undo them.
int VelmorHUD::SetToActor(const std::shared_ptr<VelmorActor>& actor) {
  EnableAllButtons(0);
  DisableStateAllButtons();
  if (!actor) {
    HideAllStatLabels();
    DisableAllButtons(1);
    // Stepping stays possible with nobody selected, because StepSelection can then pick the first
    // candidate.
    EnableButton(PreviousUnit);
    EnableButton(NextUnit);
    HideAllBars();
  } else if (actor->Team == VelmorPlayer::TEAM_GOODIES) {
    PopulateBars(actor);
    PopulateStatLabels(actor);
    // Setting up an ambush or guard needs points to put aside, and SetUpPassive does nothing but
    // repaint without them.
    if (actor->Crippled == 0 && actor->ActionPoints <= 0) {
      DisableButton(PassiveAttack);
      DisableButton(PassiveDefend);
    }
    // Three cases: a crippled soldier loses all four attacks, an armed one keeps those his weapon
    // can make, and an unarmed one keeps at most melee.
    if (actor->Crippled == 1) {
      DisableAllWeaponButtons();
    } else if (const std::shared_ptr<VelmorWeapon>& weapon = actor->Weapon) {
      if (weapon->AimedAttackPossible() == 0) DisableButton(AimedShot);
      if (weapon->SnapAttackPossible() == 0) DisableButton(SnapShot);
      if (weapon->AutoAttackPossible() == 0) DisableButton(AutoShot);
      if (weapon->MeleeAttackPossible() == 0) DisableButton(MeleeAttack);
    } else {
      // All four go off first, then melee comes back for a soldier who can fight without a weapon.
      DisableAllWeaponButtons();
      if (actor->MeleeCapable == 1) EnableButton(MeleeAttack);
    }
    switch (actor->Stance) {
      case VelmorActor::STANCE_STANDING:
        Check(Stand, 1);
        break;
      case VelmorActor::STANCE_DUCKED:
        Check(Ducked, 1);
        break;
      case VelmorActor::STANCE_PRONE:
      // Both forms of lying down light the same button, as ChangeStance also treats them as one.
      case VelmorActor::STANCE_UNABLETOLIEPRONE:
        Check(Prone, 1);
        break;
      case VelmorActor::STANCE_RUNNING:
        Check(Run, 1);
        break;
      default:
        break;
    }
    // A set ambush or guard holds the soldier's points until the other side's turn: its button
    // stays checked (drawn on even though disabled) so the player sees the order stands.
    if (actor->PassiveAttackActionPoints > 0) Check(PassiveAttack, 1);
    if (actor->PassiveDefenseActionPoints > 0) Check(PassiveDefend, 1);
    // The mode's mark comes on top of the stance's: a running soldier in move mode has both Run
    // and Move checked. In attack mode AttackMode decides which of the four attack buttons is
    // meant.
    switch (VelmorGame::ActionMode) {
      case VelmorGame::ACTIONMODE_ATTACK:
        switch (VelmorGame::AttackMode) {
          case VelmorGame::ATTACKMODE_AIMED:
            Check(AimedShot, 1);
            break;
          case VelmorGame::ATTACKMODE_AUTO:
            Check(AutoShot, 1);
            break;
          case VelmorGame::ATTACKMODE_MELEE:
            Check(MeleeAttack, 1);
            break;
          case VelmorGame::ATTACKMODE_SNAPSHOT:
            Check(SnapShot, 1);
            break;
          default:
            break;
        }
        break;
      case VelmorGame::ACTIONMODE_USE:
        Check(Use, 1);
        break;
      case VelmorGame::ACTIONMODE_MOVE:
        Check(Move, 1);
        break;
      case VelmorGame::ACTIONMODE_TURN:
        Check(Turn, 1);
        break;
      case VelmorGame::ACTIONMODE_INVENTORY:
        Check(Inventory, 1);
        break;
      default:
        break;
    }
  } else {
    // A soldier of another team shows no figures, and the unit buttons stay disabled too, unlike
    // with an empty selection.
    HideAllStatLabels();
    DisableAllButtons(1);
    HideAllBars();
  }
  // The HUD is the local player's. A computer player's controller hides it for its turn, but its
  // own orders come back here (the turn passing, every finished order): a hidden button left
  // enabled would still take the player's clicks and keys, and End Turn would cut the computer's
  // turn short in the middle of a walk.
  const auto& player = VelmorGame::CurrentPlayer;
  // The zero also takes away Options, End Turn and the mission button, which the branches above
  // leave enabled.
  if (player && player->Control != VelmorPlayer::CONTROL_LOCAL) DisableAllButtons(0);
  // Once the mission is over its result lies over the HUD: nothing on it answers (End Turn would
  // ask its question behind the result) and it is drawn greyed, whatever refreshes it afterwards.
  if (MissionResultShown()) {
    if (const std::shared_ptr<VelmorInterface> hud = Interface()) hud->Disable(1);
    // The tutorial check can be left out because the whole interface has just been disabled.
    return 0;
  }
  // Comes last so that no later step enables a button the tutorial forbids.
  return CheckAllTutorialProhibitions();
}

// ---- Why a button is disabled ----

std::string VelmorHUD::DisabledReason(ActionButton button) {
  // Runs through the causes from the widest to the narrowest and returns the first that holds, so
  // on the computer's turn the hint speaks of the turn and not of the weapon. An enabled or absent
  // button gives an empty text.
  const auto& box = State().buttons[button];
  if (!box || box->Enabled == 1) return "";
  const auto& player = VelmorGame::CurrentPlayer;
  if (!player || player->Control != VelmorPlayer::CONTROL_LOCAL) return "Not your turn";
  const std::shared_ptr<VelmorActor> actor = Selected();
  if (!actor) return "No soldier selected";
  if (actor->Team != VelmorPlayer::TEAM_GOODIES) return "Not one of your soldiers";
  // Uses the same table as CheckAllTutorialProhibitions, so the hint and the disabling cannot
  // disagree about which button is meant.
  for (const auto& [prohibited, b] : TutorialProhibitions()) {
    if (b == button && prohibited == 1) return "Not allowed at this point of the tutorial";
  }
  const bool weaponButton =
      button == AutoShot || button == AimedShot || button == SnapShot || button == MeleeAttack;
  if (weaponButton) {
    // Tested before the weapon, as in SetToActor, since a crippled soldier cannot attack whatever
    // he holds.
    if (actor->Crippled == 1) return actor->GetDisplayName() + " is crippled and cannot attack";
    const std::shared_ptr<VelmorWeapon>& weapon = actor->Weapon;
    if (!weapon) return "No weapon in hand";
    const std::string name = weapon->GetDisplayName();
    switch (button) {
      case AutoShot:
        return "The " + name + " cannot fire automatic";
      case AimedShot:
        return "The " + name + " cannot take an aimed shot";
      case SnapShot:
        return "The " + name + " cannot take a snap shot";
      default:
        return "The " + name + " cannot strike in melee";
    }
  }
  // Points put aside have left ActionPoints, so an order already set is looked for first. With 0
  // points and 5 in the ambush pool the hint says the ambush is set, not that the points are gone.
  if ((button == PassiveAttack || button == PassiveDefend) && actor->ActionPoints <= 0) {
    if (button == PassiveAttack && actor->PassiveAttackActionPoints > 0) {
      return "Ambush set: waits for the enemy's turn";
    }
    if (button == PassiveDefend && actor->PassiveDefenseActionPoints > 0) {
      return "Guard set: waits for the enemy's turn";
    }
    return "No action points left";
  }
  // Nothing about the soldier, his weapon or the tutorial explains the state, so the hint names
  // the remaining cause.
  return "Not available while orders play out";
}

// Meant to be called repeatedly: captions, interface and hint are touched only when they differ
// from what they should be.
int VelmorHUD::UpdateDisabledButtons() {
  Gadgets& s = State();
  // The HUD under a mission's result stays out of play, whichever turn's end enabled it again.
  if (MissionResultShown()) {
    if (const std::shared_ptr<VelmorInterface> hud = Interface(); hud && hud->Enabled == 1)
      hud->Disable(1);
  }
  for (int b = 0; b < ActionButtonCount; ++b) {
    const auto& box = s.buttons[b];
    const auto& caption = s.captions[b];
    // Button and caption are separate gadgets, so the caption has to be switched by hand; an equal
    // state is skipped to avoid needless work.
    if (!box || !caption || caption->Enabled == box->Enabled) continue;
    if (box->Enabled == 1) {
      caption->Enable(0, 0);
    } else {
      caption->Disable(0);
    }
  }
  const std::shared_ptr<VelmorInterface> hud = Interface();
  // Stays -1 while the HUD is hidden, so a hint that was showing is taken down at the next call.
  int over = -1;
  if (hud && hud->Hidden == 0) {
    for (int b = 0; b < ActionButtonCount; ++b) {
      const auto& box = s.buttons[b];
      // Enabled buttons are passed over, because this hint is only for those that cannot be
      // pressed.
      if (!box || box->Enabled == 1 || box->Hidden == 1) continue;
      const int mx = VelmorGUIMouse::X, my = VelmorGUIMouse::Y;
      // The right and lower edges are outside: a button at X 100 with a width of 40 covers 100 to
      // 139, so neighbours that touch never both match.
      if (mx >= box->X && mx < box->X + box->width && my >= box->Y && my < box->Y + box->height) {
        over = b;
        break;
      }
    }
  }
  // Acts only when the mouse moves to another disabled button or leaves one. Without this test
  // each call with no such button under the mouse would hide the preview, including one that
  // another gadget had just put up.
  if (over == s.hinted) return 0;
  s.hinted = over;
  if (over < 0) return VelmorActionPreview::HidePreview();
  const auto button = static_cast<ActionButton>(over);
  // The reason is worked out on entering the button and stays until the mouse moves off it.
  return VelmorActionPreview::DisplayUnavailablePreview(kActionNames[over], DisabledReason(button));
}

// ---- Hot keys ----

namespace {

using Pressed = int (*)(int, int);

// Each action button's function, in button order.
std::array<Pressed, VelmorHUD::ActionButtonCount> ButtonFunctions() {
  using H = VelmorHUD;
  // PressButton indexes this list with the button number, so the order has to match ActionButton.
  return {
      &H::MoveButtonPressed,         &H::TurnButtonPressed,        &H::UseButtonPressed,
      &H::InventoryButtonPressed,    &H::RunStanceButtonPressed,   &H::StandingStanceButtonPressed,
      &H::DuckedStanceButtonPressed, &H::ProneStanceButtonPressed, &H::AutoShotButtonPressed,
      &H::AimedShotButtonPressed,    &H::SnapShotButtonPressed,    &H::MeleeAttackButtonPressed,
      &H::PreviousUnitButtonPressed, &H::NextUnitButtonPressed,    &H::PassiveAttackButtonPressed,
      &H::PassiveDefendButtonPressed};
}

bool LocalPlayersTurn() {
  const auto& player = VelmorGame::CurrentPlayer;
  // A level is required too: between missions a player may be set while there is nothing to
  // command.
  return player && player->Control == VelmorPlayer::CONTROL_LOCAL && VelmorGame::CurrentLevel;
}

// The player's own order (a stance change, a walk...) plays, or the game waits for it to settle.
bool OwnOrderPlaying() {
  // On a computer player's turn this is false even when the game is busy; the keys are then held
  // back by the disabled buttons.
  return LocalPlayersTurn() && (VelmorGame::IsBusy() == 1 || VelmorGame::IsWaiting() == 1);
}

// A key acts only while its button is enabled, so whatever disables a button (the soldier's
// state, a tutorial prohibition) also blocks its key.
int PressButton(int button) {
  const auto& box = State().buttons[static_cast<std::size_t>(button)];
  if (!box || box->Enabled != 1) return 0;
  // A key has no mouse position, so the function receives 0, 0 as its coordinates.
  return ButtonFunctions()[static_cast<std::size_t>(button)](0, 0);
}

// A hot key released acts now or never: while the player's own order plays (the HUD is hidden
// until it is over) it is dropped, not kept for later, since what its button may do (a tutorial's
// permission, the soldier's points) is what holds at the press.
int HotKeyReleased(int button) {
  // Tested before the button, because the buttons may still be enabled while the order plays.
  if (OwnOrderPlaying()) return 0;
  return PressButton(button);
}

}  // namespace

int VelmorHUD::SetupKeyResponses() {
  Gadgets& s = State();
  // The responses live for the rest of the run: a second look-up reuses them.
  if (!s.keys.empty()) return 0;
  for (int b = 0; b < ActionButtonCount; ++b) {
    auto response = VelmorKeyResponseManager::CreateResponse(kHotKeys[b]);
    // The number is captured by value, as the loop variable is gone when the key is hit. The
    // button itself is looked up at that moment, so gadgets found anew by GetButtons are used.
    response->SetOnHitCallback([b] { return HotKeyReleased(b); });
    s.keys.push_back(response);
  }
  return 0;
}

// Switches the keys off as a group without touching the buttons, so the mouse still works on them.
int VelmorHUD::DisableAllKeyResponses() {
  for (const auto& key : State().keys) key->Disable();
  return 0;
}

int VelmorHUD::EnableAllKeyResponses() {
  // Makes the keys listen again, though PressButton still refuses a key whose button is disabled.
  for (const auto& key : State().keys) key->Enable();
  return 0;
}
