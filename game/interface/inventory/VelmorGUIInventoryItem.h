#pragma once
// The draggable icon of an inventory slot (VelmorGUIInventorySlot.h): it shows the inventory
// entity held in the slot's cell, or nothing. Dragged, it rides on a temporary interface of its
// own, above the screen it came from; dropped on another slot's item the two icons swap slots and
// the entities follow with the matching inventory operation (pick up, drop, put into or take from
// a container, equip, unequip), or it is refused and returns; dropped on anything else it returns.
// Matching ammunition dropped on the weapon slot reloads the weapon.

#include <memory>
#include <string>

#include "gui/gadgets/VelmorGUICanvas.h"

class VelmorGUIInventorySlot;
class VelmorInventoryEntity;

class VelmorGUIInventoryItem : public VelmorGUICanvas {
 public:
  std::shared_ptr<VelmorInventoryEntity> Item;
  std::weak_ptr<VelmorGUIInventorySlot> Slot;
  std::shared_ptr<VelmorGUIHotspot> ItemHotspot;
  // The interface that carries the icon while it is dragged; none otherwise.
  std::shared_ptr<VelmorInterface> TempInterface;

  // No texture means the red texture, no section the texture's whole pixel size.
  static std::shared_ptr<VelmorGUIInventoryItem> Create(
      VelmorInterface* layout, const std::shared_ptr<VelmorTexture>& texture,
      const std::shared_ptr<qnUVSection>& section, int x, int y, int w, int h,
      VelmorGUIGadget* parent);
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;
  // Shows the entity (its inventory picture, the white texture without one, nothing for none) and
  // its name and description as the tooltip.
  int SetItem(const std::shared_ptr<VelmorInventoryEntity>& entity);
  const std::shared_ptr<VelmorInventoryEntity>& GetItem() const { return Item; }
  std::shared_ptr<VelmorGUIInventorySlot> GetSlot() const { return Slot.lock(); }
  int AddToolTip(const std::string& text);
  int SetTooltip(const std::string& text);
  int SetParent(VelmorGUIGadget* parent) override;

  // The drag, as the item's hotspot raises it.
  int ItemBeginClick();
  int ItemMoveBy(int dx, int dy);
  int ItemEndClick_ReturnToSlot();
  int ItemEndClick_DropOnSlot(VelmorGUIGadget* target);

  int UpdateHotspotLayers() override;
  int CreateHotSpots() override;
  int DestroyHotspots() override;
  int EnableHotspots() override;
  int DisableHotspots() override;
  int Destroy() override;
  int RenderImages() override;
  int RenderImages_Disabled() override;

 private:
  // Parents the icon to its slot at (2, 2) with the slot's interface and lets the temporary
  // interface go.
  void SettleInSlot();
};
