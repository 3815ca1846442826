#pragma once
// A tabbed panel: the tabber is the row of headers (no picture of its own, as wide as its tabs),
// each tab a three-piece header with a caption of which one per tabber is active, and each tab's
// invisible pivot, placed at the tabber, carries the tab's page: a gadget given the tab as its
// parent is attached to the pivot, which is shown while its tab is active and hidden otherwise.

#include <memory>
#include <string>
#include <vector>

#include "gui/gadgets/VelmorGUIGadget.h"

class VelmorGUIHotspot;
class VelmorGUITab;
class VelmorGUIPivot;

class VelmorGUITabber : public VelmorGUIGadget {
 public:
  int State = 0;
  std::vector<VelmorGUITab*> TabList;
  VelmorGUITab* ActiveTab = nullptr;

  static std::shared_ptr<VelmorGUITabber> create(VelmorInterface* layout, int x, int y,
                                                 VelmorGUIGadget* parent);
  static std::shared_ptr<VelmorGUIGadget> CreateFromNode(VelmorInterface* layout,
                                                         const xmlNode* element,
                                                         VelmorGUIGadget* parent, void* tree,
                                                         void* treeNode);
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;

  // A new tab at the right end, made active; the tabber grows by its width.
  VelmorGUITab* AddTab(const std::string& caption, const std::string& tabName);
  int GetNextAvailableX() const;
  int RecalculateWidth();
  int RecalculateTabs();
  int DeactivateAllTabs();
  int SetParent(VelmorGUIGadget* parent) override;
  int AcceptsParenthood(VelmorGUIGadget* child) override;
  int Destroy() override;

  int UpdateHotspotLayers() override { return 0; }
  int CreateHotSpots() override { return CreateDebugHotspots(); }
  int DestroyHotspots() override { return 0; }
  int EnableHotspots() override { return 0; }
  int DisableHotspots() override { return 0; }
  int RenderImages() override;
  int RenderText() override;
  int RenderImages_Disabled() override;
  int RenderText_Disabled() override;
};

class VelmorGUITab : public VelmorGUIGadget {
 public:
  static constexpr const char* XMLNAME_TabLeft_Selected = "Tab_left_se.png";
  static constexpr const char* XMLNAME_TabMiddle_Selected = "Tab_middle_se.png";
  static constexpr const char* XMLNAME_TabRight_Selected = "Tab_right_se.png";
  static constexpr const char* XMLNAME_TabLeft_Unselected = "Tab_left_un.png";
  static constexpr const char* XMLNAME_TabMiddle_Unselected = "Tab_middle_un.png";
  static constexpr const char* XMLNAME_TabRight_Unselected = "Tab_right_un.png";

  int Active = 0;
  VelmorGUITabber* Tabber = nullptr;
  std::shared_ptr<VelmorGUIHotspot> TabHotSpot;
  std::shared_ptr<VelmorGUIPivot> Pivot;
  // A tab read from a file: its "Caption" attribute as the file had it, and the caption the reader
  // made of it (translated, a space added either side). While the caption is still that one, the
  // tab writes the attribute back as it was read, so that a file written and read again stays the
  // same rather than gaining a space each side per round.
  std::string FileCaption;
  std::string CaptionFromFile;

  // The six header images and the click sound (positional where the device allows).
  static int Initialize();
  static int Shutdown();
  static std::shared_ptr<VelmorGUITab> create(VelmorInterface* layout, VelmorGUITabber* tabber,
                                              const std::string& caption, int x, int y,
                                              VelmorGUIGadget* parent, const std::string& tabName);
  // A "Tab" element: a tab added to the parent tabber (none when the parent is not a tabber).
  static std::shared_ptr<VelmorGUIGadget> CreateFromNode(VelmorInterface* layout,
                                                         const xmlNode* element,
                                                         VelmorGUIGadget* parent, void* tree,
                                                         void* treeNode);
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;
  // The page's gadgets (the pivot's children), the pivot itself not written.
  int SaveChildrenToNode(xmlNode* element) override;

  int Activate() override;
  int SetBoolean(int value) override;
  int SetCaption(const std::string& text) override;
  int AddToolTip(const std::string& text);
  int ResizedCallback() override;
  int Show() override;
  int IsTab() const override { return 1; }
  int AcceptsParenthood(VelmorGUIGadget* child) override;
  VelmorGUIGadget* GetParentGadget(VelmorGUIGadget* child) override;
  int CreateDebugHotspots() override { return 0; }
  int Destroy() override;
  // The width its caption asks for: the caption in the bold font and the two end pieces.
  int WidthForCaption() const;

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
  int DrawHeader(bool disabled);
  int DrawCaption(bool disabled);
};

class VelmorGUIPivot : public VelmorGUIGadget {
 public:
  // When set, the gadget whose size the pivot reports to its children.
  VelmorGUIGadget* WidthGadget = nullptr;

  static std::shared_ptr<VelmorGUIPivot> create(VelmorInterface* layout, int x, int y,
                                                VelmorGUIGadget* parent);
  // A pivot is never written, so an element that names one yields no gadget (its children are
  // skipped with it).
  static std::shared_ptr<VelmorGUIGadget> CreateFromNode(VelmorInterface* /*layout*/,
                                                         const xmlNode* /*element*/,
                                                         VelmorGUIGadget* /*parent*/,
                                                         void* /*tree*/, void* /*treeNode*/) {
    return nullptr;
  }
  xmlNode* SaveToNode(xmlNode* /*parent*/, const std::string& /*elementName*/) override {
    return nullptr;
  }
  int GetDimensionsForChild(int& w, int& h) override;
  int Destroy() override;

  int UpdateHotspotLayers() override { return 0; }
  int CreateHotSpots() override { return 0; }
  int DestroyHotspots() override { return 0; }
  int EnableHotspots() override { return 0; }
  int DisableHotspots() override { return 0; }
  int RenderImages() override { return Hidden ? 0 : RenderChildImages(); }
  int RenderText() override { return Hidden ? 0 : RenderChildText(); }
  int RenderImages_Disabled() override { return RenderImages(); }
  int RenderText_Disabled() override { return RenderText(); }
};
