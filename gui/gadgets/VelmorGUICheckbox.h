#pragma once
// A two-state box with its caption to the right. A click on the box (while enabled) toggles it,
// raises the gadget's OnAction script event and clicks; scripts read it through GetBoolean, which
// answers 0 while the checkbox is disabled. The state is not kept in interface files: a loaded
// checkbox starts unchecked.

#include <memory>
#include <string>

#include "gui/gadgets/VelmorGUIGadget.h"

class VelmorGUIHotspot;

class VelmorGUICheckbox : public VelmorGUIGadget {
 public:
  static constexpr int CHECKBOXSTATE_UNCHECKED = 0;
  static constexpr int CHECKBOXSTATE_CHECKED = 1;
  static constexpr const char* XMLNAME_Checkbox_Unselected = "Checkbox_un.png";
  static constexpr const char* XMLNAME_Checkbox_Selected = "Checkbox_se.png";

  int State = CHECKBOXSTATE_UNCHECKED;
  std::shared_ptr<VelmorGUIHotspot> CheckboxHotSpot;

  // The two box images from the theme and the click sound.
  static int Initialize();
  static int Shutdown();
  static std::shared_ptr<VelmorGUICheckbox> create(VelmorInterface* layout,
                                                   const std::string& caption, int x, int y,
                                                   int width, VelmorGUIGadget* parent);
  static std::shared_ptr<VelmorGUIGadget> CreateFromNode(VelmorInterface* layout,
                                                         const xmlNode* element,
                                                         VelmorGUIGadget* parent, void* tree,
                                                         void* treeNode);
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;

  int check();
  // Nothing in the game calls it; it completes the class's operations.
  int Uncheck();
  int ToggleChecked();
  int GetBoolean() override;
  int SetBoolean(int value) override;
  int AddToolTip(const std::string& text);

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
  int DrawBox(bool disabled);
  int DrawCaption(bool disabled);
};
