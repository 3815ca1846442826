/*
 * Wraps one 3D-engine camera, which is taken out of the engine's camera factory when this object
 * goes. The engine's camera holds a view matrix, while the rest of the entity code works with
 * world matrices, so GetMatrix converts between the two.
 */
#include "engine/render/entities/Velmor3DCamera.h"

#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/tv3d65/core/CTVCamera.h"
#include "foundation/tv3d65/core/CTVCameraFactory.h"
#include "foundation/tv3d65/core/CTVMathLibrary.h"

Velmor3DCamera::~Velmor3DCamera() {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  // The engine or its factory may already be gone when the last cameras are destroyed.
  if (engine && engine->TVCameraFactory && TVCameraHandle) {
    engine->TVCameraFactory->RemoveCamera(TVCameraHandle);
  }
}

int Velmor3DCamera::getIndex() {
  return TVCameraHandle ? TVCameraHandle->GetCameraIndex() : 0;
}

int Velmor3DCamera::GetGlobalPosition(float& x, float& y, float& z) {
  return GetWorldPosition(x, y, z);
}

int Velmor3DCamera::SetLookAt(float x, float y, float z) {
  if (TVCameraHandle) TVCameraHandle->SetLookAt(x, y, z);
  return 0;
}

cTV_3DMATRIX Velmor3DCamera::GetMatrix() {
  if (!TVCameraHandle) return cTV_3DMATRIX::Identity();
  cTV_3DMATRIX m = TVCameraHandle->GetMatrix();
  float determinant = 0;
  // Inverted in place; the determinant is required by the call and not used. For an unrotated
  // camera at (0, 0, -10) the view matrix moves by (0, 0, 10), and its inverse gives (0, 0, -10)
  // back.
  Maths().TVMatrixInverse(m, determinant, m);
  return m;
}

int Velmor3DCamera::SetParent(Velmor3DEntity* parent) {
  if (!TVCameraHandle || !parent) return 0;
  int kind = dynamic_cast<Velmor3DMesh*>(parent)     ? 1
             : dynamic_cast<Velmor3DActor*>(parent)  ? 2
             : dynamic_cast<Velmor3DCamera*>(parent) ? 3
                                                     : 0;
  // Kind 0, an entity of another type, leaves the present parent unchanged.
  if (kind) TVCameraHandle->SetParent(kind, parent->getIndex(), 0);
  return 0;
}

std::shared_ptr<Velmor3DCamera> Velmor3DCamera::Duplicate(const std::string& name, int /*flag*/) {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!engine) return nullptr;
  auto copy = engine->CreateCamera(name);
  if (copy && copy->TVCameraHandle && TVCameraHandle) {
    // Copies the engine's matrix as it is; this class's GetMatrix would hand over the inverse.
    copy->TVCameraHandle->SetMatrix(TVCameraHandle->GetMatrix());
  }
  return copy;
}

int Velmor3DCamera::SetAspectRatio(float r) {
  if (TVCameraHandle) TVCameraHandle->SetCustomAspectRatio(r);
  return 0;
}
