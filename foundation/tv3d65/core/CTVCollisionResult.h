#pragma once
// One result object of a pick or collision query (platform::gfx::CollisionResultObject). The
// scene's MousePick hands these out (owned by the engine); `create` makes one owned by the
// wrapper, and MousePickTo refills a wrapper with a new result object.
//
// GetCollisionMesh, GetCollisionActor and GetCollisionLandscape are defined in
// CTVCollisionResultObjects.cpp, next to the classes they hand out.

#include <memory>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVForward.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVCollisionResult : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVCollisionResult"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVCollisionResult> create();
  std::shared_ptr<CTVMesh> GetCollisionMesh();
  std::shared_ptr<CTVActor> GetCollisionActor();
  float GetCollisionDistance();
  std::shared_ptr<CTVLandscape> GetCollisionLandscape();
  int GetCollisionObjectType();
  cTV_3DVECTOR GetCollisionImpact();
  cTV_3DVECTOR GetCollisionNormal();
  cTV_2DVECTOR GetCollisionTriangleUV();
  cTV_2DVECTOR GetCollisionTextureUV();
  int GetCollisionLandscapeChunk();
  // 1 when the query hit something.
  int IsCollision();
  int GetCollisionBone();
  int GetCollisionGroup();
  int GetCollisionFaceId();
};
