#pragma once
// The small skinned text box a hotspot shows under itself once the mouse has rested on it for
// TimeToShow seconds of GUI steps. A tooltip is a child gadget of the hotspot's owner (drawn in
// its overlay passes and hidden with it); it has no hotspots, no items and no XML form.

#include <memory>
#include <string>

#include "gui/gadgets/VelmorGUIGadget.h"

class VelmorGUIToolTip : public VelmorGUIGadget {
 public:
  static constexpr float TimeToShow = 2.0f;
  static constexpr float TimeToFade = 0.0f;
  // Lines are wrapped to this width in the tooltip font.
  static constexpr int MaxTextWidth = 512;
  static constexpr const char* XMLNAME_ToolTipTopLeft = "Tooltip_TopLeft.png";
  static constexpr const char* XMLNAME_ToolTipTopMiddle = "Tooltip_Top.png";
  static constexpr const char* XMLNAME_ToolTipTopRight = "Tooltip_TopRight.png";
  static constexpr const char* XMLNAME_ToolTipMiddleLeft = "Tooltip_Left.png";
  static constexpr const char* XMLNAME_ToolTipMiddle = "Tooltip_Center.png";
  static constexpr const char* XMLNAME_ToolTipMiddleRight = "Tooltip_Right.png";
  static constexpr const char* XMLNAME_ToolTipBottomLeft = "Tooltip_BottomLeft.png";
  static constexpr const char* XMLNAME_ToolTipBottomMiddle = "Tooltip_Bottom.png";
  static constexpr const char* XMLNAME_ToolTipBottomRight = "Tooltip_BottomRight.png";
  static constexpr const char* FontName = "BlackVera8";

  VelmorGUIToolTip();
  ~VelmorGUIToolTip() override;
  VelmorGUIToolTip(const VelmorGUIToolTip&) = delete;
  VelmorGUIToolTip& operator=(const VelmorGUIToolTip&) = delete;

  int ToolTipAlpha = 0;  // opacity 0..255 of the drawn tooltip
  int hX = 0, hY = 0, hX2 = 0, hY2 = 0;
  int Showing = 0;
  float CurrentShowTime = 0.0f;
  float CurrentFadeTime = 0.0f;
  VelmorGUIGadget* Owner = nullptr;

  // Takes the nine skin pieces from the theme; the screen bounds are always 1024 x 768.
  static int Initialize(int width, int height);
  static std::shared_ptr<VelmorGUIToolTip> Create(VelmorInterface* layout, const std::string& text,
                                                  int hx, int hy, int hx2, int hy2,
                                                  VelmorGUIGadget* owner);
  // Wraps the text at MaxTextWidth, sizes the box and centres it 8 pixels under the hotspot.
  int SetCaption(const std::string& text) override;
  int UpdateOver(float elapsed);
  int UpdateNotOver();
  // Tooltips of a gadget that is going forget it as their owner.
  static void ForgetOwner(const VelmorGUIGadget* owner);
  // Every tooltip wraps its caption again (after a resolution change).
  static int ResetAllCaptions();
  // Draws the shown tooltips of the interface, after all its gadgets: a tooltip's overlay pass
  // comes with its gadget's, and gadgets drawn later (the inventory's next slots) would cover it.
  static int RenderTipsOf(const VelmorInterface* layout);
  int Destroy() override;

  xmlNode* SaveToNode(xmlNode* /*parent*/, const std::string& /*elementName*/) override {
    return nullptr;
  }
  int UpdateHotspotLayers() override { return 0; }
  int CreateHotSpots() override { return 0; }
  int DestroyHotspots() override { return 0; }
  int EnableHotspots() override { return 0; }
  int DisableHotspots() override { return 0; }
  int RenderImages() override;
  int RenderText() override;
  int RenderImages_Disabled() override;
  int RenderText_Disabled() override;
  int RenderOverlayImages() override;
  int RenderOverlayText() override;
  int RenderOverlayImages_Disabled() override;
  int RenderOverlayText_Disabled() override;

 private:
  int DrawPieces(bool disabled);
  int DrawCaption(bool disabled);
  // The render coordinates, moved so that the whole box lies on the 1024 x 768 screen.
  void OnScreenCoords(int& x, int& y) const;
  // True while RenderTipsOf draws: the gadgets' overlay passes leave the tooltips out.
  inline static bool drawingTips_ = false;
};
