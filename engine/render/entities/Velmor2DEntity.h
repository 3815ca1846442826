#pragma once
// The base of the screen-space entities (sprites and texts). Like the 3D entities they keep
// class-wide static and dynamic lists and interpolate position, angle and scale between fixed
// logic steps; unlike them they hold their transform in their own fields. A new 2D entity is
// disabled and dynamic.

#include <memory>
#include <string>

#include "foundation/core/InstanceList.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class Velmor2DEntity {
 public:
  using List = velmor::InstanceList<Velmor2DEntity>;
  using Link = velmor::ListLink<Velmor2DEntity>;

  Velmor2DEntity();
  virtual ~Velmor2DEntity();
  Velmor2DEntity(const Velmor2DEntity&) = delete;
  Velmor2DEntity& operator=(const Velmor2DEntity&) = delete;

  Link StaticLink{this};
  Link DynamicLink{this};
  int Static = 0;
  int Enabled = 0;
  int DoNotTween = 0;
  // The sprite's name or the text to draw.
  std::string Name;
  // Top-left corner in the GUI's virtual screen coordinates.
  float X = 0.0f, Y = 0.0f;
  float Width = 0.0f, Height = 0.0f;
  // Interpolated but not used in drawing.
  float XScale = 0.0f, YScale = 0.0f;
  // Degrees, kept in 0 ... 360 by Turn; interpolated but not used in drawing.
  float Angle = 0.0f;
  cTV_2DVECTOR TweenFrom_PositionVector, TweenTo_PositionVector, TweenResult_PositionVector;
  float TweenFrom_Rotation = 0.0f, TweenTo_Rotation = 0.0f, TweenResult_Rotation = 0.0f;
  cTV_2DVECTOR TweenFrom_ScaleVector, TweenTo_ScaleVector, TweenResult_ScaleVector;

  static List& StaticList();
  static List& DynamicList();

  virtual int ToggleEnabled();
  virtual std::string getName();
  virtual int SetPosition(float x, float y);
  virtual int GetPosition(float& x, float& y);
  virtual cTV_2DVECTOR GetPositionVector();
  virtual int SetScale(float x, float y);
  virtual int GetScale(float& x, float& y);
  virtual cTV_2DVECTOR GetScaleVector();
  virtual int SetRotation(float a);
  virtual float GetRotation();
  // Angle += a, then brought back into 0 ... 360 (360 itself stays).
  virtual int Turn(float a);
  virtual int SetStatic();
  virtual int SetDynamic();
  // Leaves every list; a second Destroy does nothing more.
  virtual int Destroy();

  static int CaptureAllDynamic_Begin();
  static int CaptureAllDynamic_End();
  // Always 0.
  static int TweenAll(float f);

  virtual int Capture_Begin();
  virtual int Capture_End();
  // Position and scale by TVVec2Lerp, the angle linearly without wrapping at 360.
  virtual int Tween(float f);
  virtual int Enable();
  virtual int Disable(int unused);
};
