/*
 * Builds inventory slots, either from an element of an interface file or directly by code, and
 * writes them back as such an element. Both ways end in the same last step, which forces the fixed
 * size and picture section and makes the one item icon the slot owns. The readers for the separate
 * kinds share one general reader and differ only in the slot type they stamp on its result. That
 * type also picks the kind name when the slot is saved.
 */
#include "game/interface/inventory/VelmorGUIInventorySlot.h"

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "game/interface/inventory/VelmorGUIInventoryItem.h"
#include "gui/gadgets/GadgetPictures.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/qnGUISystem.h"

namespace {

constexpr const char* kWhite = "Textures/Essential/White.png";

// Reads the slot first and stamps the type afterwards, so while CreateFromNode runs, the item's
// creation included, SlotType is still 0.
std::shared_ptr<VelmorGUIGadget> ReadSlot(int slotType, VelmorInterface* layout,
                                          const xmlNode* element, VelmorGUIGadget* parent,
                                          void* tree, void* treeNode) {
  auto made = VelmorGUIInventorySlot::CreateFromNode(layout, element, parent, tree, treeNode);
  // The static cast holds because CreateFromNode returns nothing but a VelmorGUIInventorySlot, and
  // never null.
  static_cast<VelmorGUIInventorySlot&>(*made).SlotType = slotType;
  return made;
}

}  // namespace

const char* VelmorGUIInventorySlot::KindName(int slotType) {
  switch (slotType) {
    case SLOTTYPE_PLAYER:
      return "PlayerInventorySlot";
    case SLOTTYPE_GROUND:
      return "GroundInventorySlot";
    case SLOTTYPE_WEAPON:
      return "WeaponInventorySlot";
    case SLOTTYPE_ARMOR:
      return "ArmorInventorySlot";
    case SLOTTYPE_ENTITY:
      return "EntityInventorySlot";
    // A slot whose type was never set (0) ends up here, so it is saved with an empty kind.
    default:
      return "";
  }
}

// Needs X and Y already set and the slot already held by a shared pointer, so both creators call
// it last. It replaces Item, so it belongs to creation only.
void VelmorGUIInventorySlot::FixGeometryAndMakeItem() {
  width = height = SlotSize;
  Section = std::make_shared<qnUVSection>(
      qnUVSection{0.630859375f, 0.580078125f, 0.693359375f, 0.705078125f, SlotSize, SlotSize});
  // The item's place is worked out from the slot's own: a slot at (100, 40) asks for its item at
  // (102, 42), and 60 pixels of item in 64 of slot leave a border of 2 on each side.
  Item = VelmorGUIInventoryItem::Create(Layout, nullptr, nullptr, X + ItemOffset, Y + ItemOffset,
                                        ItemSize, ItemSize, this);
  // The item refers back weakly. The slot owns the item through Item, so a shared pointer here
  // would form a cycle that keeps both alive.
  Item->Slot = std::static_pointer_cast<VelmorGUIInventorySlot>(Self());
}

std::shared_ptr<VelmorGUIGadget> VelmorGUIInventorySlot::CreateFromNode(VelmorInterface* layout,
                                                                        const xmlNode* element,
                                                                        VelmorGUIGadget* parent,
                                                                        void* tree,
                                                                        void* treeNode) {
  auto slot = std::make_shared<VelmorGUIInventorySlot>();
  slot->Layout = layout;
  ReadGadgetPlacement(*slot, element, false);
  // Replaces whatever size the placement gave; a slot's size does not depend on the file.
  slot->width = slot->height = SlotSize;
  slot->Set = GadgetIntAttribute(element, "Set");
  const std::string image = GadgetImageAttribute(element, "ImageName");
  slot->Image = velmor::gui::LoadPictureByType(GadgetIntAttribute(element, "SectionTextureType"),
                                               image, true);
  VelmorGraphicsEngine* engine = velmor::gui::Engine();
  // White stands in only when the named picture gave no texture. Without an engine Image may stay
  // null, which SaveToNode allows for.
  if (!slot->Image && engine) slot->Image = engine->LoadTexture(kWhite, kWhite);
  slot->CreateHotSpots();
  slot->SetParent(parent);
  // Comes after SetParent, as it is meant for a slot that was given no parent.
  slot->ParentToInterfaceIfNoParentSet();
  slot->AddToTreeView(tree, treeNode);
  slot->XIndex = GadgetIntAttribute(element, "XIndex");
  slot->YIndex = GadgetIntAttribute(element, "YIndex");
  slot->FixGeometryAndMakeItem();
  return slot;
}

std::shared_ptr<VelmorGUIGadget> VelmorGUIInventorySlot::CreatePlayerSlotFromNode(
    VelmorInterface* layout, const xmlNode* element, VelmorGUIGadget* parent, void* tree,
    void* treeNode) {
  return ReadSlot(SLOTTYPE_PLAYER, layout, element, parent, tree, treeNode);
}

std::shared_ptr<VelmorGUIGadget> VelmorGUIInventorySlot::CreateGroundSlotFromNode(
    VelmorInterface* layout, const xmlNode* element, VelmorGUIGadget* parent, void* tree,
    void* treeNode) {
  return ReadSlot(SLOTTYPE_GROUND, layout, element, parent, tree, treeNode);
}

std::shared_ptr<VelmorGUIGadget> VelmorGUIInventorySlot::CreateWeaponSlotFromNode(
    VelmorInterface* layout, const xmlNode* element, VelmorGUIGadget* parent, void* tree,
    void* treeNode) {
  return ReadSlot(SLOTTYPE_WEAPON, layout, element, parent, tree, treeNode);
}

std::shared_ptr<VelmorGUIGadget> VelmorGUIInventorySlot::CreateArmorSlotFromNode(
    VelmorInterface* layout, const xmlNode* element, VelmorGUIGadget* parent, void* tree,
    void* treeNode) {
  return ReadSlot(SLOTTYPE_ARMOR, layout, element, parent, tree, treeNode);
}

std::shared_ptr<VelmorGUIGadget> VelmorGUIInventorySlot::CreateEntitySlotFromNode(
    VelmorInterface* layout, const xmlNode* element, VelmorGUIGadget* parent, void* tree,
    void* treeNode) {
  return ReadSlot(SLOTTYPE_ENTITY, layout, element, parent, tree, treeNode);
}

std::shared_ptr<VelmorGUIInventorySlot> VelmorGUIInventorySlot::Create(
    VelmorInterface* layout, const std::shared_ptr<VelmorTexture>& /*texture*/,
    const std::shared_ptr<qnUVSection>& /*section*/, int x, int y, int /*w*/, int /*h*/,
    VelmorGUIGadget* parent) {
  // SlotType and Set keep their 0 here, so the caller has to give the slot its kind.
  auto slot = std::make_shared<VelmorGUIInventorySlot>();
  slot->Layout = layout;
  slot->X = x;
  slot->Y = y;
  slot->width = slot->height = SlotSize;
  if (VelmorGraphicsEngine* engine = velmor::gui::Engine()) {
    slot->Image = engine->LoadTexture(kWhite, kWhite);
  }
  slot->CreateHotSpots();
  slot->SetParent(parent);
  slot->ParentToInterfaceIfNoParentSet();
  slot->FixGeometryAndMakeItem();
  return slot;
}

// Writes neither the size nor the item, since reading the element back forces the one and makes
// the other anew. The kind is that of the current SlotType, which the inventory screen changes
// when it fills its slots.
xmlNode* VelmorGUIInventorySlot::SaveToNode(xmlNode* parent, const std::string& elementName) {
  xmlNode* e = AddGadgetElement(parent, elementName, KindName(SlotType));
  SetGadgetAttribute(e, "XPosition", X);
  SetGadgetAttribute(e, "YPosition", Y);
  SetGadgetAttribute(e, "ImageName", Image ? Image->FilenameAndPath : std::string());
  SetGadgetAttribute(e, "XIndex", XIndex);
  SetGadgetAttribute(e, "YIndex", YIndex);
  SetGadgetAttribute(e, "Set", Set);
  return e;
}
