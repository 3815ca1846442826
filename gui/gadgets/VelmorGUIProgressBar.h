#pragma once
// Two skinned horizontal bars. The progress bar shows an integer percentage as the filled left
// part of the bar (not clamped). The slider shows a percentage the same way and lets the player
// set it with the mouse, mapping it to an integer or a float range; every change, every step of a
// drag included, raises the gadget's OnAction script event.

#include <memory>
#include <string>

#include "gui/gadgets/VelmorGUIGadget.h"

class VelmorGUIHotspot;

class VelmorGUIProgressBar : public VelmorGUIGadget {
 public:
  static constexpr const char* XMLNAME_ProgressBar_Off = "Progress_Off.png";
  static constexpr const char* XMLNAME_ProgressBar_On = "Progress_On.png";

  int ProgressPercentage = 0;

  static int Initialize();
  static std::shared_ptr<VelmorGUIProgressBar> create(VelmorInterface* layout, int x, int y,
                                                      int width, int height, int percentage,
                                                      VelmorGUIGadget* parent);
  static std::shared_ptr<VelmorGUIGadget> CreateFromNode(VelmorInterface* layout,
                                                         const xmlNode* element,
                                                         VelmorGUIGadget* parent, void* tree,
                                                         void* treeNode);
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;

  // Nothing in the game calls it; it completes the class's operations.
  int SetPercentage(int percentage);
  int GetPercentage() const { return ProgressPercentage; }
  int AddToolTip(const std::string& /*text*/) { return 0; }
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

class VelmorGUISlider : public VelmorGUIGadget {
 public:
  static constexpr int CONTENTTYPE_INT = 1;
  static constexpr int CONTENTTYPE_FLOAT = 2;
  static constexpr const char* XMLNAME_Slider_Off = "Progress_Off.png";
  static constexpr const char* XMLNAME_Slider_On = "Progress_On.png";

  std::shared_ptr<VelmorGUIHotspot> SliderHotSpot;
  int ContentType = 0;
  int iSliderMin = 0, iSliderMax = 0, iSliderDiff = 0;
  float fSliderMin = 0.0f, fSliderMax = 0.0f, fSliderDiff = 0.0f;
  float SliderPercentage = 0.0f;

  static int Initialize();
  // An integer slider placed at `value` of the range min..max.
  static std::shared_ptr<VelmorGUISlider> CreateInt(VelmorInterface* layout, int x, int y,
                                                    int width, int height, int min, int max,
                                                    int value, VelmorGUIGadget* parent);
  static std::shared_ptr<VelmorGUIGadget> CreateFromNode(VelmorInterface* layout,
                                                         const xmlNode* element,
                                                         VelmorGUIGadget* parent, void* tree,
                                                         void* treeNode);
  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;

  // Sets the percentage from a value of the range (the name is the historical one).
  int GetPercentageFromCurrentInt(int value);
  int SetCurrentValue_Float(int value);
  int GetCurrentValue_Int() const;
  float GetFloat() override;
  int SetFloat(float value) override;
  int AddToolTip(const std::string& text);
  int ResizedCallback() override;
  int Destroy() override;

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
  // Clamps the percentage to 0..100, raises OnAction and asks for a redraw (end of a click).
  void FinishClick();
};
