// The frozen copy of the scene the lightmap baker's threads share: for every segment it answers
// what the scene query answers (any mesh on it, accurate test), among moved, scaled and turned
// meshes, switched-off ones and groups whose collision is off; and it keeps its answers when the
// scene changes after it was taken.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/gfx/geometry/MeshGeometry.h"
#include "platform/gfx/geometry/Picking.h"
#include "platform/gfx/geometry/SceneMeshes.h"
#include "platform/gfx/geometry/SceneSegmentSnapshot.h"
#include "tests/support/FreshState.h"

using namespace platform::gfx;

namespace {

class SceneSegmentSnapshotTest : public velmor::test::FreshPlatformTest {
 protected:
  static MeshObject& Box(const Vec3& at, const Vec3& size) {
    MeshObject& m = *MeshTable().Find(CreateMeshObject("Box"));
    m.EditGeometry() = MakeBox(size.x, size.y, size.z);
    m.transform.SetPosition(at);
    return m;
  }
  static bool SceneHits(const Vec3& from, const Vec3& to) {
    return !PickScene(from, to, kObjectMesh, kTestAccurate, 1).empty();
  }
};

TEST_F(SceneSegmentSnapshotTest, AnswersAsTheSceneQueryForRandomSegments) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> pos(-6, 6), size(0.2f, 2.5f);
  for (int i = 0; i < 40; ++i) {
    MeshObject& m = Box({pos(rng), pos(rng), pos(rng)}, {size(rng), size(rng), size(rng)});
    if (i % 5 == 1) m.transform.SetScale({1.5f, 0.5f, 2.0f});
    if (i % 7 == 2) m.transform.SetRotation(QuatFromAxisAngle(Normalize(Vec3{1, 2, 3}), 0.3f * i));
    if (i % 11 == 3) m.enabled = false;
    if (i % 13 == 4) m.Groups()[0].collision[kTestAccurate] = 0;
  }
  const SceneSegmentSnapshot snapshot;
  EXPECT_LT(snapshot.MeshCount(), 40);  // the switched-off ones are left out
  std::uniform_real_distribution<float> length(0.05f, 6.0f);
  int hits = 0;
  for (int i = 0; i < 3000; ++i) {
    const Vec3 from{pos(rng), pos(rng), pos(rng)};
    const Vec3 to = from + Normalize(Vec3{pos(rng), pos(rng), pos(rng)}) * length(rng);
    const bool scene = SceneHits(from, to);
    ASSERT_EQ(snapshot.Hits(from, to), scene) << "segment " << i;
    hits += scene;
  }
  EXPECT_GT(hits, 300);  // both answers are well represented
  EXPECT_LT(hits, 2700);
  EXPECT_FALSE(snapshot.Hits({0, 0, 0}, {0, 0, 0}));
}

// A bake's texel casts its rays together, from one point: the count is the scene query's, segment
// by segment, among a few meshes (where the start's side of each is worked out once) and among
// many, with the shared structure and without.
TEST_F(SceneSegmentSnapshotTest, FansFromOnePointCountAsTheSceneQueryAnswers) {
  struct Case {
    int meshes;
    SegmentStructure structure;
  };
  for (const Case c : {Case{6, SegmentStructure::kNever}, Case{6, SegmentStructure::kAlways},
                       Case{40, SegmentStructure::kNever}, Case{40, SegmentStructure::kAlways}}) {
    SCOPED_TRACE(testing::Message()
                 << c.meshes << " meshes, structure " << static_cast<int>(c.structure));
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> pos(-3, 3), size(0.3f, 2.0f), unit(-1, 1);
    MeshTable().Clear();
    std::vector<Vec3> centres;
    for (int i = 0; i < c.meshes; ++i) {
      centres.push_back({pos(rng), pos(rng), pos(rng)});
      MeshObject& m = Box(centres.back(), {size(rng), size(rng), size(rng)});
      if (i % 3 == 1) m.transform.SetScale({1.5f, 0.5f, 2.0f});
      if (i % 4 == 2)
        m.transform.SetRotation(QuatFromAxisAngle(Normalize(Vec3{1, 2, 3}), 0.4f * i));
      if (i % 5 == 3) m.Groups()[0].collision[kTestAccurate] = 0;
    }
    const SceneSegmentSnapshot snapshot(c.structure);
    int blocked = 0, cast = 0;
    for (int fan = 0; fan < 150; ++fan) {
      // Near a mesh, inside some and outside others.
      const Vec3 from = centres[static_cast<std::size_t>(fan) % centres.size()] +
                        Vec3{unit(rng), unit(rng), unit(rng)} * 1.2f;
      std::vector<Vec3> ends{from};  // a segment of no length meets nothing
      for (int k = 0; k < 42; ++k) {
        const float reach = k % 7 == 0 ? 4.0f : 0.6f;
        ends.push_back(from + Normalize(Vec3{unit(rng), unit(rng), unit(rng)}) * reach);
      }
      int expected = 0;
      for (const Vec3& to : ends) expected += SceneHits(from, to) ? 1 : 0;
      ASSERT_EQ(snapshot.CountHits(from, ends), expected) << "fan " << fan;
      blocked += expected;
      cast += static_cast<int>(ends.size());
    }
    EXPECT_GT(blocked, cast / 20);  // both answers are well represented
    EXPECT_LT(blocked, cast - cast / 20);
  }
}

TEST_F(SceneSegmentSnapshotTest, KeepsTheSceneAsItWasWhenTaken) {
  MeshObject& box = Box({0, 0, 0}, {1, 1, 1});
  const SceneSegmentSnapshot snapshot;
  box.transform.SetPosition({10, 0, 0});
  EXPECT_FALSE(SceneHits({0, 0, -2}, {0, 0, 2}));
  EXPECT_TRUE(snapshot.Hits({0, 0, -2}, {0, 0, 2}));
}

}  // namespace
