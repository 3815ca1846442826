// The game's geometry helpers: turning directions between objects' frames, where a camera's view
// meets the ground, the ground box a camera sees, and paths relative to the base folder.

#include <algorithm>
#include <span>

#include "engine/files/DataFiles.h"
#include "engine/render/entities/Velmor3DCamera.h"
#include "engine/render/entities/Velmor3DEntity.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/tv3d65/core/CTVCamera.h"
#include "foundation/tv3d65/core/CTVMathLibrary.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/cameras/VelmorCamera.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/objects/VelmorBaseObject.h"
#include "game/world/objects/VelmorBoundingBox.h"

namespace {
const velmor::ClassStateReset kGeometryState("VelmorGame geometry", velmor::StateLayer::Game, [] {
  VelmorGame::FrustumPoints = {};
  VelmorGame::BasePlane = {};
  VelmorGame::BasePlaneIntersections = {};
});

// The camera's eight frustum corners into the scratch array: the near face 0-3, the far face 4-7.
void FillFrustumPoints(Velmor3DCamera& camera) {
  VelmorGame::FrustumPoints = {};
  if (camera.TVCameraHandle) {
    camera.TVCameraHandle->GetFrustumPoints(std::span<cTV_3DVECTOR>(VelmorGame::FrustumPoints));
  }
}

cTV_3DVECTOR FaceCentre(int first) {
  cTV_3DVECTOR sum{};
  for (int k = first; k < first + 4; ++k) sum.Add(VelmorGame::FrustumPoints[k]);
  return sum.Multiply(0.25f);
}
}  // namespace

int VelmorGame::InitializeBoundings() {
  FrustumPoints = {};
  BasePlane = cTV_PLANE::create(0, 1, 0, 0);
  BasePlaneIntersections = {};
  return 0;
}

// The graphics engine turns the directions; without one there is no frame to turn into.
cTV_3DVECTOR VelmorGame::TFormVectorcTV(const cTV_3DVECTOR& v, const cTV_3DQUATERNION* from,
                                        const cTV_3DQUATERNION* to) {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  return engine ? engine->TFormVectorcTV(v, from, to) : v;
}

cTV_3DVECTOR VelmorGame::TFormVector(const cTV_3DVECTOR& v, VelmorBaseObject* from,
                                     VelmorBaseObject* to) {
  cTV_3DQUATERNION qFrom, qTo;
  if (from) qFrom = from->GetQuaternion();
  if (to) qTo = to->GetQuaternion();
  return TFormVectorcTV(v, from ? &qFrom : nullptr, to ? &qTo : nullptr);
}

cTV_3DVECTOR VelmorGame::TFormVectorGG(const cTV_3DVECTOR& v, Velmor3DEntity* from,
                                       Velmor3DEntity* to) {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  return engine ? engine->TFormVector(v, from, to) : v;
}

cTV_3DVECTOR VelmorGame::GetCameraCentreIntersectionWithBasePlane(Velmor3DCamera& camera) {
  FillFrustumPoints(camera);
  // A line parallel to the ground leaves the scratch point as the maths library leaves it.
  Velmor3DEntity::Maths().TVPlaneIntersectLine(BasePlaneIntersections[0], BasePlane, FaceCentre(0),
                                               FaceCentre(4));
  return BasePlaneIntersections[0];
}

cTV_3DVECTOR VelmorGame::GetCameraCentreIntersectionWithBasePlane(VelmorCamera& camera) {
  if (!camera.Camera) return {};
  return GetCameraCentreIntersectionWithBasePlane(*camera.Camera);
}

std::shared_ptr<VelmorBoundingBox> VelmorGame::GetGroundBoundings(Velmor3DCamera& camera) {
  FillFrustumPoints(camera);
  CTVMathLibrary& maths = Velmor3DEntity::Maths();
  for (int k = 0; k < 4; ++k) {
    maths.TVPlaneIntersectLine(BasePlaneIntersections[k], BasePlane, FrustumPoints[k],
                               FrustumPoints[k + 4]);
  }
  cTV_3DVECTOR min = BasePlaneIntersections[0];
  cTV_3DVECTOR max = BasePlaneIntersections[0];
  for (int k = 1; k < 4; ++k) {
    const cTV_3DVECTOR& p = BasePlaneIntersections[k];
    min.x = std::min(min.x, p.x);
    min.z = std::min(min.z, p.z);
    max.x = std::max(max.x, p.x);
    max.z = std::max(max.z, p.z);
  }
  std::shared_ptr<VelmorBoundingBox> box = VelmorBoundingBox::Create(min, max);
  box->SetBox(min, max);
  return box;
}

std::shared_ptr<VelmorBoundingBox> VelmorGame::OldGetAllVisibleBoundings(VelmorCamera& camera) {
  return VelmorArea::GetAllVisibleBoundings(camera.GetViewCenter());
}

std::shared_ptr<VelmorBoundingBox> VelmorGame::GetAllVisibleBoundings(VelmorCamera& camera) {
  if (!camera.Camera) return OldGetAllVisibleBoundings(camera);
  std::shared_ptr<VelmorBoundingBox> box = GetGroundBoundings(*camera.Camera);
  // Union keeps the overlap: the ground under the view, cut to the visible areas.
  box->Union(*OldGetAllVisibleBoundings(camera));
  return box;
}

std::string VelmorGame::MakeRelativeFilenameAndPath(const std::string& path) {
  std::string result = velmor::datafiles::ForwardSlashes(path);
  if (!BaseFolder.empty() && result.starts_with(BaseFolder)) result.erase(0, BaseFolder.size());
  return result;
}
