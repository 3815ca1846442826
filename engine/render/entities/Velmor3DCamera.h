#pragma once
// The engine-side wrapper of one 3D-engine camera: a dynamic 3D entity interpolated like meshes
// and actors (position and rotation only) but drawn by no list. When the object goes, its camera
// is removed through the graphics engine's camera factory.

#include <memory>
#include <string>

#include "engine/render/entities/Velmor3DEntity.h"
#include "engine/render/entities/Velmor3DTransform.h"

class CTVCamera;

// The transform and rotation members come from Velmor3DTransform; a camera has no scale (it
// reads as the zero vector).
class Velmor3DCamera
    : public Velmor3DTransform<Velmor3DCamera, Velmor3DEntity, CTVCamera, kCameraTransformRules> {
 public:
  Velmor3DCamera() = default;
  ~Velmor3DCamera() override;

  std::shared_ptr<CTVCamera> TVCameraHandle;
  // Declared; the camera interpolates with the position and rotation records.
  cTV_3DMATRIX TweenFrom_TransformMatrix, TweenTo_TransformMatrix, TweenResult_TransformMatrix;

  std::string getName() override { return ""; }
  int getIndex() override;
  int GetGlobalPosition(float& x, float& y, float& z) override;
  int SetLookAt(float x, float y, float z);
  // The camera's world matrix (the inverse of its view matrix).
  cTV_3DMATRIX GetMatrix() override;
  int SetParent(Velmor3DEntity* parent) override;
  // A new camera made by the graphics engine, starting at this camera's transform.
  std::shared_ptr<Velmor3DCamera> Duplicate(const std::string& name, int flag);
  int SetAspectRatio(float r);

 private:
  friend Velmor3DTransform;
  CTVCamera* EngineObject() const { return TVCameraHandle.get(); }
};

extern template class Velmor3DTransform<Velmor3DCamera, Velmor3DEntity, CTVCamera,
                                        kCameraTransformRules>;
