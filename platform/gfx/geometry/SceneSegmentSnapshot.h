#pragma once
// The scene's meshes frozen for many segment tests at once, from several threads. A scene query
// (PickScene) brings the scene's shared pick tree and each mesh's placement cache up to date as it
// goes, so it must not run on two threads at a time; a snapshot does that work once when it is
// taken and afterwards only reads. Its answers are the scene query's, for meshes and the accurate
// test: a segment hits when PickScene would report any mesh on it. Geometry, transforms, switches
// and collision changed after the snapshot was taken are not seen.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/math/GfxMath.h"

namespace platform::gfx {

class MeshGeometry;
class TriangleBvh;

class SceneSegmentSnapshot {
 public:
  // The enabled meshes with triangles that collide under the accurate test (kTestAccurate) now.
  SceneSegmentSnapshot();

  // True when the segment from `from` to `to` (world space) meets a triangle of a held mesh.
  bool Hits(const Vec3& from, const Vec3& to) const;
  int MeshCount() const { return static_cast<int>(meshes_.size()); }

 private:
  struct Held {
    std::shared_ptr<const MeshGeometry> geometry;  // keeps the tree below alive
    const TriangleBvh* bvh = nullptr;
    Mat4 inverse;
    Box box;                           // world box
    Box reach;                         // the world box and a rounding margin beyond it
    std::vector<std::uint8_t> groups;  // collision switches; empty: every group
  };
  std::vector<Held> meshes_;
};

}  // namespace platform::gfx
