#pragma once
// One cell of the inventory screen: a 64 x 64 slot picture that owns exactly one draggable item
// gadget (VelmorGUIInventoryItem.h) showing the inventory entity held in that cell. The slot's
// kind says whose cell it is (an actor's grid, the ground, the equipped weapon or armour, a
// container's grid), its indices which cell, and its set which side of the inventory theme.

#include <memory>
#include <string>

#include "gui/gadgets/VelmorGUICanvas.h"

class VelmorGUIInventoryItem;

class VelmorGUIInventorySlot : public VelmorGUICanvas {
 public:
  static constexpr int SLOTTYPE_PLAYER = 1;
  static constexpr int SLOTTYPE_GROUND = 2;
  static constexpr int SLOTTYPE_WEAPON = 3;
  static constexpr int SLOTTYPE_ARMOR = 4;
  static constexpr int SLOTTYPE_ENTITY = 5;
  static constexpr int SlotSize = 64;
  static constexpr int ItemOffset = 2;
  static constexpr int ItemSize = 60;

  std::shared_ptr<VelmorGUIInventoryItem> Item;
  int XIndex = 0, YIndex = 0;
  int SlotType = 0;
  // The side of the inventory theme: 1 or 2.
  int Set = 0;

  // The interface file's kind of each slot type ("" for none).
  static const char* KindName(int slotType);
  static std::shared_ptr<VelmorGUIGadget> CreateFromNode(VelmorInterface* layout,
                                                         const xmlNode* element,
                                                         VelmorGUIGadget* parent, void* tree,
                                                         void* treeNode);
  static std::shared_ptr<VelmorGUIGadget> CreatePlayerSlotFromNode(VelmorInterface* layout,
                                                                   const xmlNode* element,
                                                                   VelmorGUIGadget* parent,
                                                                   void* tree, void* treeNode);
  static std::shared_ptr<VelmorGUIGadget> CreateGroundSlotFromNode(VelmorInterface* layout,
                                                                   const xmlNode* element,
                                                                   VelmorGUIGadget* parent,
                                                                   void* tree, void* treeNode);
  static std::shared_ptr<VelmorGUIGadget> CreateWeaponSlotFromNode(VelmorInterface* layout,
                                                                   const xmlNode* element,
                                                                   VelmorGUIGadget* parent,
                                                                   void* tree, void* treeNode);
  static std::shared_ptr<VelmorGUIGadget> CreateArmorSlotFromNode(VelmorInterface* layout,
                                                                  const xmlNode* element,
                                                                  VelmorGUIGadget* parent,
                                                                  void* tree, void* treeNode);
  static std::shared_ptr<VelmorGUIGadget> CreateEntitySlotFromNode(VelmorInterface* layout,
                                                                   const xmlNode* element,
                                                                   VelmorGUIGadget* parent,
                                                                   void* tree, void* treeNode);
  // A slot made by code at (x, y) with the white texture, the fixed section and size (the texture,
  // section and size handed in are not used), with its item.
  static std::shared_ptr<VelmorGUIInventorySlot> Create(
      VelmorInterface* layout, const std::shared_ptr<VelmorTexture>& texture,
      const std::shared_ptr<qnUVSection>& section, int x, int y, int w, int h,
      VelmorGUIGadget* parent);
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;

  const std::shared_ptr<VelmorGUIInventoryItem>& GetItem() const { return Item; }
  int SetIndices(int x, int y) {
    XIndex = x;
    YIndex = y;
    return 0;
  }
  // Nothing in the game calls it; it completes the class's operations.
  int GetSlotType() const { return SlotType; }
  int IsGroundSlot() const { return SlotType == SLOTTYPE_GROUND ? 1 : 0; }
  // Nothing in the game calls it; it completes the class's operations.
  int IsPlayerSlot() const { return SlotType == SLOTTYPE_PLAYER ? 1 : 0; }
  int IsWeaponSlot() const { return SlotType == SLOTTYPE_WEAPON ? 1 : 0; }
  int IsArmorSlot() const { return SlotType == SLOTTYPE_ARMOR ? 1 : 0; }

 private:
  // The fixed size and section, then the slot's item 2 pixels in from its corner.
  void FixGeometryAndMakeItem();
};
