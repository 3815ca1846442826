#pragma once
// The engine-side wrapper of one 3D-engine camera: a dynamic 3D entity interpolated like meshes
// and actors (position and rotation only) but drawn by no list. When the object goes, its camera
// is removed through the graphics engine's camera factory.

#include <memory>
#include <string>

#include "engine/render/entities/Velmor3DEntity.h"

class CTVCamera;

class Velmor3DCamera : public Velmor3DEntity {
 public:
  Velmor3DCamera() = default;
  ~Velmor3DCamera() override;

  std::shared_ptr<CTVCamera> TVCameraHandle;
  // Declared; the camera interpolates with the position and rotation records.
  cTV_3DMATRIX TweenFrom_TransformMatrix, TweenTo_TransformMatrix, TweenResult_TransformMatrix;

  std::string getName() override { return ""; }
  int getIndex() override;
  int SetPosition(float x, float y, float z) override;
  int GetPosition(float& x, float& y, float& z) override;
  int GetGlobalPosition(float& x, float& y, float& z) override;
  cTV_3DVECTOR GetPositionVector() override;
  int SetLookAt(float x, float y, float z);
  int SetScale(float, float, float) override { return 0; }
  int GetScale(float&, float&, float&) override { return 0; }
  // A camera has no scale: the zero vector stands for "none".
  cTV_3DVECTOR GetScaleVector() override { return {}; }
  int SetRotation(float x, float y, float z) override;
  int GetRotation(float& x, float& y, float& z) override;
  int SetRotationVector(const cTV_3DVECTOR& v) override;
  cTV_3DVECTOR GetRotationVector() override;
  int Turn(float x, float y, float z) override;
  int TurnByQuatValues(float x, float y, float z, float w) override;
  int TurnByQuat(const cTV_3DQUATERNION& q) override;
  int TurnByAxis(float x, float y, float z, float angle) override;
  int SetQuaternionRotations(float x, float y, float z, float w) override;
  int SetQuaternion(const cTV_3DQUATERNION& q) override;
  int GetQuaternionRotations(float& x, float& y, float& z, float& w) override;
  cTV_3DQUATERNION GetQuaternion() override;
  // The camera's world matrix (the inverse of its view matrix).
  cTV_3DMATRIX GetMatrix() override;
  int SetParent(Velmor3DEntity* parent) override;
  // A new camera made by the graphics engine, starting at this camera's transform.
  std::shared_ptr<Velmor3DCamera> Duplicate(const std::string& name, int flag);
  int SetAspectRatio(float r);
  int Capture_Begin() override;
  int Capture_End() override;
  int Tween(float f) override;
};
