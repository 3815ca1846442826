/*
 * Shows a window onto ItemList through a fixed pool of row gadgets: scrolling changes which item a
 * row points at, while the rows stay where they are. The scroll arithmetic is inherited and
 * reaches the rows through overrides such as RowItem and SetRowItem. A click runs from the row's
 * hotspot to ItemClicked, which changes the item's selected flag, and the next drawing picks the
 * row's skin from that flag. Rows hold plain pointers to items, so they are read through
 * ShownItem, which first checks that the item is still listed.
 */
#include "gui/gadgets/VelmorGUIListbox.h"

#include <libxml/tree.h>

#include <algorithm>
#include <array>

#include "foundation/core/ClassStateRegistry.h"
#include "foundation/xml/XmlDocument.h"
#include "gui/gadgets/GadgetSkin.h"
#include "gui/gadgets/VelmorGUIGadgetItem.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/system/VelmorGUIScripts.h"

namespace {

using velmor::gui::Piece;

struct SlotClass {
  // [unselected, selected][left, middle, right]
  std::array<std::array<Piece, 3>, 2> skin{};
};

// A local static is constructed on the first call, so its users do not depend on the order in
// which static objects are initialised.
SlotClass& SlotSkin() {
  static SlotClass state;
  return state;
}

// The callback puts empty pieces back; after it has run, VelmorGUIListboxSlot::Initialize must
// load the skins again before rows have their pictures.
const velmor::ClassStateReset kSlotState("VelmorGUIListboxSlot", velmor::StateLayer::Toolkit,
                                         [] { SlotSkin() = SlotClass{}; });

// Asks the theme directly instead of reading SlotSkin, so the height does not depend on the row
// skins having been loaded. BuildSlots copes with a result of 0.
int RowHeight() {
  return velmor::gui::PieceHeight(
      velmor::gui::ThemeImage(VelmorGUIListbox::XMLNAME_InputboxMiddle_Unselected));
}

}  // namespace

// ---- List box ----

int VelmorGUIListbox::Initialize() {
  // Covers the scroll bar only; the row pictures are loaded separately by
  // VelmorGUIListboxSlot::Initialize.
  return LoadScrollBarSkin();
}

std::shared_ptr<VelmorGUIListbox> VelmorGUIListbox::create(VelmorInterface* layout, int x, int y,
                                                           int width, int height,
                                                           VelmorGUIGadget* parent) {
  auto list = std::make_shared<VelmorGUIListbox>();
  list->Layout = layout;
  list->X = x;
  list->Y = y;
  list->width = width;
  list->height = height;
  // Needs the position and size set above, and may raise height to four rows, so the hotspots are
  // created after it.
  list->BuildSlots();
  list->ScrollerPos = UpHeight();
  list->CreateHotSpots();
  list->SetParent(parent);
  list->ParentToInterfaceIfNoParentSet();
  return list;
}

std::shared_ptr<VelmorGUIGadget> VelmorGUIListbox::CreateFromNode(VelmorInterface* layout,
                                                                  const xmlNode* element,
                                                                  VelmorGUIGadget* parent,
                                                                  void* tree, void* treeNode) {
  auto list = std::make_shared<VelmorGUIListbox>();
  list->Layout = layout;
  ReadGadgetPlacement(*list, element, true);
  list->BuildSlots();
  list->ScrollerPos = UpHeight();
  list->CreateHotSpots();
  list->SetParent(parent);
  // Items are added once the rows exist, because AddGadgetItemCallback can only place an item in
  // an existing row. Every child element of ITEMS counts as an item, whatever its name.
  for (xmlNode* items : velmor::xml::ChildElements(element)) {
    if (!velmor::xml::IsElement(items, "ITEMS")) continue;
    for (xmlNode* item : velmor::xml::ChildElements(items)) {
      list->AddGadgetItem(velmor::xml::Attribute(item, "ItemCaption"), "", "");
    }
  }
  list->ParentToInterfaceIfNoParentSet();
  list->AddToTreeView(tree, treeNode);
  return list;
}

// Of each item only the caption is written, so selection is not saved. Null entries are skipped,
// and an empty list gets no ITEMS element.
xmlNode* VelmorGUIListbox::SaveToNode(xmlNode* parent, const std::string& elementName) {
  xmlNode* e = AddGadgetElement(parent, elementName, "Listbox");
  SetGadgetAttribute(e, "XPosition", X);
  SetGadgetAttribute(e, "YPosition", Y);
  SetGadgetAttribute(e, "Width", width);
  SetGadgetAttribute(e, "Height", height);
  if (!ItemList.empty()) {
    xmlNode* items = xmlNewChild(e, nullptr, BAD_CAST "ITEMS", nullptr);
    for (const auto& item : ItemList) {
      if (!item) continue;
      xmlNode* node = xmlNewChild(items, nullptr, BAD_CAST "Item", nullptr);
      SetGadgetAttribute(node, "ItemCaption", item->Caption);
    }
  }
  return e;
}

int VelmorGUIListbox::AllowMultipleSelections() {
  PermitMultipleSelections = 1;
  return 0;
}

// Items already selected stay so until the next DeselectAllSlots.
int VelmorGUIListbox::DisallowMultipleSelections() {
  PermitMultipleSelections = 0;
  return 0;
}

// Does nothing in multiple mode, which is what lets ItemClicked and SelectGadgetItem call it
// unconditionally. It walks the items rather than the rows, so a selected item scrolled out of
// view is cleared too.
int VelmorGUIListbox::DeselectAllSlots() {
  if (PermitMultipleSelections == 1) return 0;
  for (const auto& item : ItemList) {
    if (item) item->Deselect();
  }
  return 0;
}

int VelmorGUIListbox::ScrollUp() {
  return MoveRowsUp();
}

int VelmorGUIListbox::ScrollDown() {
  return MoveRowsDown();
}

int VelmorGUIListbox::MatchScrollbarToSlots() {
  return MatchScrollbarToRows();
}

int VelmorGUIListbox::UpdateSlots(int force) {
  return PlaceRowsByThumb(force);
}

int VelmorGUIListbox::SetTopSlot(int index) {
  return FillRowsFromEntry(index);
}

// With rows 20 high, a height of 150 gives 7 rows; a height of 50 gives 2, which is raised to 4
// and makes the height 80; and the screen limit is 768 / 20 = 38 rows. A row height of 0 gives 4
// rows and leaves height alone. Rows are appended to Slots, so old ones must be removed with
// DestroySlots first.
int VelmorGUIListbox::BuildSlots() {
  const int rowH = RowHeight();
  VisibleSlots = rowH > 0 ? height / rowH : 4;
  if (VisibleSlots < 4) {
    VisibleSlots = 4;
    height = 4 * rowH;
  }
  // No more rows than the virtual screen can show: a file asking for a list taller than the
  // screen must not make millions of row gadgets.
  if (rowH > 0) VisibleSlots = std::min(VisibleSlots, std::max(4, 768 / rowH));
  for (int i = 0; i < VisibleSlots; ++i) {
    Slots.push_back(VelmorGUIListboxSlot::create(Layout, this, X, Y + i * rowH, width - BodyWidth(),
                                                 rowH, this));
  }
  return 0;
}

// The loop walks a copy, whose shared pointers keep each row alive through its Destroy even if
// Slots changes meanwhile.
int VelmorGUIListbox::DestroySlots() {
  const auto slots = Slots;
  for (const auto& slot : slots) slot->Destroy();
  VisibleSlots = 0;
  Slots.clear();
  return 0;
}

// Rows get their size when created, so a resize replaces them. The new rows start empty, hence the
// forced update, and BuildSlots may change height, hence the hotspots come last.
int VelmorGUIListbox::ResizedCallback() {
  VelmorGUIGadget::ResizedCallback();
  DestroySlots();
  BuildSlots();
  UpdateSlots(1);
  return RepositionHotspots();
}

// Also leaves the list without rows; items added before BuildSlots runs again have no row to
// appear in.
int VelmorGUIListbox::DestroyItems() {
  DestroySlots();
  ItemList.clear();
  return 0;
}

// An index without an item leaves the present selection untouched. In multiple mode the item joins
// those already selected.
int VelmorGUIListbox::SelectGadgetItem(int index) {
  VelmorGUIGadgetItem* item = GetGadgetItem(index);
  if (!item) return 0;
  DeselectAllSlots();
  item->MakeSelected();
  // A selection the script makes is one the player is meant to see: a list scrolled away from it
  // brings it into its rows (as low as the rows allow), with the thumb to match.
  const bool shown = std::any_of(Slots.begin(), Slots.end(),
                                 [item](const auto& slot) { return slot->ShownItem() == item; });
  if (!shown && !Slots.empty()) {
    int count = 0, position = 0;
    for (const auto& entry : ItemList) {
      if (!entry) continue;
      if (entry.get() == item) position = count;
      ++count;
    }
    // With 10 items and 4 rows the last possible top is 6: item 8 gives min(8, 6) = 6 and lands in
    // the third row, while item 2 becomes the top row itself. With fewer items than rows the
    // difference is negative and max makes it 0.
    SetTopSlot(std::max(0, std::min(position, count - static_cast<int>(Slots.size()))));
    MatchScrollbarToSlots();
  }
  velmor::gui::Redraw();
  return 0;
}

int VelmorGUIListbox::GetSelectedGadgetItem() {
  return SelectedItem() ? SelectedItemIndex() : -1;
}

// Takes the first row without a listed item. When the rows are full the item is only in the list,
// and shows once scrolling reaches it.
int VelmorGUIListbox::AddGadgetItemCallback(VelmorGUIGadgetItem* item) {
  for (const auto& slot : Slots) {
    if (!slot->ShownItem()) {
      slot->Modify(item);
      break;
    }
  }
  velmor::gui::Redraw();
  return 0;
}

// An insertion can shift the items after it, so the rows are all placed again instead of just
// filling a free one.
int VelmorGUIListbox::InsertGadgetItemCallback(VelmorGUIGadgetItem* /*item*/) {
  UpdateSlots(1);
  velmor::gui::Redraw();
  return 0;
}

// Runs while the item is still in the array: the rows are placed as they will be without it, so
// that no row keeps showing an item that is gone.
int VelmorGUIListbox::RemoveGadgetItemCallback(int index) {
  PlaceRowsByThumb(1, GetGadgetItem(index));
  velmor::gui::Redraw();
  return 0;
}

// The index is not checked: row must lie between 0 and RowCount() - 1.
VelmorGUIGadgetItem* VelmorGUIListbox::RowItem(int row) const {
  return Slots[static_cast<std::size_t>(row)]->ShownItem();
}

void VelmorGUIListbox::SetRowItem(int row, VelmorGUIGadgetItem* item) {
  Slots[static_cast<std::size_t>(row)]->Modify(item);
}

int VelmorGUIListbox::CreateHotSpots() {
  return CreateScrollHotspots("_ListBox");
}

int VelmorGUIListbox::RenderImages() {
  if (Hidden) return 0;
  DrawScrollBar(false);
  return RenderChildImages();
}

int VelmorGUIListbox::RenderImages_Disabled() {
  if (Hidden) return 0;
  DrawScrollBar(true);
  return RenderChildImages();
}

int VelmorGUIListbox::RenderText() {
  return Hidden ? 0 : RenderChildText();
}

// The list box draws no text of its own, so there is nothing to grey here.
int VelmorGUIListbox::RenderText_Disabled() {
  return RenderText();
}

// ---- Row ----

int VelmorGUIListboxSlot::Initialize() {
  // The first index must match the one Draw uses: 0 for unselected, 1 for selected.
  const char* names[2][3] = {{VelmorGUIListbox::XMLNAME_InputboxLeft_Unselected,
                              VelmorGUIListbox::XMLNAME_InputboxMiddle_Unselected,
                              VelmorGUIListbox::XMLNAME_InputboxRight_Unselected},
                             {VelmorGUIListbox::XMLNAME_InputboxLeft_Selected,
                              VelmorGUIListbox::XMLNAME_InputboxMiddle_Selected,
                              VelmorGUIListbox::XMLNAME_InputboxRight_Selected}};
  for (std::size_t s = 0; s < 2; ++s) {
    for (std::size_t p = 0; p < 3; ++p) {
      SlotSkin().skin[s][p] = velmor::gui::ThemeImage(names[s][p]);
    }
  }
  return 0;
}

std::shared_ptr<VelmorGUIListboxSlot> VelmorGUIListboxSlot::create(VelmorInterface* layout,
                                                                   VelmorGUIListbox* listbox, int x,
                                                                   int y, int width, int height,
                                                                   VelmorGUIGadget* parent) {
  auto slot = std::make_shared<VelmorGUIListboxSlot>();
  slot->Layout = layout;
  slot->Listbox = listbox;
  slot->X = x;
  slot->Y = y;
  slot->width = width;
  slot->height = height;
  // Needs Listbox, width and height set first: the hotspot's name and box are made from them.
  slot->CreateHotSpots();
  slot->SetParent(parent);
  return slot;
}

// The row does not own the item; null empties the row. No redraw is requested here, so that is
// left to the caller.
int VelmorGUIListboxSlot::Modify(VelmorGUIGadgetItem* item) {
  GadgetItem = item;
  return 0;
}

// Compares addresses only, without reading through GadgetItem, so a pointer to an item already
// destroyed is not followed. The search is linear and runs each time a row is drawn.
VelmorGUIGadgetItem* VelmorGUIListboxSlot::ShownItem() const {
  if (!GadgetItem || !Listbox) return nullptr;
  for (const auto& item : Listbox->ItemList) {
    if (item.get() == GadgetItem) return GadgetItem;
  }
  return nullptr;
}

int VelmorGUIListboxSlot::SelectItem() {
  if (VelmorGUIGadgetItem* item = ShownItem()) item->MakeSelected();
  return 0;
}

int VelmorGUIListboxSlot::DeselectItem() {
  if (VelmorGUIGadgetItem* item = ShownItem()) item->Deselect();
  return 0;
}

// In single mode the flag is cleared and then toggled, so clicking a selected item leaves it
// selected (1 to 0 to 1). In multiple mode nothing is cleared and the same click deselects it.
int VelmorGUIListboxSlot::ItemClicked() {
  VelmorGUIGadgetItem* item = ShownItem();
  if (!item) return 0;
  Listbox->DeselectAllSlots();
  item->ToggleSelected();
  // The new selection must show: without a redraw the rows keep their old skins.
  velmor::gui::Redraw();
  return 0;
}

// With Listbox and GadgetItem null, ShownItem returns null, so a late click or draw on a row that
// is still referenced finds no item.
int VelmorGUIListboxSlot::Destroy() {
  VelmorGUIGadget::Destroy();
  ItemHotSpot.reset();
  GadgetItem = nullptr;
  Listbox = nullptr;
  return 0;
}

int VelmorGUIListboxSlot::CreateHotSpots() {
  ItemHotSpot = VelmorGUIRectangularHotspot::Create(this, 0, 0, width - 1, height - 1, &X, &Y);
  ItemHotSpot->Name = (Listbox ? Listbox->name : std::string()) + "_ListBoxSlot:" + name;
  ItemHotSpot->OnMouseClicked = [](VelmorGUIGadget* g, int, int) {
    static_cast<VelmorGUIListboxSlot*>(g)->ItemClicked();
  };
  ItemHotSpot->SetLayer(Layer);
  return 0;
}

int VelmorGUIListboxSlot::UpdateHotspotLayers() {
  if (ItemHotSpot) ItemHotSpot->SetLayer(Layer);
  return 0;
}

int VelmorGUIListboxSlot::DestroyHotspots() {
  if (ItemHotSpot) ItemHotSpot->Destroy();
  ItemHotSpot.reset();
  return 0;
}

// A hidden row stays disabled, so it cannot take clicks meant for what is visible in its place.
int VelmorGUIListboxSlot::EnableHotspots() {
  if (ItemHotSpot && Hidden == 0) ItemHotSpot->Enable();
  return 0;
}

int VelmorGUIListboxSlot::DisableHotspots() {
  if (ItemHotSpot) ItemHotSpot->Disable();
  return 0;
}

// An empty row is still drawn, with the unselected skin, so the list keeps its full field of rows.
int VelmorGUIListboxSlot::Draw(bool disabled) {
  if (Hidden) return 0;
  const VelmorGUIGadgetItem* item = ShownItem();
  const bool selected = item && item->selected == 1;
  const auto& pieces = SlotSkin().skin[selected ? 1 : 0];
  velmor::gui::DrawThreePieces(pieces[0], pieces[1], pieces[2], X, Y, width, disabled);
  return RenderChildImages();
}

// The indent comes from the unselected left piece in both states, so the caption does not shift
// when the selection changes.
int VelmorGUIListboxSlot::DrawCaption(bool disabled) {
  if (Hidden) return 0;
  if (const VelmorGUIGadgetItem* item = ShownItem()) {
    velmor::gui::DrawBoldText(item->Caption, X + velmor::gui::PieceWidth(SlotSkin().skin[0][0]),
                              Y + 1, disabled);
  }
  return RenderChildText();
}

int VelmorGUIListboxSlot::RenderImages() {
  return Draw(false);
}

int VelmorGUIListboxSlot::RenderImages_Disabled() {
  return Draw(true);
}

int VelmorGUIListboxSlot::RenderText() {
  return DrawCaption(false);
}

int VelmorGUIListboxSlot::RenderText_Disabled() {
  return DrawCaption(true);
}
