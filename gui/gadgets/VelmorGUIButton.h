/*
 * Declares two gadgets that share a pattern: static Initialize and Shutdown manage pictures and
 * sound for the whole class, static creation functions build instances, and overrides of the
 * gadget base supply hotspots, drawing and saving. Interaction lives in small integer states that
 * the hotspot handlers write and the render methods read. Hotspots are held by shared pointer and
 * may be null, while the selected item is only a pointer to something the item list owns.
 */
#pragma once
// The push button (a caption on a three-piece skin; a click raises the gadget's OnAction script
// event) and the select button (a body between a left and a right arrow that steps through the
// gadget's items). Both are made from interface XML ("Button", "SelectButton") or by code.

#include <memory>
#include <string>

#include "gui/gadgets/VelmorGUIGadget.h"

class VelmorGUIHotspot;
class VelmorSoundSample;

class VelmorGUIButton : public VelmorGUIGadget {
 public:
  // These values are also the row numbers of the skin table in the source file, so changing one
  // means reordering the pictures loaded there.
  static constexpr int BUTTONSTATE_UNSELECTED = 0;
  static constexpr int BUTTONSTATE_SELECTED = 1;
  static constexpr int BUTTONSTATE_HIGHLIGHTED = 2;
  // File names looked up in the theme. The selected left piece also sets the height of a push
  // button, so swapping that picture changes the clickable area too.
  static constexpr const char* XMLNAME_ButtonLeft_Selected = "Button_left_se.png";
  static constexpr const char* XMLNAME_ButtonMiddle_Selected = "Button_middle_se.png";
  static constexpr const char* XMLNAME_ButtonRight_Selected = "Button_right_se.png";
  static constexpr const char* XMLNAME_ButtonLeft_Unselected = "Button_left_un.png";
  static constexpr const char* XMLNAME_ButtonMiddle_Unselected = "Button_middle_un.png";
  static constexpr const char* XMLNAME_ButtonRight_Unselected = "Button_right_un.png";
  static constexpr const char* XMLNAME_ButtonLeft_Highlighted = "Button_left_hi.png";
  static constexpr const char* XMLNAME_ButtonMiddle_Highlighted = "Button_middle_hi.png";
  static constexpr const char* XMLNAME_ButtonRight_Highlighted = "Button_right_hi.png";

  VelmorGUIButton();
  ~VelmorGUIButton() override;
  // Copying is ruled out because the class keeps a list of button addresses that only the default
  // constructor adds to; a copied button would be missing from it.
  VelmorGUIButton(const VelmorGUIButton&) = delete;
  VelmorGUIButton& operator=(const VelmorGUIButton&) = delete;

  // Written by the hotspot handlers, and set back to unselected by Disable and by drawing in the
  // disabled look.
  int State = BUTTONSTATE_UNSELECTED;
  // Used as a flag: UpdateAll takes only the value 1 as yes.
  int ObstructsMouse = 0;
  // Null until CreateHotSpots has run and again after DestroyHotspots, so it is tested before use.
  std::shared_ptr<VelmorGUIHotspot> ButtonHotSpot;

  // The nine skin pieces from the theme and the click sound ("Sounds/Click.ogg" when it exists).
  static int Initialize();
  // Lets go of the click sound only; buttons drawn later still find their skin pieces.
  static int Shutdown();
  // Returns a button that already has its hotspot and a parent, falling back to the interface when
  // parent is not set.
  static std::shared_ptr<VelmorGUIButton> create(VelmorInterface* layout,
                                                 const std::string& caption, int x, int y,
                                                 int width, VelmorGUIGadget* parent);
  static std::shared_ptr<VelmorGUIGadget> CreateFromNode(VelmorInterface* layout,
                                                         const xmlNode* element,
                                                         VelmorGUIGadget* parent, void* tree,
                                                         void* treeNode);
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;
  // Marks the game's mouse as obstructed while it is over an enabled, shown button that says so.
  static int UpdateAll();

  int Disable(int recursive) override;
  int ResizedCallback() override;
  // The text goes to the hotspot, so a call made before the hotspot exists has no effect.
  int AddToolTip(const std::string& text);
  int Destroy() override;

  int UpdateHotspotLayers() override;
  int CreateHotSpots() override;
  int DestroyHotspots() override;
  int EnableHotspots() override;
  int DisableHotspots() override;
  // Sets a flag on the hotspot without enabling it.
  int MarkHotspotsRecentlyEnabled() override;
  int RenderImages() override;
  int RenderText() override;
  int RenderImages_Disabled() override;
  int RenderText_Disabled() override;

 private:
  // The normal and disabled render methods both end up in these two helpers, so a change to the
  // layout shows in both looks.
  int DrawSkin(bool disabled);
  int DrawCaption(bool disabled);
};

class VelmorGUISelectButton : public VelmorGUIGadget {
 public:
  // The same three values as in the push button, used here separately for each arrow and as an
  // index into its pictures.
  static constexpr int BUTTONSTATE_UNSELECTED = 0;
  static constexpr int BUTTONSTATE_SELECTED = 1;
  static constexpr int BUTTONSTATE_HIGHLIGHTED = 2;
  static constexpr const char* XMLNAME_ArrowLeft_Unselected = "Arrow_Left_un.png";
  static constexpr const char* XMLNAME_ArrowLeft_Selected = "Arrow_Left_se.png";
  static constexpr const char* XMLNAME_ArrowLeft_Highlighted = "Arrow_Left_hi.png";
  static constexpr const char* XMLNAME_ArrowRight_Selected = "Arrow_Right_se.png";
  static constexpr const char* XMLNAME_ArrowRight_Unselected = "Arrow_Right_un.png";
  static constexpr const char* XMLNAME_ArrowRight_Highlighted = "Arrow_Right_hi.png";

  int LeftButtonState = 0;
  int RightButtonState = 0;
  // At 1, stepping past either end wraps to the other; at any other value it stops at the end.
  int LoopItems = 0;
  std::shared_ptr<VelmorGUIHotspot> LeftHotSpot;
  std::shared_ptr<VelmorGUIHotspot> RightHotSpot;
  // Not owned: it points into ItemList, so it has to be moved or cleared before that item is
  // removed. Null means nothing is selected, and then neither arrow does anything.
  VelmorGUIGadgetItem* SelectedGadgetItem = nullptr;

  static int Initialize();
  static int Shutdown();
  static std::shared_ptr<VelmorGUISelectButton> create(VelmorInterface* layout, int x, int y,
                                                       int width, VelmorGUIGadget* parent);
  static std::shared_ptr<VelmorGUIGadget> CreateFromNode(VelmorInterface* layout,
                                                         const xmlNode* element,
                                                         VelmorGUIGadget* parent, void* tree,
                                                         void* treeNode);
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;

  int EnableLooping() {
    LoopItems = 1;
    return 0;
  }
  // Nothing in the game calls it; it completes the class's operations.
  int DisableLooping() {
    LoopItems = 0;
    return 0;
  }
  int NextItem();
  int PreviousItem();
  // Both calls count only the non-empty entries of the item list, so their index can differ from
  // an item's place in that list.
  int SelectGadgetItem(int index) override;
  int GetSelectedGadgetItem() override;
  // Clears the selection together with the items, which keeps the pointer from being left behind.
  int DestroyItems() override;
  int ResizedCallback() override;
  // Recomputes both arrow boxes from the arrow pictures and the current width; it runs at creation
  // and after each resize.
  int RepositionHotspots();

  // Answers yes for the whole kind, even while the item list is empty.
  int ContainsItems() override { return 1; }
  // The two item callbacks keep the selection valid: an added item is selected at once, and a
  // removal moves the selection to a neighbour.
  int AddGadgetItemCallback(VelmorGUIGadgetItem* item) override;
  int RemoveGadgetItemCallback(int index) override;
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
