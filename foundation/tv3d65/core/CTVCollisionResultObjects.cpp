// The members of CTVCollisionResult that hand out mesh, actor and landscape wrappers.

#include "foundation/tv3d65/carried/CTVLandscape.h"
#include "foundation/tv3d65/core/CTVCollisionResult.h"
#include "foundation/tv3d65/geometry/CTVActor.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "platform/gfx/core/SceneState.h"

namespace gfx = platform::gfx;

namespace {

// The identity when an object of that kind still lives under it, else 0.
int Live(gfx::ObjectKind kind, int id) {
  gfx::ObjectTableBase* t = gfx::TableOf(kind);
  return t && t->Contains(id) ? id : 0;
}

}  // namespace

std::shared_ptr<CTVMesh> CTVCollisionResult::GetCollisionMesh() {
  auto* r = gfx::CollisionResultTable().Find(WrapperHandle);
  return WrapEngineHandle<CTVMesh>(r ? Live(gfx::ObjectKind::Mesh, r->meshId) : 0);
}

std::shared_ptr<CTVActor> CTVCollisionResult::GetCollisionActor() {
  auto* r = gfx::CollisionResultTable().Find(WrapperHandle);
  return WrapEngineHandle<CTVActor>(r ? Live(gfx::ObjectKind::Actor, r->actorId) : 0);
}

std::shared_ptr<CTVLandscape> CTVCollisionResult::GetCollisionLandscape() {
  auto* r = gfx::CollisionResultTable().Find(WrapperHandle);
  return WrapEngineHandle<CTVLandscape>(r ? Live(gfx::ObjectKind::Landscape, r->landscapeId) : 0);
}
