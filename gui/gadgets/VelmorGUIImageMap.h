#pragma once
// An image map ("ImageMap"): a canvas of irregular shape whose opaque pixels, and only those, keep
// the mouse from reaching the game world behind it, with image-map items on it ("SubPart"
// elements: points of interest, rollover buttons and rollover checkboxes, VelmorGUIImageMapItems.h)
// and ordinary gadgets ("Child" elements), both of which it reads, draws and writes itself.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/Grid2D.h"
#include "gui/gadgets/VelmorGUICanvas.h"

class VelmorGUIImageMapItem;

class VelmorGUIImageMap : public VelmorGUICanvas {
 public:
  VelmorGUIImageMap();
  ~VelmorGUIImageMap() override;
  VelmorGUIImageMap(const VelmorGUIImageMap&) = delete;
  VelmorGUIImageMap& operator=(const VelmorGUIImageMap&) = delete;

  // The items read from "SubPart" elements (children of the map as well).
  std::vector<std::shared_ptr<VelmorGUIImageMapItem>> SubPartList;
  // [column, row] over the gadget from the section's corner: 1 where the texture's pixel is more
  // than half opaque. Cells past the texture's edge are not in it and never obstruct.
  velmor::Grid2D<std::int32_t> AlphaMap;
  int ObstructsMouse = 0;

  // Every live image map in creation order.
  static const std::vector<VelmorGUIImageMap*>& All();
  // Marks the game's mouse as over the GUI where it lies on an opaque pixel of a shown, enabled
  // map that obstructs the mouse.
  static int UpdateAll();
  static std::shared_ptr<VelmorGUIGadget> CreateFromNode(VelmorInterface* layout,
                                                         const xmlNode* element,
                                                         VelmorGUIGadget* parent, void* tree,
                                                         void* treeNode);
  // A map made by code: no texture means the white texture, no section its whole pixel size.
  static std::shared_ptr<VelmorGUIImageMap> create(VelmorInterface* layout,
                                                   const std::shared_ptr<VelmorTexture>& texture,
                                                   const std::shared_ptr<qnUVSection>& section,
                                                   int x, int y, int w, int h,
                                                   VelmorGUIGadget* parent);
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;
  int SaveChildrenToNode(xmlNode* element) override;
  int CalculateAlphaMap();
  // Whether the point (virtual pixels) lies on an opaque cell of the map.
  bool IsOpaqueAt(int x, int y) const;
  int LoadsChildrenNormally() override { return 0; }
  int Destroy() override;

  int RenderImages() override { return Draw(false); }
  int RenderText() override { return DrawText(); }
  int RenderImages_Disabled() override { return Draw(true); }
  int RenderText_Disabled() override { return DrawText(); }

 private:
  // The map's "SubPart" and "Child" elements.
  void ReadChildren(const xmlNode* element, void* tree, void* treeNode);
  int Draw(bool disabled);
  int DrawText();
};
