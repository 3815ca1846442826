#pragma once
// The bare ray baseline of the benchmarks: one Embree scene of one triangle geometry, built from a
// plain array of corners (x y z per corner, three corners a triangle) with nothing of the project
// in between, and the two questions the game asks of a segment.

#include <benchmark/benchmark.h>

#include <cstring>
#include <utility>
#include <vector>

#include <embree3/rtcore.h>

#include "bench/BenchSupport.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"
#include "platform/gfx/physics/PhysicsWorld.h"

namespace velmor::bench {

class BareEmbreeScene {
 public:
  // `flags` and `highQuality` as the physics world's ray scene has them (RTC_SCENE_FLAG_DYNAMIC |
  // RTC_SCENE_FLAG_ROBUST, a level's mesh of high quality) or not.
  BareEmbreeScene(const std::vector<float>& corners, RTCSceneFlags flags, bool highQuality)
      : device_(rtcNewDevice("threads=1")), scene_(rtcNewScene(device_)) {
    rtcSetSceneFlags(scene_, flags);
    const std::size_t n = corners.size() / 9;
    if (n > 0) {
      RTCGeometry g = rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_TRIANGLE);
      auto* v = static_cast<float*>(
          rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12, 3 * n));
      auto* index = static_cast<unsigned*>(
          rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 12, n));
      std::memcpy(v, corners.data(), 9 * n * sizeof(float));
      for (std::size_t i = 0; i < 3 * n; ++i) index[i] = static_cast<unsigned>(i);
      if (highQuality) rtcSetGeometryBuildQuality(g, RTC_BUILD_QUALITY_HIGH);
      rtcCommitGeometry(g);
      rtcAttachGeometry(scene_, g);
      rtcReleaseGeometry(g);
    }
    rtcCommitScene(scene_);
  }
  ~BareEmbreeScene() {
    rtcReleaseScene(scene_);
    rtcReleaseDevice(device_);
  }
  BareEmbreeScene(const BareEmbreeScene&) = delete;
  BareEmbreeScene& operator=(const BareEmbreeScene&) = delete;

  // The segment from (ax ay az) to (bx by bz) as a ray of parameter 0 to 1.
  static RTCRay Ray(float ax, float ay, float az, float bx, float by, float bz) {
    RTCRay r{};
    r.org_x = ax, r.org_y = ay, r.org_z = az;
    r.dir_x = bx - ax, r.dir_y = by - ay, r.dir_z = bz - az;
    r.tnear = 0;
    r.tfar = 1;
    r.mask = 0xFFFFFFFFu;
    return r;
  }
  // Whether anything lies on the segment.
  template <class V>
  bool Any(const V& a, const V& b) const {
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    RTCRay r = Ray(a.x, a.y, a.z, b.x, b.y, b.z);
    rtcOccluded1(scene_, &context, &r);
    return r.tfar < 0;
  }
  // The closest hit's parameter along the segment, or -1.
  template <class V>
  float Closest(const V& a, const V& b) const {
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    RTCRayHit rh{};
    rh.ray = Ray(a.x, a.y, a.z, b.x, b.y, b.z);
    rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    rtcIntersect1(scene_, &context, &rh);
    return rh.hit.geomID == RTC_INVALID_GEOMETRY_ID ? -1.0f : rh.ray.tfar;
  }

 private:
  RTCDevice device_;
  RTCScene scene_;
};

// The corners of the triangles a physics world's rays meet (PhysicsWorld::RayTriangles), as the
// bare scene takes them; `curvedBodies` counts the bodies whose curved shapes it leaves out.
inline std::vector<float> WorldCorners(const CTVPhysics& physics, int* curvedBodies) {
  std::vector<float> corners;
  const auto* object = platform::gfx::PhysicsTable().Find(physics.WrapperHandle);
  if (!object) return corners;
  for (const platform::gfx::Vec3& p : object->world->RayTriangles(curvedBodies))
    corners.insert(corners.end(), {p.x, p.y, p.z});
  return corners;
}

using Segments = std::vector<std::pair<cTV_3DVECTOR, cTV_3DVECTOR>>;

// The segments cast through the game's physics query (the closest hit); answers the hits.
inline int QueryHits(CTVPhysics& physics, const Segments& rays) {
  int hits = 0;
  cTV_COLLISIONRESULT r;
  for (const auto& [a, b] : rays) {
    physics.AdvancedCollision(a, b, r);
    hits += r.bHasCollided;
  }
  return hits;
}

// The segments through the game's physics query and through a bare Embree scene of the
// triangles that query meets (robust, as the world's scene is), each the best of five passes:
// "query rays/s", "Embree rays/s", "query vs Embree" (the query's rate over the bare scene's),
// "curved bodies" (bodies of curved shapes, which the bare scene leaves out) and "disagree" (rays
// the two answer differently, hit or miss: those meet a curved body, when there is one).
inline void CompareWithEmbree(CTVPhysics& physics, const Segments& rays, benchmark::State& state) {
  int curved = 0;
  const BareEmbreeScene scene(WorldCorners(physics, &curved), RTC_SCENE_FLAG_ROBUST, false);
  auto embreeHits = [&] {
    int hits = 0;
    for (const auto& [a, b] : rays) hits += scene.Closest(a, b) >= 0;
    return hits;
  };
  const double query = BestSeconds([&] { return QueryHits(physics, rays); });
  const double embree = BestSeconds(embreeHits);
  int disagree = 0;
  cTV_COLLISIONRESULT r;
  for (const auto& [a, b] : rays) {
    physics.AdvancedCollision(a, b, r);
    disagree += (r.bHasCollided != 0) != (scene.Closest(a, b) >= 0);
  }
  const auto n = static_cast<double>(rays.size());
  state.counters["query rays/s"] = n / query;
  state.counters["Embree rays/s"] = n / embree;
  state.counters["query vs Embree"] = embree / query;
  state.counters["curved bodies"] = curved;
  state.counters["disagree"] = disagree;
}

}  // namespace velmor::bench
