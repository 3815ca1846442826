#pragma once
// The scene's meshes frozen for many segment tests at once, from several threads. A scene query
// (PickScene) brings the scene's shared pick tree and each mesh's placement cache up to date as it
// goes, so it must not run on two threads at a time; a snapshot does that work once when it is
// taken and afterwards only reads. Its answers are the scene query's, for meshes and the accurate
// test: a segment hits when PickScene would report any mesh on it. Geometry, transforms, switches
// and collision changed after the snapshot was taken are not seen.
//
// The answer is the one each mesh's own triangle tree gives (HitsMeshByMesh), found faster: one
// ray structure over the leaves of every held tree, in world space and a little wider than they
// are, finds the leaves a segment may meet, and each such leaf is then tested as its tree tests it,
// with the same arithmetic, so that segments along edges, through corners or in the plane of a
// face count as blocked or not exactly as before. The leaves are copied out when the snapshot is
// taken, each box with its triangles in one block (some 50 bytes a triangle), so that a segment
// reads one block for each leaf it meets rather than a node and triangles far apart.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/gfx/geometry/TriangleBvh.h"
#include "platform/gfx/math/GfxMath.h"

struct RTCSceneTy;

namespace platform::gfx {

class MeshGeometry;

// Whether a snapshot builds the shared ray structure. Its answers are the same either way; the
// structure pays where meshes are many or large, while over a few small meshes the trees alone,
// passed over by their boxes, answer sooner than any call into it.
enum class SegmentStructure { kWhenItPays, kAlways, kNever };

class SceneSegmentSnapshot {
 public:
  // The enabled meshes with triangles that collide under the accurate test (kTestAccurate) now.
  explicit SceneSegmentSnapshot(SegmentStructure structure = SegmentStructure::kWhenItPays);
  ~SceneSegmentSnapshot();
  SceneSegmentSnapshot(const SceneSegmentSnapshot&) = delete;
  SceneSegmentSnapshot& operator=(const SceneSegmentSnapshot&) = delete;

  // True when the segment from `from` to `to` (world space) meets a triangle of a held mesh.
  bool Hits(const Vec3& from, const Vec3& to) const;
  // The same answer, mesh after mesh through each one's own tree: what Hits stands on, and what
  // it falls back to for a segment that reaches far beyond the held meshes.
  bool HitsMeshByMesh(const Vec3& from, const Vec3& to) const;
  // How many of the segments from `from` to each of `ends` meet a held mesh: Hits's answer for
  // each. A bake casts a texel's rays from one point; where that point lies and its place in each
  // mesh's space are worked out once for all of them.
  int CountHits(const Vec3& from, std::span<const Vec3> ends) const;
  int MeshCount() const { return static_cast<int>(meshes_.size()); }
  // True when Hits answers the segment through the shared ray structure.
  bool Covers(const Vec3& from, const Vec3& to) const;

  // Public only so that the ray structure's callbacks can name it.
  struct Held {
    std::shared_ptr<const MeshGeometry> geometry;  // keeps the tree below alive
    const TriangleBvh* bvh = nullptr;
    Mat4 world;
    Mat4 inverse;
    bool unmoved = false;              // `inverse` is exactly the identity
    Box box;                           // world box
    Box reach;                         // the world box and a rounding margin beyond it
    std::vector<std::uint8_t> groups;  // collision switches; empty: every group
    // The tree's leaves that can be met, laid out for the test, in the ray structure's order.
    std::vector<TriangleBvh::LaidLeaf> leaves;
    std::vector<Box> leafBounds;  // their world boxes, widened; only while building
  };

 private:
  void BuildRays(SegmentStructure structure);

  std::vector<Held> meshes_;
  RTCSceneTy* rays_ = nullptr;
  float span_ = 0;  // the ray structure answers segments whose coordinates all lie within it
};

}  // namespace platform::gfx
