#pragma once
// Three plain gadget kinds of the interface XML: the image button (a button drawn from three free
// textures, one per state), the canvas (one textured rectangle, optionally tinted, rotated or
// drawn without writing alpha) and the heading panel (a caption centred on a filled rectangle).
// The image button and the canvas only post a gadget-action event when clicked.

#include <memory>
#include <string>

#include "gui/gadgets/VelmorGUIGadget.h"

class VelmorGUIHotspot;
class VelmorTexture;
class qnGUIFont;
struct qnUVSection;

class VelmorGUIImageButton : public VelmorGUIGadget {
 public:
  static constexpr int BUTTONSTATE_UNSELECTED = 0;
  static constexpr int BUTTONSTATE_SELECTED = 1;
  static constexpr int BUTTONSTATE_HIGHLIGHTED = 2;

  std::shared_ptr<VelmorTexture> UnselectedImage, SelectedImage, HighlightedImage;
  std::shared_ptr<qnUVSection> UnselectedSection, SelectedSection, HighlightedSection;
  int State = BUTTONSTATE_UNSELECTED;
  std::shared_ptr<VelmorGUIHotspot> ButtonHotSpot;

  static int Initialize() { return 0; }
  static std::shared_ptr<VelmorGUIGadget> CreateFromNode(VelmorInterface* layout,
                                                         const xmlNode* element,
                                                         VelmorGUIGadget* parent, void* tree,
                                                         void* treeNode);
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;
  // Nothing in the game calls these; they complete the class's operations.
  int SetUnselectedImage(const std::shared_ptr<VelmorTexture>& texture,
                         const std::shared_ptr<qnUVSection>& section);
  int SetSelectedImage(const std::shared_ptr<VelmorTexture>& texture,
                       const std::shared_ptr<qnUVSection>& section);
  int SetHighlightedImage(const std::shared_ptr<VelmorTexture>& texture,
                          const std::shared_ptr<qnUVSection>& section);

  int AddToolTip(const std::string& text);
  int Destroy() override;

  int ResizedCallback() override;
  int UpdateHotspotLayers() override;
  int CreateHotSpots() override;
  int DestroyHotspots() override;
  int EnableHotspots() override;
  int DisableHotspots() override;
  int RenderImages() override;
  int RenderText() override { return Hidden ? 0 : RenderChildText(); }
  int RenderImages_Disabled() override;
  int RenderText_Disabled() override { return Hidden ? 0 : RenderChildText(); }

 private:
  int Draw(bool disabled);
};

class VelmorGUICanvas : public VelmorGUIGadget {
 public:
  std::shared_ptr<VelmorTexture> Image;
  std::shared_ptr<qnUVSection> Section;
  int Colored = 0;
  int Alphaed = 0;
  float Angle = 0.0f;
  std::shared_ptr<VelmorGUIHotspot> CanvasHotSpot;

  static int Initialize() { return 0; }
  static std::shared_ptr<VelmorGUIGadget> CreateFromNode(VelmorInterface* layout,
                                                         const xmlNode* element,
                                                         VelmorGUIGadget* parent, void* tree,
                                                         void* treeNode);
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;
  int SetImage(const std::shared_ptr<VelmorTexture>& texture,
               const std::shared_ptr<qnUVSection>& section);
  // Nothing in the game calls it; it completes the class's operations.
  int LoadImage(const std::string& file);
  int SetAngle(float angle) {
    Angle = angle;
    return 0;
  }
  int AddToolTip(const std::string& text);
  int IsAffectedByColor() override { return Colored; }
  int Destroy() override;

  int UpdateHotspotLayers() override;
  int CreateHotSpots() override;
  int DestroyHotspots() override;
  int EnableHotspots() override;
  int DisableHotspots() override;
  int RenderImages() override;
  int RenderText() override { return Hidden ? 0 : RenderChildText(); }
  int RenderImages_Disabled() override;
  int RenderText_Disabled() override { return Hidden ? 0 : RenderChildText(); }

 private:
  int Draw(bool disabled);
};

class VelmorGUIHeadingPanel : public VelmorGUIGadget {
 public:
  VelmorGUIHeadingPanel();

  float BGAlpha = 0.5f;
  int BGRenderCol = 0;
  int BGCol = 0;
  std::shared_ptr<qnGUIFont> font;
  int DrawX = 0, DrawY = 0;

  static int Initialize() { return 0; }
  static std::shared_ptr<VelmorGUIGadget> CreateFromNode(VelmorInterface* layout,
                                                         const xmlNode* element,
                                                         VelmorGUIGadget* parent, void* tree,
                                                         void* treeNode);
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;
  int SetCaption(const std::string& text) override;
  int SetFont(const std::shared_ptr<qnGUIFont>& newFont);
  // Nothing in the game calls it; it completes the class's operations.
  int SetBGCol(int colour) {
    BGCol = colour;
    return 0;
  }
  int ChangePositionCallback() override { return CalculateDrawingPosition(); }
  int CalculateDrawingPosition();
  // The font the caption is measured and drawn in: the panel's own, else the standard bold font
  // (a panel read with an unknown font name keeps none, and draws its caption in that one).
  std::shared_ptr<qnGUIFont> DrawingFont() const;

  int Opens() override { return 1; }
  int Closes() override { return 1; }
  int UpdateHotspotLayers() override { return 0; }
  int CreateHotSpots() override { return CreateDebugHotspots(); }
  int DestroyHotspots() override { return 0; }
  int EnableHotspots() override { return 0; }
  int DisableHotspots() override { return 0; }
  int RenderImages() override;
  int RenderText() override;
  int RenderImages_Disabled() override { return RenderImages(); }
  int RenderText_Disabled() override { return RenderText(); }
};
