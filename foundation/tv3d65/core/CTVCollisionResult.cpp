/*
 * Reads the fields of a stored collision result through the handle its wrapper holds. Each getter
 * looks the object up again, so a wrapper whose result has been destroyed gives a fallback value
 * and not a stale one. The getters only report what the query left in the object and compute
 * nothing themselves.
 */
#include "foundation/tv3d65/core/CTVCollisionResult.h"

#include "platform/gfx/core/SceneState.h"

namespace gfx = platform::gfx;

namespace {
// Null when no result lives under the handle; each getter has to test for that before reading a
// field.
gfx::CollisionResultObject* Res(TVHandle h) {
  return gfx::CollisionResultTable().Find(h);
}
}  // namespace

int CTVCollisionResult::Internal_DestroyBM(TVHandle handle) {
  gfx::CollisionResultTable().Destroy(handle);
  return 0;
}

std::shared_ptr<CTVCollisionResult> CTVCollisionResult::create() {
  auto w = std::make_shared<CTVCollisionResult>();
  w->WrapperHandle = gfx::CollisionResultTable().Emplace();
  w->Internal_Destroy = &CTVCollisionResult::Internal_DestroyBM;
  return w;
}

// The fallback 0 can't be told from a real distance of 0, so ask IsCollision first.
float CTVCollisionResult::GetCollisionDistance() {
  auto* r = Res(WrapperHandle);
  return r ? r->distance : 0.0f;
}

int CTVCollisionResult::GetCollisionObjectType() {
  auto* r = Res(WrapperHandle);
  return r ? r->objectType : 0;
}

cTV_3DVECTOR CTVCollisionResult::GetCollisionImpact() {
  auto* r = Res(WrapperHandle);
  return r ? FromGfx(r->impact) : cTV_3DVECTOR{};
}

cTV_3DVECTOR CTVCollisionResult::GetCollisionNormal() {
  auto* r = Res(WrapperHandle);
  return r ? FromGfx(r->normal) : cTV_3DVECTOR{};
}

cTV_2DVECTOR CTVCollisionResult::GetCollisionTriangleUV() {
  auto* r = Res(WrapperHandle);
  return r ? cTV_2DVECTOR{r->u, r->v} : cTV_2DVECTOR{};
}

cTV_2DVECTOR CTVCollisionResult::GetCollisionTextureUV() {
  auto* r = Res(WrapperHandle);
  return r ? cTV_2DVECTOR{r->texU, r->texV} : cTV_2DVECTOR{};
}

int CTVCollisionResult::GetCollisionLandscapeChunk() {
  auto* r = Res(WrapperHandle);
  return r ? r->landscapeChunk : 0;
}

int CTVCollisionResult::IsCollision() {
  auto* r = Res(WrapperHandle);
  return r ? r->collided : 0;
}

// Falls back to -1, unlike the other integer getters, which fall back to 0.
int CTVCollisionResult::GetCollisionBone() {
  auto* r = Res(WrapperHandle);
  return r ? r->boneId : -1;
}

int CTVCollisionResult::GetCollisionGroup() {
  auto* r = Res(WrapperHandle);
  return r ? r->groupIndex : 0;
}

int CTVCollisionResult::GetCollisionFaceId() {
  auto* r = Res(WrapperHandle);
  return r ? r->faceIndex : 0;
}
