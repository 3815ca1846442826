#pragma once
// A list of the gadget's items in a fixed number of rows with a vertical scroll bar. Each row is
// a child gadget showing one item; a click on it selects the item, alone (single selection) or
// flipping it (multiple selection). The selection lives in the items' flags, which the gadget
// base reads; the list box raises no script event of its own.

#include <memory>
#include <string>
#include <vector>

#include "gui/gadgets/VelmorGUIScrolledGadget.h"

class VelmorGUIListboxSlot;

class VelmorGUIListbox : public VelmorGUIScrolledGadget {
 public:
  static constexpr const char* XMLNAME_InputboxLeft_Unselected = "InputLeft_Unselect.png";
  static constexpr const char* XMLNAME_InputboxLeft_Selected = "InputLeft_Select.png";
  static constexpr const char* XMLNAME_InputboxMiddle_Unselected = "InputMiddle_Unselect.png";
  static constexpr const char* XMLNAME_InputboxMiddle_Selected = "InputMiddle_Select.png";
  static constexpr const char* XMLNAME_InputboxRight_Unselected = "InputRight_Unselect.png";
  static constexpr const char* XMLNAME_InputboxRight_Selected = "InputRight_Select.png";

  int VisibleSlots = 0;
  std::vector<std::shared_ptr<VelmorGUIListboxSlot>> Slots;
  int PermitMultipleSelections = 0;

  static int Initialize();
  static std::shared_ptr<VelmorGUIListbox> create(VelmorInterface* layout, int x, int y, int width,
                                                  int height, VelmorGUIGadget* parent);
  static std::shared_ptr<VelmorGUIGadget> CreateFromNode(VelmorInterface* layout,
                                                         const xmlNode* element,
                                                         VelmorGUIGadget* parent, void* tree,
                                                         void* treeNode);
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;

  int AllowMultipleSelections();
  // Nothing in the game calls these; they complete the class's operations.
  int DisallowMultipleSelections();
  int AreMultipleSelectionsAllowed() const { return PermitMultipleSelections; }

  int DeselectAllSlots();
  int ScrollUp();
  int ScrollDown();
  int MatchScrollbarToSlots();
  int UpdateSlots(int force);
  int SetTopSlot(int index);
  int BuildSlots();
  int DestroySlots();
  int ResizedCallback() override;
  int DestroyItems() override;
  // Scripts pick and read the selection by position (counting items only): selecting one alone
  // in single-selection mode; the position of the first selected item, -1 when none is.
  int SelectGadgetItem(int index) override;
  int GetSelectedGadgetItem() override;

  int ContainsItems() override { return 1; }
  int AddGadgetItemCallback(VelmorGUIGadgetItem* item) override;
  int InsertGadgetItemCallback(VelmorGUIGadgetItem* item) override;
  int RemoveGadgetItemCallback(int index) override;
  int CreateHotSpots() override;
  int RenderImages() override;
  int RenderText() override;
  int RenderImages_Disabled() override;
  int RenderText_Disabled() override;

 protected:
  int RowCount() const override { return static_cast<int>(Slots.size()); }
  VelmorGUIGadgetItem* RowItem(int row) const override;
  void SetRowItem(int row, VelmorGUIGadgetItem* item) override;
  int ScrollRowsUp() override { return ScrollUp(); }
  int ScrollRowsDown() override { return ScrollDown(); }
  int UpdateRows(int force) override { return UpdateSlots(force); }
};

class VelmorGUIListboxSlot : public VelmorGUIGadget {
 public:
  VelmorGUIListbox* Listbox = nullptr;
  std::shared_ptr<VelmorGUIHotspot> ItemHotSpot;
  VelmorGUIGadgetItem* GadgetItem = nullptr;

  static int Initialize();
  static std::shared_ptr<VelmorGUIListboxSlot> create(VelmorInterface* layout,
                                                      VelmorGUIListbox* listbox, int x, int y,
                                                      int width, int height,
                                                      VelmorGUIGadget* parent);
  xmlNode* SaveToNode(xmlNode* /*parent*/, const std::string& /*elementName*/) override {
    return nullptr;
  }
  int Modify(VelmorGUIGadgetItem* item);
  // The item shown while it is still one of the list box's items (items cleared from the list
  // are gone even when the row was not told), else null.
  VelmorGUIGadgetItem* ShownItem() const;
  // Nothing in the game calls these; they complete the class's operations.
  int SelectItem();
  int DeselectItem();

  int ItemClicked();
  int Destroy() override;

  int CreateDebugHotspots() override { return 0; }
  int UpdateHotspotLayers() override;
  int CreateHotSpots() override;
  int DestroyHotspots() override;
  int EnableHotspots() override;
  int DisableHotspots() override;
  int RenderImages() override;
  int RenderText() override;
  int RenderImages_Disabled() override;
  int RenderText_Disabled() override;

 private:
  int Draw(bool disabled);
  int DrawCaption(bool disabled);
};
