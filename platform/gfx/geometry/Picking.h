#pragma once
// Ray and segment queries against the scene's meshes and actors: the engine's line collisions
// and mouse picks. Every query honours the objects' enable switch and their per-group collision
// switches for the test type asked. Test types: bounding box (the object's box, turned with it),
// bounding sphere, and accurate (the triangles, through the geometry's BVH); the default and the
// hit-box test are answered accurately.

#include <vector>

#include "platform/gfx/geometry/SceneMeshes.h"
#include "platform/gfx/math/GfxMath.h"

namespace platform::gfx {

struct PickHit {
  bool hit = false;
  int objectType = 0;  // kObjectMesh or kObjectActor
  int meshId = 0;
  int actorId = 0;
  int entityId = 0;
  int group = 0;
  int face = 0;
  int bone = -1;
  float distance = 0;  // from the segment's start, in world units
  float u = 0, v = 0;  // barycentric position on the face
  float texU = 0, texV = 0;
  Vec3 impact;
  Vec3 normal;
};

// One mesh or actor against the segment from `from` to `to` (world space).
PickHit PickMesh(int meshId, const MeshObject& mesh, const Vec3& from, const Vec3& to,
                 int testType);
PickHit PickActor(int actorId, const ActorObject& actor, const Vec3& from, const Vec3& to,
                  int testType);

// All objects of the types in `objectTypes` (0: all) hit by the segment, nearest first; at most
// `maxResults` (all when 0 or less).
std::vector<PickHit> PickScene(const Vec3& from, const Vec3& to, int objectTypes, int testType,
                               int maxResults);
// The nearest hit only (hit = false when nothing is on the segment).
PickHit PickSceneClosest(const Vec3& from, const Vec3& to, int objectTypes, int testType);

// The pick segment under a screen point of the current camera and viewport, cut to `rangeLimit`
// when that is above 0. False without a camera and viewport.
bool MousePickSegment(int x, int y, float rangeLimit, Vec3& from, Vec3& to);

}  // namespace platform::gfx
