/*
 * Draws and runs a clickable two-state box with a caption beside it. The two box images and the
 * click sound are held once for the class: Initialize loads them, and the drawing and click code
 * read them, so Initialize has to run before a checkbox is drawn. Both create and CreateFromNode
 * fill in position, size and caption, then build the hotspots, then attach the gadget to a parent
 * or to the interface. A click on the hotspot changes State, and the next render pass picks the
 * image from State.
 */
#include "gui/gadgets/VelmorGUICheckbox.h"

#include <libxml/tree.h>

#include "engine/sound/VelmorSoundSample.h"
#include "foundation/core/ClassStateRegistry.h"
#include "gui/gadgets/GadgetSkin.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/system/VelmorGUIScripts.h"

namespace {

using velmor::gui::Piece;

struct CheckboxClass {
  Piece unchecked, checked;
  std::shared_ptr<VelmorSoundSample> click;
};

// Built on first use, so the reset object below can be registered without depending on the
// construction order of statics.
CheckboxClass& Checkboxes() {
  static CheckboxClass state;
  return state;
}

const velmor::ClassStateReset kCheckboxState("VelmorGUICheckbox", velmor::StateLayer::Toolkit,
                                             [] { Checkboxes() = CheckboxClass{}; });

// Looks the image up by name on each call, so the sizes computed in create and CreateHotSpots do
// not depend on the class state being filled.
Piece Box(const char* name) {
  return velmor::gui::ThemeImage(name);
}

}  // namespace

int VelmorGUICheckbox::Initialize() {
  Checkboxes().unchecked = Box(XMLNAME_Checkbox_Unselected);
  Checkboxes().checked = Box(XMLNAME_Checkbox_Selected);
  Checkboxes().click = velmor::gui::LoadClickSound(false);
  return 0;
}

int VelmorGUICheckbox::Shutdown() {
  if (Checkboxes().click) Checkboxes().click->Destroy();
  Checkboxes().click.reset();
  return 0;
}

std::shared_ptr<VelmorGUICheckbox> VelmorGUICheckbox::create(VelmorInterface* layout,
                                                             const std::string& caption, int x,
                                                             int y, int width,
                                                             VelmorGUIGadget* parent) {
  auto box = std::make_shared<VelmorGUICheckbox>();
  box->Layout = layout;
  box->Caption = caption;
  box->X = x;
  box->Y = y;
  box->width = width;
  box->height = velmor::gui::PieceHeight(Box(XMLNAME_Checkbox_Selected));
  // Width and height must be set by now, because the debug hotspot takes its size from them. The
  // hotspots must exist before SetParent, which passes them the layer and, under a hidden parent,
  // disables them through Hide.
  box->CreateHotSpots();
  box->SetParent(parent);
  // Does nothing if SetParent succeeded. It catches a null parent and a parent that refused the
  // child.
  box->ParentToInterfaceIfNoParentSet();
  return box;
}

std::shared_ptr<VelmorGUIGadget> VelmorGUICheckbox::CreateFromNode(VelmorInterface* layout,
                                                                   const xmlNode* element,
                                                                   VelmorGUIGadget* parent,
                                                                   void* tree, void* treeNode) {
  auto box = std::make_shared<VelmorGUICheckbox>();
  box->Layout = layout;
  // The false leaves out the size: the width is read on the next line and the height comes from
  // the image.
  ReadGadgetPlacement(*box, element, false);
  box->width = GadgetIntAttribute(element, "Width");
  box->Caption = GadgetCaptionAttribute(*box, element);
  box->height = velmor::gui::PieceHeight(Box(XMLNAME_Checkbox_Selected));
  box->CreateHotSpots();
  box->SetParent(parent);
  box->ParentToInterfaceIfNoParentSet();
  box->AddToTreeView(tree, treeNode);
  return box;
}

xmlNode* VelmorGUICheckbox::SaveToNode(xmlNode* parent, const std::string& elementName) {
  xmlNode* e = AddGadgetElement(parent, elementName, "Checkbox");
  // X and Y are screen positions, not offsets. With a parent at 100, a box at 130 is saved as 130,
  // and SetParent turns that back into an offset of 30 on loading.
  SetGadgetAttribute(e, "XPosition", X);
  SetGadgetAttribute(e, "YPosition", Y);
  SetGadgetAttribute(e, "Width", width);
  SetGadgetAttribute(e, "Caption", Caption);
  return e;
}

int VelmorGUICheckbox::check() {
  State = CHECKBOXSTATE_CHECKED;
  return 0;
}

int VelmorGUICheckbox::Uncheck() {
  State = CHECKBOXSTATE_UNCHECKED;
  return 0;
}

int VelmorGUICheckbox::ToggleChecked() {
  // Swaps 0 and 1, so it relies on State holding one of those two values.
  State = 1 - State;
  return 0;
}

int VelmorGUICheckbox::GetBoolean() {
  // State itself is kept while disabled, so enabling the box again brings the old answer back.
  return Enabled == 1 ? State : 0;
}

int VelmorGUICheckbox::SetBoolean(int value) {
  State = value;
  return 0;
}

int VelmorGUICheckbox::AddToolTip(const std::string& text) {
  if (CheckboxHotSpot) CheckboxHotSpot->AddToolTip(text);
  return 0;
}

int VelmorGUICheckbox::CreateHotSpots() {
  const Piece box = Box(XMLNAME_Checkbox_Unselected);
  // The corners are inclusive, hence the -1: an image 16 units wide gives a box from 0 to 15.
  CheckboxHotSpot = VelmorGUIRectangularHotspot::Create(
      this, 0, 0, velmor::gui::PieceWidth(box) - 1, velmor::gui::PieceHeight(box) - 1, &X, &Y);
  CheckboxHotSpot->Name = name + "_Checkbox";
  CheckboxHotSpot->OnMouseClicked = [](VelmorGUIGadget* g, int, int) {
    auto* self = static_cast<VelmorGUICheckbox*>(g);
    if (self->Enabled != 1) return;
    self->ToggleChecked();
    // State has already changed here, so a script that calls GetBoolean in its handler reads the
    // new value. The script may also destroy the checkbox, which is why nothing after this line
    // uses self.
    self->TriggerOnActionEvent();
    velmor::gui::Redraw();
    velmor::gui::PlayClickSound(Checkboxes().click);
  };
  CheckboxHotSpot->SetLayer(Layer);
  return CreateDebugHotspots();
}

int VelmorGUICheckbox::UpdateHotspotLayers() {
  if (CheckboxHotSpot) CheckboxHotSpot->SetLayer(Layer);
  return 0;
}

int VelmorGUICheckbox::DestroyHotspots() {
  if (CheckboxHotSpot) CheckboxHotSpot->Destroy();
  CheckboxHotSpot.reset();
  return 0;
}

int VelmorGUICheckbox::EnableHotspots() {
  if (CheckboxHotSpot && Hidden == 0) CheckboxHotSpot->Enable();
  return 0;
}

int VelmorGUICheckbox::DisableHotspots() {
  if (CheckboxHotSpot) CheckboxHotSpot->Disable();
  return 0;
}

int VelmorGUICheckbox::DrawBox(bool disabled) {
  if (Hidden) return 0;
  // A State other than the two constants selects an empty Piece, and binding it to the const
  // reference keeps that temporary alive to the end of the function.
  const Piece& box = State == CHECKBOXSTATE_UNCHECKED ? Checkboxes().unchecked
                     : State == CHECKBOXSTATE_CHECKED ? Checkboxes().checked
                                                      : Piece{};
  if (box) {
    // The greyed box is drawn one unit smaller.
    const int shrink = disabled ? 1 : 0;
    velmor::gui::DrawThemePiece(box, static_cast<float>(X), static_cast<float>(Y),
                                static_cast<float>(X + velmor::gui::PieceWidth(box) - shrink),
                                static_cast<float>(Y + velmor::gui::PieceHeight(box) - shrink),
                                disabled);
  }
  return RenderChildImages();
}

int VelmorGUICheckbox::DrawCaption(bool disabled) {
  if (Hidden) return 0;
  // The caption starts 8 units right of the box: with X at 100 and an image 16 wide it is drawn at
  // 124. The unchecked image gives the width in both states, so the text does not shift on a
  // click.
  velmor::gui::DrawBoldText(Caption, X + velmor::gui::PieceWidth(Checkboxes().unchecked) + 8, Y + 2,
                            disabled);
  return RenderChildText();
}

int VelmorGUICheckbox::RenderImages() {
  return DrawBox(false);
}

int VelmorGUICheckbox::RenderImages_Disabled() {
  return DrawBox(true);
}

int VelmorGUICheckbox::RenderText() {
  return DrawCaption(false);
}

int VelmorGUICheckbox::RenderText_Disabled() {
  return DrawCaption(true);
}
