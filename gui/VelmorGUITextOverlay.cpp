/*
 * Holds the setters of a text overlay and the step that turns its 3D point into a screen position;
 * a point given to Set3DPosition reaches ScreenX and ScreenY only at the next Update.
 */
#include "gui/VelmorGUITextOverlay.h"

#include "engine/render/graphics/VelmorGraphicsEngine.h"

int VelmorGUITextOverlay::SetCaption(const std::string& text) {
  Caption = text;
  return 0;
}

int VelmorGUITextOverlay::Show() {
  Visible = 1;
  return 0;
}

int VelmorGUITextOverlay::Hide() {
  Visible = 0;
  return 0;
}

int VelmorGUITextOverlay::Set3DPosition(float x, float y, float z) {
  TargetX = x;
  TargetY = y;
  TargetZ = z;
  return 0;
}

int VelmorGUITextOverlay::SetHAlignStyle(int style) {
  HAlignStyle = style;
  return 0;
}

int VelmorGUITextOverlay::SetVAlignStyle(int style) {
  VAlignStyle = style;
  return 0;
}

int VelmorGUITextOverlay::SetColorChoice(int choice) {
  ColorChoice = choice;
  return 0;
}

int VelmorGUITextOverlay::Update() {
  if (VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get()) {
    engine->Project3DPointTo2D(TargetX, TargetY, TargetZ, ScreenX, ScreenY);
  }
  return 0;
}

// Only marks the overlay; the interface that lists it drops its reference later, in
// RemoveDestroyedOverlays.
int VelmorGUITextOverlay::Destroy() {
  Destroyed = 1;
  Visible = 0;
  return 0;
}
