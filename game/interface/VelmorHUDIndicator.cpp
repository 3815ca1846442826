/*
 * Points a bouncing arrow at a HUD button. A highlight call finds the button's gadget and hands
 * its screen box to SetIndicator, which picks a side, writes the class-wide placement fields and
 * shows the arrow through Place. Those fields, not the gadgets, are what is saved: loading fills
 * them again and Restore makes the gadgets follow. The arrow gadgets are not made here, so their
 * pointers may be empty and each use tests for that.
 */
#include "game/interface/VelmorHUDIndicator.h"

#include <string>

#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlText.h"
#include "game/interface/VelmorHUD.h"
#include "game/world/objects/ObjectXml.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/gadgets/VelmorGUIObjectIndicator.h"
#include "gui/system/VelmorInterface.h"

namespace {

// Lets go of the class's references to the arrow gadgets and puts the placement back to its
// starting values, so that neither outlives the screens they belong to.
const velmor::ClassStateReset kIndicators("VelmorHUDIndicator", velmor::StateLayer::Screens, [] {
  VelmorHUDIndicator::LeftIndicator.reset();
  VelmorHUDIndicator::RightIndicator.reset();
  VelmorHUDIndicator::UpIndicator.reset();
  VelmorHUDIndicator::DownIndicator.reset();
  VelmorHUDIndicator::State = VelmorHUDIndicator::INDICATORSTATE_DISABLED;
  VelmorHUDIndicator::PosX = VelmorHUDIndicator::PosY = 0;
  VelmorHUDIndicator::Width = VelmorHUDIndicator::Height = 0;
});

// Indexed by the INDICATORSTATE_ constants, so the order must match them: "Right" stands at 2, the
// value of INDICATORSTATE_RIGHT.
constexpr const char* kStateWords[] = {"Disabled", "Left", "Right", "Up", "Down"};

// The arrow's state in the tutorial's element, in the order it is written: the state by its word
// (a state without one is written "Disabled"; a word that names none, or none, keeps the state)
// and the numbers as the integer at the front of their text.
struct ArrowState {};
using Kind = velmor::world::FieldKind;
using velmor::world::Shared;
using I = VelmorHUDIndicator;
// Shared ties each entry to a static member of the class. ArrowState is therefore empty, and the
// object made for saving or loading only satisfies the field functions.
const velmor::world::Field<ArrowState> kFields[] = {
    {"HUDIndicatorState", &Shared<&I::State, ArrowState>, Kind::kChoiceOrKeepWritingFirst, 0,
     nullptr, kStateWords},
    {"HUDIndicatorPosX", &Shared<&I::PosX, ArrowState>, Kind::kLeadingInt},
    {"HUDIndicatorPosY", &Shared<&I::PosY, ArrowState>, Kind::kLeadingInt},
    {"HUDIndicatorWidth", &Shared<&I::Width, ArrowState>, Kind::kLeadingInt},
    {"HUDIndicatorHeight", &Shared<&I::Height, ArrowState>, Kind::kLeadingInt},
};
// The right-hand limit for SetIndicator's second choice of side; the boxes given to it must be
// measured on the same scale.
constexpr int kScreenWidth = 1024;

// Gives the class's own pointer by reference. A state outside the four arrows, disabled included,
// gets a shared empty pointer, cleared on each call so that nothing written through an earlier
// reference remains in it.
std::shared_ptr<VelmorGUIObjectIndicator>& Arrow(int state) {
  static std::shared_ptr<VelmorGUIObjectIndicator> none;
  switch (state) {
    case VelmorHUDIndicator::INDICATORSTATE_LEFT:
      return VelmorHUDIndicator::LeftIndicator;
    case VelmorHUDIndicator::INDICATORSTATE_RIGHT:
      return VelmorHUDIndicator::RightIndicator;
    case VelmorHUDIndicator::INDICATORSTATE_UP:
      return VelmorHUDIndicator::UpIndicator;
    case VelmorHUDIndicator::INDICATORSTATE_DOWN:
      return VelmorHUDIndicator::DownIndicator;
    default:
      none.reset();
      return none;
  }
}

void HideAll() {
  // Relies on the four arrow states being consecutive, from 1 to 4.
  for (int state = VelmorHUDIndicator::INDICATORSTATE_LEFT;
       state <= VelmorHUDIndicator::INDICATORSTATE_DOWN; ++state) {
    if (const auto& arrow = Arrow(state)) arrow->Hide();
  }
}

// Copies the class-wide placement to one arrow, then shows it. The box height comes from the
// caller: 0 for a fresh highlight, the stored Height for a restored one.
void Place(int state, int boxHeight) {
  const auto& arrow = Arrow(state);
  if (!arrow) return;
  arrow->SetPosition(VelmorHUDIndicator::PosX, VelmorHUDIndicator::PosY, 0);
  arrow->BoxWidth = VelmorHUDIndicator::Width;
  arrow->BoxHeight = boxHeight;
  arrow->Show();
}

// The HUD gadget the highlight points at: an action button, or one of the menu buttons. Its place
// on the screen, since the arrows are placed in screen coordinates and the buttons sit inside the
// HUD's image map.
int HighlightGadget(VelmorGUIGadget* gadget) {
  // Without a gadget the arrow and its state stay as they were.
  if (!gadget) return 0;
  int x = 0, y = 0;
  gadget->GetPosition(x, y, 1);
  return VelmorHUDIndicator::SetIndicator(x, y, gadget->GetWidth(), gadget->GetHeight());
}

int Highlight(VelmorHUD::ActionButton button) {
  return HighlightGadget(VelmorHUD::Button(button).get());
}

}  // namespace

// The position and size are kept; the state alone makes a later save or Restore treat the arrow as
// off.
int VelmorHUDIndicator::Disable() {
  State = INDICATORSTATE_DISABLED;
  HideAll();
  return 0;
}

// Hides all four first, so that an arrow shown before a load does not stay up beside the loaded
// one. A state outside 1 to 4 then shows nothing.
int VelmorHUDIndicator::Restore() {
  HideAll();
  if (State >= INDICATORSTATE_LEFT && State <= INDICATORSTATE_DOWN) Place(State, Height);
  return 0;
}

// Tries the right-pointing arrow on the box's left. For x 500, y 700, width 64 and an arrow 32
// wide, PosX is 484, PosY 716 and Width 32. Half the width also serves for the vertical centring,
// so the box is taken as square; a missing arrow counts as 0 wide.
int VelmorHUDIndicator::SetIndicator(int x, int y, int width, int /*height*/) {
  const int rightWidth = RightIndicator ? RightIndicator->GetWidth() : 0;
  PosX = x - rightWidth / 2;
  PosY = y + width / 2 - rightWidth / 2;
  Width = width / 2;
  Height = 0;
  // The travel must fit as well: 484 - 32 = 452 passes, while a box at x 40 gives 24 - 32 = -8 and
  // goes on to the other side.
  if (PosX - Width > 0) {
    Place(INDICATORSTATE_RIGHT, 0);
    State = INDICATORSTATE_RIGHT;
    return 0;
  }
  const int leftWidth = LeftIndicator ? LeftIndicator->GetWidth() : 0;
  PosX = x + width / 2;
  PosY = y + width / 2 - leftWidth / 2;
  // Negative, the mirror of the right arrow's travel. The box at x 40, 64 wide, gives PosX 72 and
  // Width -32.
  Width = -(width / 2);
  Height = 0;
  if (PosX + leftWidth > kScreenWidth) {
    TDebugger::DebugLog("Could not place a convenient HUDIndicator! Please Report This Bug!!", 1);
    return 0;
  }
  Place(INDICATORSTATE_LEFT, 0);
  State = INDICATORSTATE_LEFT;
  return 0;
}

int VelmorHUDIndicator::SaveToNode(velmor::xml::XmlElementText& node) {
  ArrowState state;
  velmor::world::SaveFields(node, state, kFields);
  return 0;
}

int VelmorHUDIndicator::LoadFromNode(const xmlNode* node) {
  if (!node) return 0;
  ArrowState state;
  velmor::world::LoadFields(velmor::world::AttributeReader::Quiet(node), state, kFields);
  // Loading changes only the fields; Restore brings the gadgets into line, which needs the arrow
  // pointers to be set by then.
  return Restore();
}

int VelmorHUDIndicator::HighlightEndTurnButton() {
  return HighlightGadget(VelmorHUD::EndTurnButton().get());
}
int VelmorHUDIndicator::HighlightMoveButton() {
  return Highlight(VelmorHUD::Move);
}
int VelmorHUDIndicator::HighlightTurnButton() {
  return Highlight(VelmorHUD::Turn);
}
int VelmorHUDIndicator::HighlightInventoryButton() {
  return Highlight(VelmorHUD::Inventory);
}
int VelmorHUDIndicator::HighlightUseButton() {
  return Highlight(VelmorHUD::Use);
}
int VelmorHUDIndicator::HighlightRunButton() {
  return Highlight(VelmorHUD::Run);
}
// The walk call points at the button listed as Stand.
int VelmorHUDIndicator::HighlightWalkButton() {
  return Highlight(VelmorHUD::Stand);
}
int VelmorHUDIndicator::HighlightDuckButton() {
  return Highlight(VelmorHUD::Ducked);
}
int VelmorHUDIndicator::HighlightProneButton() {
  return Highlight(VelmorHUD::Prone);
}
int VelmorHUDIndicator::HighlightAimedShotButton() {
  return Highlight(VelmorHUD::AimedShot);
}
int VelmorHUDIndicator::HighlightSnapShotButton() {
  return Highlight(VelmorHUD::SnapShot);
}
int VelmorHUDIndicator::HighlightAutoShotButton() {
  return Highlight(VelmorHUD::AutoShot);
}
int VelmorHUDIndicator::HighlightMeleeAttackButton() {
  return Highlight(VelmorHUD::MeleeAttack);
}
int VelmorHUDIndicator::HighlightPassiveAttackButton() {
  return Highlight(VelmorHUD::PassiveAttack);
}
int VelmorHUDIndicator::HighlightPassiveDefendButton() {
  return Highlight(VelmorHUD::PassiveDefend);
}
int VelmorHUDIndicator::HighlightNextUnitButton() {
  return Highlight(VelmorHUD::NextUnit);
}
int VelmorHUDIndicator::HighlightPreviousUnitButton() {
  return Highlight(VelmorHUD::PreviousUnit);
}
