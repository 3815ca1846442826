#include "engine/render/entities/Velmor3DCamera.h"

#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/tv3d65/core/CTVCamera.h"
#include "foundation/tv3d65/core/CTVCameraFactory.h"
#include "foundation/tv3d65/core/CTVMathLibrary.h"

Velmor3DCamera::~Velmor3DCamera() {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (engine && engine->TVCameraFactory && TVCameraHandle) {
    engine->TVCameraFactory->RemoveCamera(TVCameraHandle);
  }
}

int Velmor3DCamera::getIndex() {
  return TVCameraHandle ? TVCameraHandle->GetCameraIndex() : 0;
}

int Velmor3DCamera::SetPosition(float x, float y, float z) {
  if (TVCameraHandle) TVCameraHandle->SetPosition(x, y, z);
  return 0;
}

int Velmor3DCamera::GetPosition(float& x, float& y, float& z) {
  cTV_3DVECTOR v = GetPositionVector();
  x = v.x, y = v.y, z = v.z;
  return 0;
}

int Velmor3DCamera::GetGlobalPosition(float& x, float& y, float& z) {
  cTV_3DVECTOR v =
      TVCameraHandle ? TVCameraHandle->GetWorldPosition(cTV_3DVECTOR{}) : cTV_3DVECTOR{};
  x = v.x, y = v.y, z = v.z;
  return 0;
}

cTV_3DVECTOR Velmor3DCamera::GetPositionVector() {
  return TVCameraHandle ? TVCameraHandle->GetPosition() : cTV_3DVECTOR{};
}

int Velmor3DCamera::SetLookAt(float x, float y, float z) {
  if (TVCameraHandle) TVCameraHandle->SetLookAt(x, y, z);
  return 0;
}

int Velmor3DCamera::SetRotation(float x, float y, float z) {
  if (TVCameraHandle) TVCameraHandle->SetRotation(x, y, z);
  return 0;
}

int Velmor3DCamera::GetRotation(float& x, float& y, float& z) {
  cTV_3DVECTOR v = GetRotationVector();
  x = v.x, y = v.y, z = v.z;
  return 0;
}

int Velmor3DCamera::SetRotationVector(const cTV_3DVECTOR& v) {
  return SetRotation(v.x, v.y, v.z);
}

cTV_3DVECTOR Velmor3DCamera::GetRotationVector() {
  return TVCameraHandle ? TVCameraHandle->GetRotation() : cTV_3DVECTOR{};
}

int Velmor3DCamera::Turn(float x, float y, float z) {
  cTV_3DQUATERNION t;
  Maths().TVQuaternionRotationYawPitchRoll(t, y, x, z);
  return TurnByQuat(t);
}

int Velmor3DCamera::TurnByQuatValues(float x, float y, float z, float w) {
  return TurnByQuat(cTV_3DQUATERNION{x, y, z, w});
}

int Velmor3DCamera::TurnByQuat(const cTV_3DQUATERNION& q) {
  if (!TVCameraHandle) return 0;
  CTVMathLibrary& maths = Maths();
  cTV_3DQUATERNION result;
  maths.TVQuaternionMultiply(result, q, TVCameraHandle->GetQuaternion());
  maths.TVQuaternionNormalize(result, result);
  TVCameraHandle->SetQuaternion(result);
  return 0;
}

int Velmor3DCamera::TurnByAxis(float x, float y, float z, float angle) {
  cTV_3DQUATERNION t;
  Maths().TVQuaternionRotationAxis(t, cTV_3DVECTOR{x, y, z}, angle);
  return TurnByQuat(t);
}

int Velmor3DCamera::SetQuaternionRotations(float x, float y, float z, float w) {
  return SetQuaternion(cTV_3DQUATERNION{x, y, z, w});
}

int Velmor3DCamera::SetQuaternion(const cTV_3DQUATERNION& q) {
  if (TVCameraHandle) TVCameraHandle->SetQuaternion(q);
  return 0;
}

int Velmor3DCamera::GetQuaternionRotations(float& x, float& y, float& z, float& w) {
  cTV_3DQUATERNION q = GetQuaternion();
  x = q.x, y = q.y, z = q.z, w = q.w;
  return 0;
}

cTV_3DQUATERNION Velmor3DCamera::GetQuaternion() {
  return TVCameraHandle ? TVCameraHandle->GetQuaternion() : cTV_3DQUATERNION{0, 0, 0, 1};
}

cTV_3DMATRIX Velmor3DCamera::GetMatrix() {
  if (!TVCameraHandle) return cTV_3DMATRIX::Identity();
  cTV_3DMATRIX m = TVCameraHandle->GetMatrix();
  float determinant = 0;
  Maths().TVMatrixInverse(m, determinant, m);
  return m;
}

int Velmor3DCamera::SetParent(Velmor3DEntity* parent) {
  if (!TVCameraHandle || !parent) return 0;
  int kind = dynamic_cast<Velmor3DMesh*>(parent)     ? 1
             : dynamic_cast<Velmor3DActor*>(parent)  ? 2
             : dynamic_cast<Velmor3DCamera*>(parent) ? 3
                                                     : 0;
  if (kind) TVCameraHandle->SetParent(kind, parent->getIndex(), 0);
  return 0;
}

std::shared_ptr<Velmor3DCamera> Velmor3DCamera::Duplicate(const std::string& name, int /*flag*/) {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!engine) return nullptr;
  auto copy = engine->CreateCamera(name);
  if (copy && copy->TVCameraHandle && TVCameraHandle) {
    copy->TVCameraHandle->SetMatrix(TVCameraHandle->GetMatrix());
  }
  return copy;
}

int Velmor3DCamera::SetAspectRatio(float r) {
  if (TVCameraHandle) TVCameraHandle->SetCustomAspectRatio(r);
  return 0;
}

int Velmor3DCamera::Capture_Begin() {
  if (TVCameraHandle) CaptureBeginOn<false>(*TVCameraHandle);
  return 0;
}

int Velmor3DCamera::Capture_End() {
  if (TVCameraHandle) CaptureEndOn<false>(*TVCameraHandle);
  return 0;
}

int Velmor3DCamera::Tween(float f) {
  if (TVCameraHandle) TweenOn<false, true>(*TVCameraHandle, f);
  return 0;
}
