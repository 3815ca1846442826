#pragma once
// The level editor's transform widget: three coloured axis handles around the thing it holds. The
// mouse picks a handle; dragging it moves, turns or uniformly scales the thing (with snapping on
// the right button, and a single clone while Shift is held over a handle). A plain 3D entity is
// changed directly; for a level object the gizmo only works out the new position, orientation and
// scale and its owner applies them. Nothing in the game creates one: its owner (the editor) runs
// Update and UpdateActiveAxes once per step.

#include <functional>
#include <memory>

#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVCamera;
class CTVCollisionResult;
class Velmor3DEntity;
class Velmor3DMesh;
class VelmorBaseObject;
class VelmorBrush;

class Gizmo3D {
 public:
  static constexpr int MODE_DISABLE = 0, MODE_POSITION = 1, MODE_ROTATION = 2, MODE_SCALE = 3;
  static constexpr int ATTACHMENT_NONE = 0, ATTACHMENT_QN = 1, ATTACHMENT_VELMOR = 2;
  static constexpr float MouseMovementScaleRatio = 0.01f;
  static constexpr float MouseScalingScaleRatio = 0.01f;
  static constexpr float MouseRotationScaleRatio = 0.2f;
  static constexpr int kLeftShiftKey = 42;

  int Mode = MODE_DISABLE;
  std::shared_ptr<Velmor3DEntity> AttachedEntity;
  std::shared_ptr<VelmorBaseObject> AttachedVelmorObject;
  int AttachmentMode = ATTACHMENT_NONE;
  std::shared_ptr<Velmor3DMesh> PositionWidgetMesh, RotationWidgetMesh, ScaleWidgetMesh;
  std::shared_ptr<CTVCamera> Camera;
  int XAxisActive = 0, YAxisActive = 0, ZAxisActive = 0;
  int XAxisHeld = 0, YAxisHeld = 0, ZAxisHeld = 0;
  int XAxisHeldRight = 0, YAxisHeldRight = 0, ZAxisHeldRight = 0;
  float BaseX = 0, BaseY = 0, BaseZ = 0;
  float AttachedX = 0, AttachedY = 0, AttachedZ = 0;
  float AttachedQX = 0, AttachedQY = 0, AttachedQZ = 0, AttachedQW = 0;
  float AttachedScale = 0;
  std::function<std::shared_ptr<VelmorBaseObject>(const std::shared_ptr<VelmorBaseObject>&)>
      ClonedVelmorCallback;
  std::function<std::shared_ptr<Velmor3DEntity>(const std::shared_ptr<Velmor3DEntity>&)>
      ClonedQNCallback;
  int PermitCloning = 1;
  std::shared_ptr<CTVCollisionResult> ColRes;

  // The handle colours of every gizmo, from the library's "DevBrushes".
  static std::shared_ptr<VelmorBrush> BlueAxis, GreenAxis, RedAxis, YellowAxis;
  static int InitBrushes();

  static std::shared_ptr<Gizmo3D> create(const std::shared_ptr<CTVCamera>& camera);
  // Nothing in the game calls it; it completes the class's operations.
  int SetClonedVelmorCallback(decltype(ClonedVelmorCallback) callback);
  int SetClonedQNCallback(decltype(ClonedQNCallback) callback);
  int Destroy();

  int SetPositionMode();
  int SetRotationMode();
  int SetScaleMode();
  // Closes the current mode's widget; the mode it had (0 when none).
  int DisableCurrentMode();
  int Disable();

  int AttachEntity(const std::shared_ptr<Velmor3DEntity>& entity);
  int AttachVelmorObject(const std::shared_ptr<VelmorBaseObject>& object);
  // Nothing in the game calls these; they complete the class's operations.
  int AttachVelmorSound(const std::shared_ptr<VelmorBaseObject>& object);
  int RemoveAttached();

  int FitToNewEntity();
  int PaintGroups();

  int SetPosition(float x, float y, float z);
  // Nothing in the game calls it; it completes the class's operations.
  int ResetPosition();
  int SetScale(float x, float y, float z);
  // Nothing in the game calls it; it completes the class's operations.
  int GetAttachedEntityPosition(float& x, float& y, float& z) const;
  int SetAttachedEntityPosition(float x, float y, float z);
  // Nothing in the game calls these; they complete the class's operations.
  int GetAttachedEntityScale(float& s) const;
  int SetAttachedEntityScale(float s);
  int GetAttachedEntityRotation(float& x, float& y, float& z, float& w) const;
  int SetAttachedEntityRotation(float x, float y, float z, float w);

  // Once per step: the screen size, then the highlighted and held handles.
  int Update();
  int ScaleByCamera();
  int UpdateHighlightedAndHeldAxes();
  // Once per step with the step's mouse movement: the drag.
  int UpdateActiveAxes(float dx, float dy);

  // The widget of the current mode (null in no mode).
  std::shared_ptr<Velmor3DMesh> CurrentWidget() const;

 private:
  int OpenMode(int mode);
  void PaintAxis(int group, bool highlighted);
  bool AnyHeld() const;
  bool AnyActive() const { return XAxisActive || YAxisActive || ZAxisActive; }
  void ForEachWidget(const std::function<void(Velmor3DMesh&)>& f);
  void Drag(float dx, float dy);
};
