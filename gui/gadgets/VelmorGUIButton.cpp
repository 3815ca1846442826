/*
 * Draws and runs two skinned gadgets, a push button and an item stepper with two arrows, from
 * pictures and a click sound held once per kind. Initialize fills that shared state and has to
 * come before drawing, because rendering only picks pieces from it by state number. Building a
 * gadget sets its size, makes hotspots from that size and then attaches a parent. After that the
 * hotspot handlers drive it: they change a state number and ask for a redraw, and a click raises
 * the action or steps the selection. A list of push buttons lets the mouse check visit them.
 */
#include "gui/gadgets/VelmorGUIButton.h"

#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/files/DataFiles.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/sound/VelmorSoundEngine.h"
#include "engine/sound/VelmorSoundSample.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"
#include "gui/gadgets/GadgetSkin.h"
#include "gui/gadgets/VelmorGUIGadgetItem.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/input/VelmorGUIMouse.h"
#include "gui/input/VelmorMouseState.h"
#include "gui/system/GUIHost.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/qnGUISystem.h"
#include "gui/text/qnGUIFont.h"

namespace {

using Piece = std::shared_ptr<qnUVSection>;

// State shared by the push buttons. The list holds raw, non-owning pointers: the constructor adds
// a button, and both Destroy and the destructor take it out, so an entry must not outlive its
// object.
struct ButtonClass {
  std::vector<VelmorGUIButton*> buttons;
  // [state][left, middle, right]
  std::array<std::array<Piece, 3>, 3> skin{};
  std::shared_ptr<VelmorSoundSample> click;
};

// State shared by the select buttons. The body has no state index because only the arrows change
// their look; both arrow arrays are indexed by the BUTTONSTATE values.
struct SelectClass {
  std::array<Piece, 3> body{};
  // [state] of each arrow
  std::array<Piece, 3> left{}, right{};
  std::shared_ptr<VelmorSoundSample> click;
};

// The state is a function-local static, built on first use, so code that runs during static
// initialisation can reach it without depending on the order of globals.
ButtonClass& Buttons() {
  static ButtonClass state;
  return state;
}

SelectClass& Selects() {
  static SelectClass state;
  return state;
}

// Assigning fresh objects drops the pictures, the sounds and the button list in one step.
// Initialize has to run again afterwards before there is a skin to draw.
const velmor::ClassStateReset kButtonState("VelmorGUIButton", velmor::StateLayer::Toolkit, [] {
  Buttons() = ButtonClass{};
  Selects() = SelectClass{};
});

// A missing picture counts as size 0, so the layout sums below still work when a piece could not
// be found.
int Width(const Piece& p) {
  return p ? p->Width : 0;
}
int Height(const Piece& p) {
  return p ? p->Height : 0;
}

std::shared_ptr<VelmorSoundSample> LoadClick() {
  return velmor::gui::LoadClickSound(false);
}

void PlayClick(const std::shared_ptr<VelmorSoundSample>& click) {
  velmor::gui::PlayClickSound(click);
}

// Takes the state field by reference, so the push button and both arrows of the select button can
// share it. A redraw is asked for even when the value stays the same.
void SetState(int& state, int value) {
  state = value;
  velmor::gui::Redraw();
}

// The caption measured and drawn in the standard bold font, centred on the gadget, 3 below its top.
void DrawCentredCaption(const std::string& caption, int x, int y, int w, bool disabled) {
  VelmorGraphicsEngine* engine = velmor::gui::Engine();
  // With no engine there is nothing to draw on, and an empty caption needs no measuring.
  if (!engine || caption.empty()) return;
  const int font = velmor::gui::FontId(velmor::gui::FindFont("VeraBoldFont"));
  float tw = 0.0f, th = 0.0f;
  // Measuring uses the same font id as the drawing below; a different one would put the text off
  // centre.
  velmor::gui::TextSize(caption, font, tw, th);
  const int colour = disabled ? velmor::gui::Colour(0.5f, 0.5f, 0.5f, 1.0f)
                              : velmor::gui::Colour(1.0f, 1.0f, 1.0f, 1.0f);
  // The inner cast drops the fraction so the text starts on a whole pixel. With x = 10, w = 101
  // and a text 33 wide, the centre is 10 + 50 = 60, less 16.5 gives 43.5, and drawing starts at
  // 43.
  const auto drawX =
      static_cast<float>(static_cast<int>(static_cast<float>(x + w / 2) - tw / 2.0f));
  engine->DrawText2D(caption, drawX, static_cast<float>(y + 3), colour, font);
}

}  // namespace

// ---- Button ----

VelmorGUIButton::VelmorGUIButton() {
  // The list is how UpdateAll finds buttons, so a button takes part in the mouse check from
  // construction on, even before it has a parent.
  Buttons().buttons.push_back(this);
}

VelmorGUIButton::~VelmorGUIButton() {
  // Erasing a pointer that Destroy has already removed finds nothing and changes nothing, so both
  // may run for one button.
  std::erase(Buttons().buttons, this);
}

int VelmorGUIButton::Initialize() {
  // The rows must stay in the order of the BUTTONSTATE values (0 unselected, 1 selected, 2
  // highlighted) and the columns in the order left, middle, right, because DrawSkin indexes the
  // skin by State and then by piece.
  const char* names[3][3] = {
      {XMLNAME_ButtonLeft_Unselected, XMLNAME_ButtonMiddle_Unselected,
       XMLNAME_ButtonRight_Unselected},
      {XMLNAME_ButtonLeft_Selected, XMLNAME_ButtonMiddle_Selected, XMLNAME_ButtonRight_Selected},
      {XMLNAME_ButtonLeft_Highlighted, XMLNAME_ButtonMiddle_Highlighted,
       XMLNAME_ButtonRight_Highlighted}};
  for (std::size_t s = 0; s < 3; ++s) {
    for (std::size_t p = 0; p < 3; ++p) Buttons().skin[s][p] = velmor::gui::ThemeImage(names[s][p]);
  }
  Buttons().click = LoadClick();
  return 0;
}

int VelmorGUIButton::Shutdown() {
  // Destroy ends the sound object itself, while the reset drops this reference, so PlayClick is
  // handed a null pointer from then on. The skin pieces are not touched here; they stay until the
  // class state is replaced.
  if (Buttons().click) Buttons().click->Destroy();
  Buttons().click.reset();
  return 0;
}

std::shared_ptr<VelmorGUIButton> VelmorGUIButton::create(VelmorInterface* layout,
                                                         const std::string& caption, int x, int y,
                                                         int width, VelmorGUIGadget* parent) {
  auto button = std::make_shared<VelmorGUIButton>();
  button->Layout = layout;
  button->Caption = caption;
  button->X = x;
  button->Y = y;
  button->width = width;
  // The caller chooses only the width; the height is that of the selected left piece, or 0 when
  // the theme has no such picture. It must be set before CreateHotSpots, which builds the
  // clickable box from width and height.
  button->height = Height(velmor::gui::ThemeImage(XMLNAME_ButtonLeft_Selected));
  button->CreateHotSpots();
  button->SetParent(parent);
  // Runs after SetParent because it is the fallback for a button that was given no parent.
  button->ParentToInterfaceIfNoParentSet();
  return button;
}

std::shared_ptr<VelmorGUIGadget> VelmorGUIButton::CreateFromNode(VelmorInterface* layout,
                                                                 const xmlNode* element,
                                                                 VelmorGUIGadget* parent,
                                                                 void* tree, void* treeNode) {
  auto button = std::make_shared<VelmorGUIButton>();
  button->Layout = layout;
  ReadGadgetPlacement(*button, element, false);
  // Width is the only size taken from the element here; the height follows from the skin, as it
  // does in create.
  button->width = GadgetIntAttribute(element, "Width");
  button->Caption = GadgetCaptionAttribute(*button, element);
  // Only the exact text "True" turns the flag on; "true" or "1" leaves it at 0.
  button->ObstructsMouse = velmor::xml::Attribute(element, "ObstructsMouse") == "True" ? 1 : 0;
  button->height = Height(velmor::gui::ThemeImage(XMLNAME_ButtonLeft_Selected));
  button->CreateHotSpots();
  button->SetParent(parent);
  button->ParentToInterfaceIfNoParentSet();
  // The tree arguments are passed through untouched and used once the button is fully built and
  // has its parent.
  button->AddToTreeView(tree, treeNode);
  return button;
}

xmlNode* VelmorGUIButton::SaveToNode(xmlNode* parent, const std::string& elementName) {
  // Writes the attributes CreateFromNode reads back. The height is left out because loading takes
  // it from the skin again.
  xmlNode* e = AddGadgetElement(parent, elementName, "Button");
  SetGadgetAttribute(e, "XPosition", X);
  SetGadgetAttribute(e, "YPosition", Y);
  SetGadgetAttribute(e, "Width", width);
  SetGadgetAttribute(e, "Caption", Caption);
  SetGadgetFlagAttribute(e, "ObstructsMouse", ObstructsMouse);
  return e;
}

int VelmorGUIButton::UpdateAll() {
  VelmorMouseState* mouse = velmor::GUIHost::Get().MouseState();
  // Without a game mouse there is nothing to mark, so the list is not walked.
  if (!mouse) return 0;
  const int mx = VelmorGUIMouse::X, my = VelmorGUIMouse::Y;
  for (VelmorGUIButton* b : Buttons().buttons) {
    // The right and bottom edges are outside: a button at X = 10 with width 100 covers mouse
    // positions 10 to 109. A disabled or hidden button does not count, whatever its ObstructsMouse
    // says.
    if (b->Enabled == 1 && b->Hidden == 0 && b->ObstructsMouse == 1 && mx >= b->X &&
        mx < b->X + b->width && my >= b->Y && my < b->Y + b->height) {
      // The flag is only ever raised here, never cleared, so the result adds to whatever else has
      // marked the mouse.
      mouse->ObstructedByGUI = 1;
    }
  }
  return 0;
}

int VelmorGUIButton::Disable(int recursive) {
  // Dropping the state first keeps a button that is disabled under the pointer from still looking
  // highlighted when it is enabled again.
  State = BUTTONSTATE_UNSELECTED;
  return VelmorGUIGadget::Disable(recursive);
}

int VelmorGUIButton::ResizedCallback() {
  VelmorGUIGadget::ResizedCallback();
  // The hotspot keeps its own box, so it has to be given the new size; the far corner is
  // inclusive, hence the minus 1.
  if (ButtonHotSpot) ButtonHotSpot->SetBox(0, 0, width - 1, height - 1);
  return 0;
}

int VelmorGUIButton::AddToolTip(const std::string& text) {
  if (ButtonHotSpot) ButtonHotSpot->AddToolTip(text);
  return 0;
}

int VelmorGUIButton::Destroy() {
  VelmorGUIGadget::Destroy();
  // Shared owners may keep the object alive after Destroy, so it leaves the list now instead of
  // waiting for the destructor; otherwise UpdateAll would go on testing it.
  std::erase(Buttons().buttons, this);
  return 0;
}

int VelmorGUIButton::CreateHotSpots() {
  // The box is relative to the button, running from 0, 0 to width - 1, height - 1. The hotspot
  // also gets the addresses of X and Y, so those pointers are good only while the button exists.
  ButtonHotSpot = VelmorGUIRectangularHotspot::Create(this, 0, 0, width - 1, height - 1, &X, &Y);
  ButtonHotSpot->Name = name + "_ButtonHotSpot";
  // Handlers receive the base type, and the cast is unchecked; it holds because this hotspot is
  // created with this button as its gadget.
  auto self = [](VelmorGUIGadget* g) { return static_cast<VelmorGUIButton*>(g); };
  ButtonHotSpot->OnMouseEnter = [self](VelmorGUIGadget* g) {
    TDebugger::DebugLog(g->name + "Button Enter");
    SetState(self(g)->State, BUTTONSTATE_HIGHLIGHTED);
  };
  // Only a highlight is taken away on leaving. A button that is pressed keeps its selected look
  // while the pointer moves off, until the click is cancelled or released.
  ButtonHotSpot->OnMouseLeave = [self](VelmorGUIGadget* g) {
    if (self(g)->State == BUTTONSTATE_HIGHLIGHTED) SetState(self(g)->State, BUTTONSTATE_UNSELECTED);
  };
  ButtonHotSpot->OnMouseClickBegins = [self](VelmorGUIGadget* g) {
    TDebugger::DebugLog("Button Click Begins");
    SetState(self(g)->State, BUTTONSTATE_SELECTED);
  };
  ButtonHotSpot->OnMouseClickCancelled = [self](VelmorGUIGadget* g) {
    TDebugger::DebugLog("Button Click Cancelled");
    SetState(self(g)->State, BUTTONSTATE_UNSELECTED);
  };
  // The action is raised before the sound is played. The sound comes from the class state, so
  // nothing after the action reads the gadget, which a script may have changed.
  ButtonHotSpot->OnMouseClicked = [](VelmorGUIGadget* g, int, int) {
    TDebugger::DebugLog("Button Clicked");
    g->TriggerOnActionEvent();
    PlayClick(Buttons().click);
  };
  ButtonHotSpot->OnMouseRelease = [self](VelmorGUIGadget* g) {
    TDebugger::DebugLog("Button Release");
    SetState(self(g)->State, BUTTONSTATE_HIGHLIGHTED);
  };
  // A new hotspot has to be given the gadget's current layer here; later changes arrive through
  // UpdateHotspotLayers.
  ButtonHotSpot->SetLayer(Layer);
  return CreateDebugHotspots();
}

int VelmorGUIButton::UpdateHotspotLayers() {
  if (ButtonHotSpot) ButtonHotSpot->SetLayer(Layer);
  return 0;
}

int VelmorGUIButton::DestroyHotspots() {
  if (ButtonHotSpot) ButtonHotSpot->Destroy();
  // After the reset the pointer is null, which is why the other hotspot methods test it before
  // use.
  ButtonHotSpot.reset();
  return 0;
}

int VelmorGUIButton::EnableHotspots() {
  // A hidden button must not become clickable again just because it is enabled, so its hotspot is
  // left as it is.
  if (ButtonHotSpot && Hidden == 0) ButtonHotSpot->Enable();
  return 0;
}

int VelmorGUIButton::DisableHotspots() {
  if (ButtonHotSpot) ButtonHotSpot->Disable();
  return 0;
}

int VelmorGUIButton::MarkHotspotsRecentlyEnabled() {
  if (ButtonHotSpot) ButtonHotSpot->RecentlyEnabled = 1;
  return 0;
}

int VelmorGUIButton::DrawSkin(bool disabled) {
  // The clamp keeps an out-of-range State inside the three skin rows: -1 draws as unselected and 5
  // as highlighted.
  const auto& pieces = Buttons().skin[static_cast<std::size_t>(std::clamp(State, 0, 2))];
  const Piece& l = pieces[0];
  const Piece& m = pieces[1];
  const Piece& r = pieces[2];
  const auto f = [](int v) { return static_cast<float>(v); };
  // The middle and right pieces each start one pixel early, which leaves no gap at the joins. With
  // X = 0, width = 100 and end pieces 8 wide, left covers 0 to 8, middle 7 to 92 and right 91 to
  // 100. Only the middle stretches with the width.
  velmor::gui::DrawThemePiece(l, f(X), f(Y), f(X + Width(l)), f(Y + Height(l)), disabled);
  velmor::gui::DrawThemePiece(m, f(X + Width(l) - 1), f(Y), f(X + width - Width(r)),
                              f(Y + Height(m)), disabled);
  velmor::gui::DrawThemePiece(r, f(X + width - Width(r) - 1), f(Y), f(X + width), f(Y + Height(r)),
                              disabled);
  return 0;
}

int VelmorGUIButton::RenderImages() {
  // Returning here also skips the children, so hiding a button hides everything under it; the
  // other render methods do the same.
  if (Hidden) return 0;
  DrawSkin(false);
  return RenderChildImages();
}

int VelmorGUIButton::RenderImages_Disabled() {
  if (Hidden) return 0;
  // Drawing a disabled button also resets its state, so any highlight or pressed look left over is
  // gone before DrawSkin picks the pieces.
  State = BUTTONSTATE_UNSELECTED;
  DrawSkin(true);
  return RenderChildImages();
}

int VelmorGUIButton::DrawCaption(bool disabled) {
  if (Hidden) return 0;
  // Called by both text passes; the flag only changes the caption from white to grey.
  DrawCentredCaption(Caption, X, Y, width, disabled);
  return RenderChildText();
}

int VelmorGUIButton::RenderText() {
  return DrawCaption(false);
}

int VelmorGUIButton::RenderText_Disabled() {
  return DrawCaption(true);
}

// ---- Select button ----

int VelmorGUISelectButton::Initialize() {
  // The body borrows the push button's unselected pieces and has no other look, so its own state
  // never matters. The arrow lists must keep the order unselected, selected, highlighted, as Draw
  // indexes them by state.
  Selects().body = {velmor::gui::ThemeImage(VelmorGUIButton::XMLNAME_ButtonLeft_Unselected),
                    velmor::gui::ThemeImage(VelmorGUIButton::XMLNAME_ButtonMiddle_Unselected),
                    velmor::gui::ThemeImage(VelmorGUIButton::XMLNAME_ButtonRight_Unselected)};
  Selects().left = {velmor::gui::ThemeImage(XMLNAME_ArrowLeft_Unselected),
                    velmor::gui::ThemeImage(XMLNAME_ArrowLeft_Selected),
                    velmor::gui::ThemeImage(XMLNAME_ArrowLeft_Highlighted)};
  Selects().right = {velmor::gui::ThemeImage(XMLNAME_ArrowRight_Unselected),
                     velmor::gui::ThemeImage(XMLNAME_ArrowRight_Selected),
                     velmor::gui::ThemeImage(XMLNAME_ArrowRight_Highlighted)};
  Selects().click = LoadClick();
  return 0;
}

int VelmorGUISelectButton::Shutdown() {
  if (Selects().click) Selects().click->Destroy();
  Selects().click.reset();
  return 0;
}

std::shared_ptr<VelmorGUISelectButton> VelmorGUISelectButton::create(VelmorInterface* layout, int x,
                                                                     int y, int width,
                                                                     VelmorGUIGadget* parent) {
  auto button = std::make_shared<VelmorGUISelectButton>();
  button->Layout = layout;
  button->X = x;
  button->Y = y;
  button->width = width;
  // The height comes from the unselected left body piece, the same one Draw uses, and must be
  // known before the hotspots are made.
  button->height = Height(velmor::gui::ThemeImage(VelmorGUIButton::XMLNAME_ButtonLeft_Unselected));
  button->CreateHotSpots();
  button->SetParent(parent);
  button->ParentToInterfaceIfNoParentSet();
  return button;
}

std::shared_ptr<VelmorGUIGadget> VelmorGUISelectButton::CreateFromNode(VelmorInterface* layout,
                                                                       const xmlNode* element,
                                                                       VelmorGUIGadget* parent,
                                                                       void* tree, void* treeNode) {
  auto button = std::make_shared<VelmorGUISelectButton>();
  button->Layout = layout;
  ReadGadgetPlacement(*button, element, false);
  button->width = GadgetIntAttribute(element, "Width");
  button->height = Height(velmor::gui::ThemeImage(VelmorGUIButton::XMLNAME_ButtonLeft_Unselected));
  button->CreateHotSpots();
  button->SetParent(parent);
  // Every child of every ITEMS element becomes an item, whatever the child's own tag is; only its
  // ItemCaption is read, and the other two texts are left empty.
  for (xmlNode* items : velmor::xml::ChildElements(element, "ITEMS")) {
    for (xmlNode* item : velmor::xml::ChildElements(items)) {
      button->AddGadgetItem(velmor::xml::Attribute(item, "ItemCaption"), "", "");
    }
  }
  button->ParentToInterfaceIfNoParentSet();
  button->AddToTreeView(tree, treeNode);
  return button;
}

xmlNode* VelmorGUISelectButton::SaveToNode(xmlNode* parent, const std::string& elementName) {
  xmlNode* e = AddGadgetElement(parent, elementName, "SelectButton");
  SetGadgetAttribute(e, "XPosition", X);
  SetGadgetAttribute(e, "YPosition", Y);
  SetGadgetAttribute(e, "Width", width);
  // An empty list writes no ITEMS element at all, and loading then simply finds none to walk. The
  // selection itself is not saved.
  if (!ItemList.empty()) {
    xmlNode* items = xmlNewChild(e, nullptr, BAD_CAST "ITEMS", nullptr);
    for (const auto& item : ItemList) {
      if (!item) continue;
      xmlNode* one = xmlNewChild(items, nullptr, BAD_CAST "Item", nullptr);
      SetGadgetAttribute(one, "ItemCaption", item->Caption);
    }
  }
  return e;
}

int VelmorGUISelectButton::NextItem() {
  if (!SelectedGadgetItem) return 0;
  const int count = static_cast<int>(ItemList.size());
  // Stepping relies on OwnerIndex being the item's place in ItemList. With three items, index 1
  // moves to 2; at index 2 the selection wraps to 0 when LoopItems is 1 and otherwise stays put.
  if (SelectedGadgetItem->OwnerIndex < count - 1) {
    SelectedGadgetItem =
        ItemList[static_cast<std::size_t>(SelectedGadgetItem->OwnerIndex) + 1].get();
  } else if (LoopItems == 1 && count > 0) {
    SelectedGadgetItem = ItemList[0].get();
  }
  return 0;
}

int VelmorGUISelectButton::PreviousItem() {
  if (!SelectedGadgetItem) return 0;
  // The mirror of NextItem: from index 2 to 1, and from index 0 to the last item only when looping
  // is on.
  if (SelectedGadgetItem->OwnerIndex > 0) {
    SelectedGadgetItem =
        ItemList[static_cast<std::size_t>(SelectedGadgetItem->OwnerIndex) - 1].get();
  } else if (LoopItems == 1 && !ItemList.empty()) {
    SelectedGadgetItem = ItemList.back().get();
  }
  return 0;
}

int VelmorGUISelectButton::SelectGadgetItem(int index) {
  int position = 0;
  for (const auto& item : ItemList) {
    // Empty entries are skipped without being counted, so index means the place among real items.
    // In a list of A, null, B, index 1 picks B. An index that matches nothing leaves the selection
    // unchanged.
    if (!item) continue;
    if (position == index) {
      SelectedGadgetItem = item.get();
      velmor::gui::Redraw();
      return 0;
    }
    ++position;
  }
  return 0;
}

int VelmorGUISelectButton::GetSelectedGadgetItem() {
  int position = 0;
  for (const auto& item : ItemList) {
    if (!item) continue;
    // Counts in the same way as SelectGadgetItem, so the result can be passed back to it. A result
    // of 0 stands both for the first item and for no selection.
    if (item.get() == SelectedGadgetItem) return position;
    ++position;
  }
  return 0;
}

int VelmorGUISelectButton::DestroyItems() {
  // The selection is a raw pointer into ItemList, so it is cleared before the items go.
  SelectedGadgetItem = nullptr;
  return ClearGadgetItems();
}

int VelmorGUISelectButton::AddGadgetItemCallback(VelmorGUIGadgetItem* item) {
  // Each item handed in becomes the selection, so after several have been added the last one is
  // shown.
  SelectedGadgetItem = item;
  return 0;
}

int VelmorGUISelectButton::RemoveGadgetItemCallback(int index) {
  // The item at `index` is about to go: the selection never stays on it (it would point at a
  // removed item), but moves to the nearest one before it, else the first one after it.
  SelectedGadgetItem = nullptr;
  // With four items and index 2, the loop picks 0, then 1, skips 2 and stops at 3, leaving 1
  // selected. With index 0 it picks 1 and stops. When the item being removed is the only one, the
  // selection stays null.
  for (std::size_t i = 0; i < ItemList.size(); ++i) {
    if (!ItemList[i] || static_cast<int>(i) == index) continue;
    if (static_cast<int>(i) < index || !SelectedGadgetItem) SelectedGadgetItem = ItemList[i].get();
    if (static_cast<int>(i) > index) break;
  }
  return 0;
}

int VelmorGUISelectButton::ResizedCallback() {
  VelmorGUIGadget::ResizedCallback();
  return RepositionHotspots();
}

int VelmorGUISelectButton::RepositionHotspots() {
  const Piece left = velmor::gui::ThemeImage(XMLNAME_ArrowLeft_Unselected);
  const Piece right = velmor::gui::ThemeImage(XMLNAME_ArrowRight_Unselected);
  // Both boxes start one pixel down because Draw places the arrows at Y + 1. With width = 200 and
  // arrows 16 wide, the left box spans 0 to 15 and the right one 184 to 199.
  if (LeftHotSpot) LeftHotSpot->SetBox(0, 1, Width(left) - 1, Height(left));
  if (RightHotSpot) RightHotSpot->SetBox(width - Width(right), 1, width - 1, Height(right));
  return 0;
}

int VelmorGUISelectButton::CreateHotSpots() {
  // Both hotspots start with an empty box; RepositionHotspots then sets the real one, so the box
  // sums are kept in a single place shared with resizing.
  LeftHotSpot = VelmorGUIRectangularHotspot::Create(this, 0, 0, 0, 0, &X, &Y);
  RightHotSpot = VelmorGUIRectangularHotspot::Create(this, 0, 0, 0, 0, &X, &Y);
  RepositionHotspots();
  LeftHotSpot->Name = name + "_GUISelectButton:Left";
  RightHotSpot->Name = name + "_GUISelectButton:Right";
  auto self = [](VelmorGUIGadget* g) { return static_cast<VelmorGUISelectButton*>(g); };
  // Pairs each hotspot with the state field it changes and its direction, so that one loop can
  // wire both arrows the same way.
  struct Arrow {
    VelmorGUIHotspot* hotspot;
    int VelmorGUISelectButton::*state;
    bool next;
  };
  for (const Arrow& a :
       {Arrow{LeftHotSpot.get(), &VelmorGUISelectButton::LeftButtonState, false},
        Arrow{RightHotSpot.get(), &VelmorGUISelectButton::RightButtonState, true}}) {
    // The field pointer and the direction are copied into the handlers, since the handlers outlive
    // the loop and its temporary Arrow list.
    const auto state = a.state;
    a.hotspot->OnMouseEnter = [self, state](VelmorGUIGadget* g) {
      SetState(self(g)->*state, BUTTONSTATE_HIGHLIGHTED);
    };
    a.hotspot->OnMouseLeave = [self, state](VelmorGUIGadget* g) {
      // As with the push button, only a highlight is cleared on leaving; a pressed arrow keeps its
      // look until the click is cancelled or released.
      if (self(g)->*state == BUTTONSTATE_HIGHLIGHTED) SetState(self(g)->*state, 0);
    };
    a.hotspot->OnMouseClickBegins = [self, state](VelmorGUIGadget* g) {
      SetState(self(g)->*state, BUTTONSTATE_SELECTED);
    };
    a.hotspot->OnMouseClickCancelled = [self, state](VelmorGUIGadget* g) {
      SetState(self(g)->*state, BUTTONSTATE_UNSELECTED);
    };
    a.hotspot->OnMouseRelease = [self, state](VelmorGUIGadget* g) {
      SetState(self(g)->*state, BUTTONSTATE_HIGHLIGHTED);
    };
    const bool next = a.next;
    a.hotspot->OnMouseClicked = [self, next](VelmorGUIGadget* g, int, int) {
      // A redraw is asked for here because NextItem and PreviousItem change the selection without
      // asking for one.
      velmor::gui::Redraw();
      if (next) {
        self(g)->NextItem();
      } else {
        self(g)->PreviousItem();
      }
      PlayClick(Selects().click);
    };
  }
  UpdateHotspotLayers();
  return CreateDebugHotspots();
}

int VelmorGUISelectButton::UpdateHotspotLayers() {
  if (LeftHotSpot) LeftHotSpot->SetLayer(Layer);
  if (RightHotSpot) RightHotSpot->SetLayer(Layer);
  return 0;
}

int VelmorGUISelectButton::DestroyHotspots() {
  if (LeftHotSpot) LeftHotSpot->Destroy();
  if (RightHotSpot) RightHotSpot->Destroy();
  LeftHotSpot.reset();
  RightHotSpot.reset();
  return 0;
}

int VelmorGUISelectButton::EnableHotspots() {
  // A hidden select button keeps its arrows as they are, so enabling it does not make them
  // clickable.
  if (Hidden) return 0;
  if (LeftHotSpot) LeftHotSpot->Enable();
  if (RightHotSpot) RightHotSpot->Enable();
  return 0;
}

int VelmorGUISelectButton::DisableHotspots() {
  if (LeftHotSpot) LeftHotSpot->Disable();
  if (RightHotSpot) RightHotSpot->Disable();
  return 0;
}

int VelmorGUISelectButton::Draw(bool disabled) {
  const auto f = [](int v) { return static_cast<float>(v); };
  const SelectClass& s = Selects();
  // The widths used for layout come from the unselected arrows, so the body does not shift when an
  // arrow changes state.
  const int wA = Width(s.left[0]);
  const int wB = Width(s.right[0]);
  const Piece& l = s.body[0];
  const Piece& m = s.body[1];
  const Piece& r = s.body[2];
  // The body sits between the arrows with a gap of 8 on each side. With X = 0, width = 200, arrows
  // 16 wide and end pieces 10 wide, left covers 24 to 34, middle 34 to 166 and right 165 to 176,
  // with the arrows at 0 to 16 and 184 to 200.
  velmor::gui::DrawThemePiece(l, f(X + wA + 8), f(Y), f(X + wA + Width(l) + 8), f(Y + Height(l)),
                              disabled);
  velmor::gui::DrawThemePiece(m, f(X + wA + Width(l) + 8), f(Y), f(X + width - wB - Width(r) - 8),
                              f(Y + Height(m)), disabled);
  velmor::gui::DrawThemePiece(r, f(X + width - wB - 8 - Width(r) - 1), f(Y), f(X + width - wB - 8),
                              f(Y + Height(r)), disabled);
  // Each arrow has its own state, clamped to the three pictures there are, so one can be
  // highlighted while the other is not.
  const Piece& la = s.left[static_cast<std::size_t>(std::clamp(LeftButtonState, 0, 2))];
  const Piece& ra = s.right[static_cast<std::size_t>(std::clamp(RightButtonState, 0, 2))];
  velmor::gui::DrawThemePiece(la, f(X), f(Y + 1), f(X + Width(la)), f(Y + Height(la)), disabled);
  velmor::gui::DrawThemePiece(ra, f(X + width - Width(ra)), f(Y + 1), f(X + width),
                              f(Y + Height(ra)), disabled);
  return 0;
}

int VelmorGUISelectButton::RenderImages() {
  if (Hidden) return 0;
  Draw(false);
  return RenderChildImages();
}

int VelmorGUISelectButton::RenderImages_Disabled() {
  if (Hidden) return 0;
  Draw(true);
  return RenderChildImages();
}

int VelmorGUISelectButton::DrawCaption(bool disabled) {
  if (Hidden) return 0;
  // With nothing selected no caption is drawn, but the children's text still is. The caption is
  // centred on the full width, arrows included.
  if (SelectedGadgetItem) DrawCentredCaption(SelectedGadgetItem->Caption, X, Y, width, disabled);
  return RenderChildText();
}

int VelmorGUISelectButton::RenderText() {
  return DrawCaption(false);
}

int VelmorGUISelectButton::RenderText_Disabled() {
  return DrawCaption(true);
}
