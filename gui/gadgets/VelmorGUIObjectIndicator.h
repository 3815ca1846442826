#pragma once
// An animated marker of the interface XML ("ObjectIndicator"): one textured image that glides out
// from its place by (BoxWidth, BoxHeight) up and to the left and back again, twice a second, to
// point at something on the screen. It has no hotspot of its own; while any indicator is shown the
// GUI surface is redrawn every step.

#include <memory>
#include <string>
#include <vector>

#include "gui/gadgets/VelmorGUIGadget.h"

class VelmorTexture;
struct qnUVSection;

class VelmorGUIObjectIndicator : public VelmorGUIGadget {
 public:
  // Seconds of one cycle out and back.
  static constexpr float Duration = 0.5f;

  VelmorGUIObjectIndicator();
  ~VelmorGUIObjectIndicator() override;
  VelmorGUIObjectIndicator(const VelmorGUIObjectIndicator&) = delete;
  VelmorGUIObjectIndicator& operator=(const VelmorGUIObjectIndicator&) = delete;

  std::shared_ptr<VelmorTexture> Image;
  std::shared_ptr<qnUVSection> Section;
  int BoxWidth = 0, BoxHeight = 0;
  // Seconds into the current cycle.
  float Elapsed = 0.0f;

  // Every live indicator in creation order.
  static const std::vector<VelmorGUIObjectIndicator*>& All();
  // Advances every indicator that is not hidden and asks for a redraw for each.
  static int UpdateAll(float elapsed);
  static std::shared_ptr<VelmorGUIGadget> CreateFromNode(VelmorInterface* layout,
                                                         const xmlNode* element,
                                                         VelmorGUIGadget* parent, void* tree,
                                                         void* treeNode);
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;
  int SetImage(const std::shared_ptr<VelmorTexture>& texture,
               const std::shared_ptr<qnUVSection>& section);
  // Nothing in the game calls it; it completes the class's operations.
  int LoadImage(const std::string& file);
  // Where the image is drawn at this point of the cycle.
  void ImagePosition(int& x, int& y) const;
  int Destroy() override;

  int UpdateHotspotLayers() override { return 0; }
  int CreateHotSpots() override { return CreateDebugHotspots(); }
  int DestroyHotspots() override { return 0; }
  int EnableHotspots() override { return 0; }
  int DisableHotspots() override { return 0; }
  int RenderImages() override;
  int RenderText() override { return Hidden ? 0 : RenderChildText(); }
  int RenderImages_Disabled() override;
  int RenderText_Disabled() override { return Hidden ? 0 : RenderChildText(); }
};
