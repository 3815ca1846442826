#pragma once
// A text gadget drawn at the screen projection of a 3D point (hit chances, floating indicators).
// What its callers rely on is here: the caption, the point it follows, its alignment and colour,
// and the projection that places it; drawing it comes with the GUI's gadgets.

#include <string>

class VelmorGUITextOverlay {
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

  std::string Caption;
  int Visible = 1;
  // The 3D point the overlay follows.
  float TargetX = 0.0f, TargetY = 0.0f, TargetZ = 0.0f;
  int HAlignStyle = STYLE_TEXTALIGN_LEFT;
  int VAlignStyle = STYLE_TEXTALIGN_TOP;
  int ColorChoice = COLORCHOICE_BLACK;
  // Where the last Update placed the point's projection on the screen.
  float ScreenX = 0.0f, ScreenY = 0.0f;
  // 1 once Destroy has run.
  int Destroyed = 0;

  int SetCaption(const std::string& text);
  int Show();
  int Hide();
  int Set3DPosition(float x, float y, float z);
  int SetHAlignStyle(int style);
  int SetVAlignStyle(int style);
  int SetColorChoice(int choice);
  // Projects the 3D point to the screen (through the graphics engine's camera) and places the
  // overlay there; without a graphics engine the placement stays as it was.
  int Update();
  int Destroy();
};
