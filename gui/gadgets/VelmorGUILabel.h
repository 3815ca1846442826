#pragma once
// A line (or wrapped block) of text at an anchor point, aligned to it and drawn in a bitmap font.
// The gadget's position is the anchor; its size is the measured size of the caption.

#include <memory>
#include <string>

#include "gui/gadgets/VelmorGUIGadget.h"

class qnGUIFont;

class VelmorGUILabel : public VelmorGUIGadget {
 public:
  static constexpr int STYLE_TEXTALIGN_LEFT = 1;
  static constexpr int STYLE_TEXTALIGN_RIGHT = 2;
  static constexpr int STYLE_TEXTALIGN_CENTER = 3;
  static constexpr int STYLE_TEXTALIGN_TOP = 1;
  static constexpr int STYLE_TEXTALIGN_MIDDLE = 2;
  static constexpr int STYLE_TEXTALIGN_BOTTOM = 3;

  int HAlignStyle = 0;
  int VAlignStyle = 0;
  std::shared_ptr<qnGUIFont> font;
  int DrawX = 0, DrawY = 0;
  int Wrap = 0;
  int WrapWidth = 0;

  // The caption unchanged (not translated); a missing font becomes "VeraBoldFont".
  static std::shared_ptr<VelmorGUILabel> create(VelmorInterface* layout, const std::string& caption,
                                                const std::shared_ptr<qnGUIFont>& font, int x,
                                                int y, VelmorGUIGadget* parent, int hAlign,
                                                int vAlign);
  static std::shared_ptr<VelmorGUIGadget> CreateFromNode(VelmorInterface* layout,
                                                         const xmlNode* element,
                                                         VelmorGUIGadget* parent, void* tree,
                                                         void* treeNode);
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;

  int SetCaption(const std::string& text) override;
  VelmorGUILabel* EnableWrapping(int wrapWidth);
  // Nothing in the game calls it; it completes the class's operations.
  int DisableWrapping();
  int SetFont(const std::shared_ptr<qnGUIFont>& newFont);
  int SetHAlignStyle(int value);
  int SetVAlignStyle(int value);
  int CalculateDrawingPosition();
  int ChangePositionCallback() override { return CalculateDrawingPosition(); }
  int Destroy() override;

  int UpdateHotspotLayers() override { return 0; }
  int CreateHotSpots() override { return CreateDebugHotspots(); }
  int CreateDebugHotspots() override;
  int DestroyHotspots() override { return 0; }
  int EnableHotspots() override { return 0; }
  int DisableHotspots() override { return 0; }
  int RenderImages() override { return Hidden ? 0 : RenderChildImages(); }
  int RenderImages_Disabled() override { return Hidden ? 0 : RenderChildImages(); }
  int RenderText() override;
  int RenderText_Disabled() override;

 private:
  int DrawCaption(bool disabled);
};
