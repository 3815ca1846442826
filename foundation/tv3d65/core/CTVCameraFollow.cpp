// The members of CTVCamera that take a mesh, an actor or a path.

#include "foundation/tv3d65/carried/CTVPath.h"
#include "foundation/tv3d65/core/CTVCamera.h"
#include "foundation/tv3d65/geometry/CTVActor.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "platform/gfx/core/Camera.h"

namespace gfx = platform::gfx;

namespace {
// Turns a null wrapper into handle 0, so the members below can pass on a missing target without a
// check of their own.
TVHandle HandleOf(const CTVBaseClass* w) {
  return w ? w->WrapperHandle : 0;
}
}  // namespace

int CTVCamera::SetPath(const std::shared_ptr<CTVPath>& path) {
  // Only the handle number is stored; the camera keeps no reference to the path wrapper. A null
  // path stores 0, which replaces any earlier path.
  if (auto* c = gfx::CameraTable().Find(WrapperHandle)) c->pathId = HandleOf(path.get());
  return 0;
}

int CTVCamera::LookAtMesh(const std::shared_ptr<CTVMesh>& mesh) {
  return LookAtObject(gfx::ObjectKind::Mesh, HandleOf(mesh.get()));
}

// The object kind travels with the handle, which lets meshes and actors share FollowObject. The
// actor variant differs only in the kind it passes.
int CTVCamera::SimpleFollowing(const std::shared_ptr<CTVMesh>& mesh, const cTV_3DVECTOR& offset) {
  return FollowObject(gfx::ObjectKind::Mesh, HandleOf(mesh.get()), offset);
}

int CTVCamera::SimpleFollowingActor(const std::shared_ptr<CTVActor>& actor,
                                    const cTV_3DVECTOR& offset) {
  return FollowObject(gfx::ObjectKind::Actor, HandleOf(actor.get()), offset);
}

// The two unnamed floats and the last int are accepted but have no effect; the other arguments go
// to ChaseObject unchanged.
int CTVCamera::ChaseCamera(const std::shared_ptr<CTVMesh>& mesh, const cTV_3DVECTOR& offset,
                           const cTV_3DVECTOR& lookAtOffset, float speed, int useRotation, float,
                           float, int) {
  return ChaseObject(gfx::ObjectKind::Mesh, HandleOf(mesh.get()), offset, lookAtOffset, speed,
                     useRotation);
}

int CTVCamera::ChaseCameraActor(const std::shared_ptr<CTVActor>& actor, const cTV_3DVECTOR& offset,
                                const cTV_3DVECTOR& lookAtOffset, float speed, int useRotation,
                                float, float, int) {
  return ChaseObject(gfx::ObjectKind::Actor, HandleOf(actor.get()), offset, lookAtOffset, speed,
                     useRotation);
}

// A null mesh still reaches OrbitObject, as handle 0, so what happens without a target is decided
// there and not here.
int CTVCamera::RotateAroundMesh(const std::shared_ptr<CTVMesh>& mesh, int useMeshRotation,
                                float distance, float horizontal, float vertical) {
  return OrbitObject(gfx::ObjectKind::Mesh, HandleOf(mesh.get()), useMeshRotation, distance,
                     horizontal, vertical);
}
