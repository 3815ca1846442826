#pragma once
// A boxed block of text lines that follows a point of the 3D world on screen (the floating notes
// over actors, entities and path targets). Made only by code, through
// VelmorInterface::AddTextOverlay; every live overlay is projected once a GUI step, hidden ones
// too, and redrawn only when its projected point moved.

#include <memory>
#include <string>
#include <vector>

#include "gui/gadgets/VelmorGUIGadget.h"

class qnGUIFont;

// One line of an overlay's caption: its offset inside the block and its measured size.
struct VelmorGUITextOverlayCaption {
  std::string Caption;
  int XOffset = 0, YOffset = 0;
  float Width = 0.0f, Height = 0.0f;
};

class VelmorGUITextOverlay : public VelmorGUIGadget {
 public:
  static constexpr int STYLE_TEXTALIGN_LEFT = 1;
  static constexpr int STYLE_TEXTALIGN_RIGHT = 2;
  static constexpr int STYLE_TEXTALIGN_CENTER = 3;
  static constexpr int STYLE_TEXTALIGN_TOP = 1;
  static constexpr int STYLE_TEXTALIGN_MIDDLE = 2;
  static constexpr int STYLE_TEXTALIGN_BOTTOM = 3;
  static constexpr int COLORCHOICE_BLACK = 0;
  static constexpr int COLORCHOICE_RED = 1;
  static constexpr int COLORCHOICE_BLUE = 2;
  static constexpr int COLORCHOICE_GREEN = 3;
  static constexpr int COLORCHOICE_MAX = 4;
  static constexpr int Margin = 4;

  VelmorGUITextOverlay();
  ~VelmorGUITextOverlay() override;
  VelmorGUITextOverlay(const VelmorGUITextOverlay&) = delete;
  VelmorGUITextOverlay& operator=(const VelmorGUITextOverlay&) = delete;

  int HAlignStyle = 0;
  int VAlignStyle = 0;
  float TargetX = 0.0f, TargetY = 0.0f, TargetZ = 0.0f;
  float TwoDeeX = 0.0f, TwoDeeY = 0.0f;
  float TextTwoDeeX = 0.0f, TextTwoDeeY = 0.0f;
  std::shared_ptr<qnGUIFont> Font;
  std::vector<VelmorGUITextOverlayCaption> OverlayCaptions;
  int ColorChoice = COLORCHOICE_BLACK;
  // The widest line ever measured by this overlay; never lowered.
  float WidestWidth = 0.0f;
  float TotalY = 0.0f;

  // A missing font becomes "VeraBoldFont".
  static std::shared_ptr<VelmorGUITextOverlay> Create(VelmorInterface* layout,
                                                      const std::string& caption,
                                                      const std::shared_ptr<qnGUIFont>& font, int x,
                                                      int y, VelmorGUIGadget* parent, int hAlign,
                                                      int vAlign);
  static int Initialize() { return 0; }
  static int Shutdown() { return 0; }
  // Projects every live overlay (hidden ones too).
  static int UpdateAll();

  int SetCaption(const std::string& text) override;
  int Set3DPosition(float x, float y, float z);
  // A choice outside 0..3 becomes black.
  int SetColorChoice(int choice);
  int SetFont(const std::shared_ptr<qnGUIFont>& font);
  int SetHAlignStyle(int style);
  int SetVAlignStyle(int style);
  // Projects the target point (through the graphics engine's camera) into GUI units and places
  // the text block; asks for a redraw only when the point moved.
  int Update();
  int CreateCaption();
  int Destroy() override;

  xmlNode* SaveToNode(xmlNode* parent, const std::string& elementName) override;
  int UpdateHotspotLayers() override { return 0; }
  int CreateHotSpots() override { return CreateDebugHotspots(); }
  int DestroyHotspots() override { return 0; }
  int EnableHotspots() override { return 0; }
  int DisableHotspots() override { return 0; }
  int RenderImages() override;
  int RenderText() override;
  int RenderImages_Disabled() override;
  int RenderText_Disabled() override;

 private:
  int DrawLines(bool disabled);
};
