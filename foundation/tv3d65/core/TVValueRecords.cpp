/*
 * Builds the two records whose construction takes more than a short brace list, a plane through
 * three points and a collision result, and packs float colours into an int. FromRGBA and PackColor
 * make the same packing call, so equal arguments give equal ints.
 */
#include "foundation/tv3d65/core/TVValueRecords.h"

#include "platform/gfx/math/ColorPacking.h"

cTV_PLANE cTV_PLANE::CreateFromVectors(const cTV_3DVECTOR& p1, const cTV_3DVECTOR& p2,
                                       const cTV_3DVECTOR& p3) {
  // The points must not lie on one line, or the cross product is zero and the division gives NaNs.
  // For (0, 0, 2), (1, 0, 2) and (0, 1, 2) the normal is (0, 0, 1) and Dist is -2.
  cTV_3DVECTOR n = p2.Minus(p1).Cross(p3.Minus(p1));
  n = n.Divide(n.Length());
  return CreateFromNormal(n, -n.Dot(p1));
}

cTV_COLLISIONRESULT cTV_COLLISIONRESULT::Create(float normalX, float normalY, float normalZ,
                                                float impactX, float impactY, float impactZ,
                                                float distance, float u, float v, int faceIndex,
                                                int groupIndex, int hasCollided,
                                                int collidedObjectType, int entityId, int meshId,
                                                int landscapeId, int boneId) {
  cTV_COLLISIONRESULT r;
  r.vCollisionNormal = {normalX, normalY, normalZ};
  r.vCollisionImpact = {impactX, impactY, impactZ};
  r.fDistance = distance, r.fU = u, r.fV = v;
  r.iFaceindex = faceIndex, r.iGroupIndex = groupIndex, r.bHasCollided = hasCollided;
  r.eCollidedObjectType = collidedObjectType, r.iEntityID = entityId, r.iMeshID = meshId;
  r.iLandscapeID = landscapeId, r.iBoneID = boneId;
  return r;
}

int FromRGBA(float r, float g, float b, float a) {
  return platform::gfx::PackRGBA(r, g, b, a);
}
int PackColor(float r, float g, float b, float a) {
  return platform::gfx::PackRGBA(r, g, b, a);
}
int DeleteEngineHandle(TVHandle) {
  return 0;
}
