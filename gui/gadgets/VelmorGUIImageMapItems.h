#pragma once
// The items of an image map (VelmorGUIImageMap.h), read from its "SubPart" elements: the invisible
// circular point of interest that only shows its caption as a tooltip, the circular rollover
// button that lights up under the mouse and raises its gadget's "OnAction" script event when
// clicked, and the rollover checkbox that flips between an off and an on picture when clicked.
// The map draws and writes its items itself, not as ordinary children.

#include <memory>
#include <string>

#include "gui/gadgets/VelmorGUICanvas.h"

class VelmorSoundSample;

class VelmorGUIImageMapItem : public VelmorGUICanvas {
 public:
  int MouseIsOver = 0;

  int Disable(int recursive) override;

 protected:
  // The placement, caption and layer every item reads first, and the steps every item ends with.
  void ReadCommon(VelmorInterface* layout, const xmlNode* element);
  void FinishReading(VelmorGUIGadget* map, void* tree, void* treeNode);
  xmlNode* WriteCommon(xmlNode* parent, const std::string& elementName,
                       const std::string& type) const;
  // The circular hotspot over the item (radius Width div 2) with the caption as its tooltip.
  void CreateCircleHotspot();
};

class VelmorGUIImageMapCircularPointOfInterest : public VelmorGUIImageMapItem {
 public:
  static std::shared_ptr<VelmorGUIImageMapItem> CreateFromNode(VelmorInterface* layout,
                                                               const xmlNode* element,
                                                               VelmorGUIGadget* map, void* tree,
                                                               void* treeNode);
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;
  int CreateHotSpots() override;
  int RenderImages() override { return Hidden ? 0 : RenderChildImages(); }
  int RenderImages_Disabled() override { return Hidden ? 0 : RenderChildImages(); }
};

class VelmorGUIImageMapCircularRolloverButton : public VelmorGUIImageMapItem {
 public:
  // The click sound every rollover button and checkbox plays, loaded at start-up.
  static int Initialize();
  static int Shutdown();

  static std::shared_ptr<VelmorGUIImageMapItem> CreateFromNode(VelmorInterface* layout,
                                                               const xmlNode* element,
                                                               VelmorGUIGadget* map, void* tree,
                                                               void* treeNode);
  // A button made by code: no texture means the white texture, no section its whole pixel size.
  static std::shared_ptr<VelmorGUIImageMapCircularRolloverButton> create(
      VelmorInterface* layout, const std::shared_ptr<VelmorTexture>& texture,
      const std::shared_ptr<qnUVSection>& section, int x, int y, int w, int h,
      VelmorGUIGadget* parent);
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;
  int CreateHotSpots() override;
  // The picture only while the mouse is over it (or in debug mode); nothing while disabled.
  int RenderImages() override;
  int RenderImages_Disabled() override { return 0; }
};

class VelmorGUIImageMapRolloverCheckbox : public VelmorGUIImageMapCircularRolloverButton {
 public:
  std::shared_ptr<VelmorTexture> OffImage;
  std::shared_ptr<qnUVSection> OffSection;
  std::shared_ptr<VelmorTexture> OnImage;
  std::shared_ptr<qnUVSection> OnSection;
  int State = 0;

  static std::shared_ptr<VelmorGUIImageMapItem> CreateFromNode(VelmorInterface* layout,
                                                               const xmlNode* element,
                                                               VelmorGUIGadget* map, void* tree,
                                                               void* treeNode);
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;
  int CreateHotSpots() override;
  int GetBoolean() override { return State; }
  int SetBoolean(int value) override;
  int MarkHotspotsRecentlyEnabled() override;
  int Destroy() override;
  int RenderImages() override;
  int RenderImages_Disabled() override;
};
