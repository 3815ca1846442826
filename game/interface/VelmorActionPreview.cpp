/*
 * Keeps the text of the action preview panel and shows it through three labels on a canvas. The
 * public displays build a name, a cost and a description and pass them to one helper, which stores
 * them, sets the labels and shows the canvas. LockIn keeps a mode's texts so that HidePreview
 * returns to them instead of hiding the panel, until Unlock. The state is one shared object, and
 * the texts are kept even before Init has found the gadgets.
 */
#include "game/interface/VelmorActionPreview.h"

#include "foundation/core/ClassStateRegistry.h"
#include "game/actors/VelmorActor.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/objects/VelmorBaseObject.h"
#include "gui/gadgets/VelmorGUICanvas.h"
#include "gui/gadgets/VelmorGUILabel.h"
#include "gui/system/VelmorInterface.h"

namespace {

// The three texts travel together, so locking and restoring a preview is a plain copy.
struct Texts {
  std::string name, cost, description;
};

struct Preview {
  std::shared_ptr<VelmorGUICanvas> canvas;
  std::shared_ptr<VelmorGUILabel> name, cost, description;
  // current is what the setters last received; locked is the copy HidePreview returns to, and it
  // counts only while isLocked is 1.
  Texts current, locked;
  int isLocked = 0;
  // The current texts are an action mode's own preview (its button under the pointer): the only
  // texts worth returning to while that mode lasts.
  bool currentIsMode = false;
};

Preview& State() {
  static Preview state;
  return state;
}

// Replacing the whole state also lets go of the canvas and the labels, so Init has to find them
// again after a reset.
const velmor::ClassStateReset kPreviewState("VelmorActionPreview", velmor::StateLayer::Screens,
                                            [] { State() = Preview{}; });

template <class T>
std::shared_ptr<T> Find(VelmorInterface& layout, const char* name) {
  // The layout hands out a raw pointer, which is turned into a shared one here. A missing gadget,
  // or one of another type, gives null, and the code using it then skips that part.
  VelmorGUIGadget* gadget = layout.GetGadgetByName(name);
  return gadget ? std::dynamic_pointer_cast<T>(gadget->weak_from_this().lock()) : nullptr;
}

void Caption(const std::shared_ptr<VelmorGUILabel>& label, const std::string& text) {
  if (label) label->SetCaption(text);
}

// All displays end here. The mode flag is written each time, so showing a preview that is no
// mode's own clears it, and a LockIn straight after that locks nothing.
int Display(const std::string& name, const std::string& cost, const std::string& description,
            bool mode = false) {
  VelmorActionPreview::SetNameLabel(name);
  VelmorActionPreview::SetCostLabel(cost);
  VelmorActionPreview::SetDescriptionLabel(description);
  State().currentIsMode = mode;
  if (const auto& canvas = State().canvas) canvas->Show();
  return 0;
}
// An action mode's preview, shown while the pointer rests on its button.
int DisplayMode(const std::string& name, const std::string& cost, const std::string& description) {
  return Display(name, cost, description, true);
}

// No object gives an empty name, so the caption then ends after its verb instead of the call
// failing.
std::string NameOf(VelmorBaseObject* object) {
  return object ? object->GetDisplayName() : std::string();
}

std::string WeaponName(VelmorActor* actor) {
  return actor && actor->Weapon ? actor->Weapon->GetDisplayName() : std::string();
}

// Title and description are the same sentence. The cost text comes from the caller and is shown as
// given.
int Unable(VelmorBaseObject* target, const char* cost) {
  const std::string n = NameOf(target);
  return Display("Unable To Target " + n, cost, "Unable To Target " + n);
}

int UnableToUse(VelmorBaseObject* entity) {
  const std::string n = NameOf(entity);
  return Display("Unable To Use " + n, "AP Cost:N/A", "Unable To Use " + n);
}

std::string CostText(int cost) {
  return "AP Cost: " + std::to_string(cost);
}

}  // namespace

int VelmorActionPreview::Init(const std::shared_ptr<VelmorInterface>& layout) {
  Preview& s = State();
  // Without a layout the gadgets found earlier stay in use.
  if (!layout) return 0;
  s.canvas = Find<VelmorGUICanvas>(*layout, "ActionPreviewCanvas");
  s.name = Find<VelmorGUILabel>(*layout, "ActionNameLabel");
  s.cost = Find<VelmorGUILabel>(*layout, "ActionAPCostLabel");
  s.description = Find<VelmorGUILabel>(*layout, "ActionDescriptionLabel");
  // The panel starts hidden and appears with the first display.
  if (s.canvas) s.canvas->Hide();
  return 0;
}

int VelmorActionPreview::SetNameLabel(const std::string& text) {
  // The text is stored before the label is touched, so Name and LockIn work from it even when the
  // layout has no such label.
  State().current.name = text;
  Caption(State().name, text);
  return 0;
}

int VelmorActionPreview::SetCostLabel(const std::string& text) {
  State().current.cost = text;
  Caption(State().cost, text);
  return 0;
}

int VelmorActionPreview::SetDescriptionLabel(const std::string& text) {
  State().current.description = text;
  Caption(State().description, text);
  return 0;
}

int VelmorActionPreview::HidePreview() {
  Preview& s = State();
  // While a mode is locked the panel is not hidden but returns to that mode. With "Move To
  // Location" locked, pointing at a soldier shows his attack text, and leaving him brings the move
  // text back. The setters change only current, so the locked copy is there for the next time.
  if (s.isLocked == 1) {
    const Texts locked = s.locked;
    SetNameLabel(locked.name);
    SetCostLabel(locked.cost);
    SetDescriptionLabel(locked.description);
  } else if (s.canvas) {
    s.canvas->Hide();
  }
  return 0;
}

int VelmorActionPreview::LockIn() {
  Preview& s = State();
  // Entering a mode by a key, or by a selection (which enters the move mode), while another
  // button's preview is up (Next Unit's, say) must not make that preview come back every time the
  // pointer leaves something: with no mode preview to return to, nothing is locked.
  if (!s.currentIsMode) {
    s.isLocked = 0;
    return 0;
  }
  // Taken by value, so later previews can overwrite current without changing what is locked.
  s.locked = s.current;
  s.isLocked = 1;
  return 0;
}

int VelmorActionPreview::Unlock() {
  // Only lifts the lock: the panel keeps its present texts, and the next HidePreview hides it.
  State().isLocked = 0;
  return 0;
}

// Goes through DisplayMode, as do the turn, use, fire mode and melee previews, which makes its
// texts eligible for LockIn.
int VelmorActionPreview::DisplayMovePreview() {
  return DisplayMode("Move To Location", "AP Cost: Variable",
                     "Move to a location. Click on a path node to confirm.");
}
int VelmorActionPreview::DisplayTurnPreview() {
  return DisplayMode("Turn To Direction", "AP Cost: 0",
                     "Turn to face a direction. Click anywhere to confirm.");
}
int VelmorActionPreview::DisplayUsePreview() {
  return DisplayMode("Use Object", "AP Cost: 0",
                     "Interact with object. Click on an object to confirm.");
}
// A plain Display: the inventory is not a mode to return to, so its preview cannot be locked.
int VelmorActionPreview::DisplayInventoryPreview() {
  return Display("Open Inventory", "AP Cost: 5", "Open the inventory");
}
int VelmorActionPreview::DisplayAutoShotPreview() {
  return DisplayMode("Auto-Shot", "AP Cost: Variable", "Select Auto-Shot fire mode");
}
int VelmorActionPreview::DisplayAimedShotPreview() {
  return DisplayMode("Aimed-Shot", "AP Cost: Variable", "Select Aimed-Shot fire mode");
}
int VelmorActionPreview::DisplaySnapShotPreview() {
  return DisplayMode("Snap-Shot", "AP Cost: Variable", "Select Snap-Shot fire mode");
}
int VelmorActionPreview::DisplayMeleeAttackPreview() {
  return DisplayMode("Melee", "AP Cost: 0", "Select Melee attack mode");
}
int VelmorActionPreview::DisplayPreviousUnitPreview() {
  return Display("Previous Unit", "AP Cost: 0", "Cycle backward through available units");
}
int VelmorActionPreview::DisplayNextUnitPreview() {
  return Display("Next Unit", "AP Cost: 0", "Cycle forward through available units");
}
// The passive modes and the stances below also use the plain Display, so LockIn does not keep
// their texts.
int VelmorActionPreview::DisplayPassiveAttackPreview() {
  return Display("Enter Passive Attack Mode", "AP Cost: All Remaining",
                 "Wait for an opportunity to attack during opponent's next turn");
}
int VelmorActionPreview::DisplayPassiveDefendPreview() {
  return Display("Enter Passive Defend Mode", "AP Cost: All Remaining",
                 "Assume a defensive posture to minimize injury during opponent's next turn");
}
int VelmorActionPreview::DisplayRunStancePreview() {
  return Display("Run Stance", "AP Cost: 0", "Set the Run stance");
}
int VelmorActionPreview::DisplayWalkStancePreview() {
  return Display("Walk Stance", "AP Cost: 0", "Set the Walk stance");
}
int VelmorActionPreview::DisplayDuckedStancePreview() {
  return Display("Ducked Stance", "AP Cost: 0", "Set the Ducked stance");
}
int VelmorActionPreview::DisplayProneStancePreview() {
  return Display("Crawl Stance", "AP Cost: 0", "Set the Crawl stance");
}

int VelmorActionPreview::DisplayUnavailablePreview(const std::string& action,
                                                   const std::string& reason) {
  // The action goes in the title and the caller's reason in the description, so the reason should
  // be a sentence ready to show.
  return Display(action + ": Unavailable", "AP Cost: N/A", reason);
}
int VelmorActionPreview::DisplayUseActorPreview(VelmorActor* actor, int cost) {
  const std::string n = NameOf(actor);
  return Display("Use " + n, CostText(cost), "Move to and interact with " + n);
}
int VelmorActionPreview::DisplayAttackActorPreview(VelmorActor* actor, int cost) {
  const std::string n = NameOf(actor);
  return Display("Attack " + n, CostText(cost), "Attack " + n);
}
// Range, action points and line of sight are refused through the same helper, so the panel says
// that the target cannot be attacked but not why.
int VelmorActionPreview::DisplayOutOfRangeAttackActorPreview(VelmorActor* actor) {
  return Unable(actor, "AP Cost: N/A");
}
int VelmorActionPreview::DisplayInsufficientAPAttackActorPreview(VelmorActor* actor) {
  return Unable(actor, "AP Cost: N/A");
}
int VelmorActionPreview::DisplayNoLineOfSightAttackActorPreview(VelmorActor* actor) {
  return Unable(actor, "AP Cost:N/A");
}
int VelmorActionPreview::DisplayReloadPreview(VelmorActor* actor) {
  // Without an actor or a weapon the cost shows as 0 and the weapon's name is empty.
  const int cost = actor && actor->Weapon ? actor->Weapon->GetReloadAPCost() : 0;
  return Display("Reload Weapon", "AP Cost:" + std::to_string(cost), "Reload " + WeaponName(actor));
}
int VelmorActionPreview::DisplayInsufficientAPReloadPreview(VelmorActor* actor) {
  const std::string w = WeaponName(actor);
  // The title is the same as for missing ammunition; only the description tells the two apart.
  return Display("Unable To Reload " + w, "AP Cost:N/A", "Insufficient AP To Reload " + w);
}
int VelmorActionPreview::DisplayInsufficientAmmoReloadPreview(VelmorActor* actor) {
  const std::string w = WeaponName(actor);
  return Display("Unable To Reload " + w, "AP Cost:N/A", "Insufficient Ammo To Reload " + w);
}
int VelmorActionPreview::DisplayOutOfRangeAttackEntityPreview(VelmorBaseObject* entity) {
  return Unable(entity, "AP Cost: N/A");
}
int VelmorActionPreview::DisplayInsufficientAPAttackEntityPreview(VelmorBaseObject* entity) {
  return Unable(entity, "AP Cost: N/A");
}
int VelmorActionPreview::DisplayNoLineOfSightAttackEntityPreview(VelmorBaseObject* entity) {
  return Unable(entity, "AP Cost: N/A");
}
int VelmorActionPreview::DisplayUseEntityPreview(VelmorBaseObject* entity, int cost) {
  const std::string n = NameOf(entity);
  return Display("Use " + n, CostText(cost), "Move to and interact with " + n);
}
int VelmorActionPreview::DisplayInsufficientAPUseEntityPreview(VelmorBaseObject* entity) {
  return UnableToUse(entity);
}
// Shows the same text as the refusal for missing action points.
int VelmorActionPreview::DisplayCannotReachUseEntityPreview(VelmorBaseObject* entity) {
  return UnableToUse(entity);
}
int VelmorActionPreview::DisplayPickupEntityPreview(VelmorBaseObject* entity, int cost) {
  const std::string n = NameOf(entity);
  return Display("Pick Up " + n, CostText(cost), "Move to and Pick Up " + n);
}
int VelmorActionPreview::DisplayAttackEntityPreview(VelmorBaseObject* entity, int cost) {
  const std::string n = NameOf(entity);
  return Display("Attack " + n, CostText(cost), "Attack " + n);
}

std::string VelmorActionPreview::Name() {
  // Reads the stored text, not the label, so it still answers with the last preview after the
  // panel is hidden.
  return State().current.name;
}
std::string VelmorActionPreview::Cost() {
  return State().current.cost;
}
std::string VelmorActionPreview::Description() {
  return State().current.description;
}
int VelmorActionPreview::Shown() {
  // Before Init has found a canvas this is 0, whatever texts are stored.
  return State().canvas && State().canvas->IsHidden() == 0 ? 1 : 0;
}
int VelmorActionPreview::Locked() {
  return State().isLocked;
}
