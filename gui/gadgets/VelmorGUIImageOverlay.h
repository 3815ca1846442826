#pragma once
// A textured rectangle that follows a point of the 3D world on screen (the soldier's ID card).
// Made only by code, through VelmorInterface::AddImageOverlay; every live overlay is projected once
// a GUI step, hidden ones too, and redrawn only when its projected point moved. A click only posts
// a gadget-action event.

#include <memory>
#include <string>

#include "gui/gadgets/VelmorGUIGadget.h"

class VelmorGUIHotspot;
class VelmorTexture;
struct qnUVSection;

class VelmorGUIImageOverlay : public VelmorGUIGadget {
 public:
  VelmorGUIImageOverlay();
  ~VelmorGUIImageOverlay() override;
  VelmorGUIImageOverlay(const VelmorGUIImageOverlay&) = delete;
  VelmorGUIImageOverlay& operator=(const VelmorGUIImageOverlay&) = delete;

  std::shared_ptr<VelmorTexture> Image;
  std::shared_ptr<qnUVSection> Section;
  int Colored = 0;
  // Kept and saved only.
  int Alphaed = 0;
  float TargetX = 0.0f, TargetY = 0.0f, TargetZ = 0.0f;
  float TwoDeeX = 0.0f, TwoDeeY = 0.0f;
  float ImgTwoDeeX = 0.0f, ImgTwoDeeY = 0.0f;
  // Set by the creator: draw with bilinear filtering, or with the absolute-coordinate operation.
  int Filtered = 0;
  int Absolute = 0;
  // Set by the creator: 1 stands the image on its point (the point at the middle of its bottom
  // edge), for a plate that floats above what it names instead of covering it; 0 centres it there.
  int RestsOnPoint = 0;
  std::shared_ptr<VelmorGUIHotspot> ImageOverlayHotSpot;

  // A missing texture becomes the white texture, a missing section the whole texture.
  static std::shared_ptr<VelmorGUIImageOverlay> Create(
      VelmorInterface* layout, const std::shared_ptr<VelmorTexture>& texture,
      const std::shared_ptr<qnUVSection>& section, int x, int y, int w, int h,
      VelmorGUIGadget* parent);
  // Projects every live overlay (hidden ones too).
  static int UpdateAll();

  // A missing section becomes the whole texture with no pixel size.
  int SetImage(const std::shared_ptr<VelmorTexture>& texture,
               const std::shared_ptr<qnUVSection>& section);
  // Nothing in the game calls it; it completes the class's operations.
  int LoadImage(const std::string& file);
  int Set3DPosition(float x, float y, float z);
  // Projects the target point into GUI units and centres the image on it (or stands it there),
  // kept inside the GUI area on the left, top and right; asks for a redraw only when the point
  // moved.
  int Update();
  int AddToolTip(const std::string& text);
  int IsAffectedByColor() override { return Colored; }
  int Destroy() override;

  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;
  int UpdateHotspotLayers() override;
  int CreateHotSpots() override;
  int DestroyHotspots() override;
  int EnableHotspots() override;
  int DisableHotspots() override;
  int RenderImages() override;
  int RenderText() override { return RenderChildText(); }
  int RenderImages_Disabled() override;
  int RenderText_Disabled() override { return RenderChildText(); }
};
