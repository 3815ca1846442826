// Bakes whose rays meet the scene on its knife edges: occlusion rays that run exactly along the
// top edge of a ledge, start exactly in a face, lie in the plane of two overlapping coplanar walls,
// pass exactly through a shared corner or along a shared edge of an overhang, end exactly on a
// ceiling, and meet turned and scaled meshes with a group whose collision is off. Each bake's
// image must come out byte for byte as the checked-in one: any change in which of these rays count
// as blocked shows as a changed texel.
//
// The checked-in images were made by the bake itself; when the bake's output is meant to change,
// run the test with VELMOR_REWRITE_LIGHTMAP_FIXTURES=1 to write them anew and say why in the
// commit.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/lightmap/VelmorGeosphere.h"
#include "engine/render/lightmap/VelmorLightmapper.h"
#include "engine/render/lightmap/VelmorLowLevelLightmapper.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "platform/gfx/geometry/SceneSegmentSnapshot.h"
#include "platform/gfx/math/ColorPacking.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/Files.h"

namespace {

using LLL = VelmorLowLevelLightmapper;
using platform::gfx::SegmentStructure;

constexpr int kSize = 32;        // texels a side of the ground's lightmap
constexpr float kGround = 4.0f;  // the ground spans 0..4 on x and z: texel i is centred on
                                 // 0.0625 + 0.125 i, every number here exact in binary

// The centre of ground texel i along x or z.
constexpr float Centre(int i) {
  return 0.0625f + 0.125f * static_cast<float>(i);
}

class LightmapExactBake : public velmor::test::EngineGraphicsTest {
 protected:
  void SetUp() override {
    EngineGraphicsTest::SetUp();
    Start(320, 240, 1);
    VelmorLightmapper::DisableDiffusePass();
    ground_ = Ground();
    // Every ground texel's rays start 0.001 above it, along its normal (0, 1, 0): at this height.
    rayHeight_ = 0.0f + 1.0f * 0.001f;
    // The hemisphere's straight-up direction, and where a ray along it ends.
    const auto sphere = VelmorGeosphere::Create(1);
    for (const cTV_3DVECTOR& d : sphere->Vectors) {
      if (d.x == 0 && d.z == 0) rayTop_ = rayHeight_ + d.y * 0.2f;
    }
    ASSERT_GT(rayTop_, 0.2f);
    Ledge();
    CoplanarWalls();
    Overhang();
    Turned();
  }

  // Faces of the ground, a 4 x 4 grid of quads split along alternating diagonals, so that texel
  // centres lie on the edges the triangles share; lightmap coordinates u = x / 4, v = z / 4.
  std::shared_ptr<CTVMesh> Ground() {
    auto mesh = engine_->TVScene->CreateMeshBuilder("Ground");
    auto corner = [&](float x, float z) {
      mesh->AddVertex(x, 0, z, 0, 1, 0, 0, 0, x / kGround, z / kGround);
    };
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        const float x0 = i * 1.0f, x1 = x0 + 1, z0 = j * 1.0f, z1 = z0 + 1;
        if ((i + j) % 2 == 0) {
          corner(x0, z0), corner(x0, z1), corner(x1, z1);
          corner(x0, z0), corner(x1, z1), corner(x1, z0);
        } else {
          corner(x0, z1), corner(x1, z1), corner(x1, z0);
          corner(x0, z1), corner(x1, z0), corner(x0, z0);
        }
      }
    }
    return mesh;
  }

  // Appends the box [lo, hi] as twelve triangles in world space to the mesh.
  static void AddBox(CTVMesh& mesh, const cTV_3DVECTOR& lo, const cTV_3DVECTOR& hi) {
    auto corner = [&](int c) {
      return cTV_3DVECTOR{c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z};
    };
    static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : kFaces) {
      for (int k : {0, 1, 2, 0, 2, 3}) {
        const cTV_3DVECTOR p = corner(f[k]);
        mesh.AddVertex(p.x, p.y, p.z, 0, 1, 0, 0, 0, 0, 0);
      }
    }
  }

  static void AddTriangle(CTVMesh& mesh, const cTV_3DVECTOR& a, const cTV_3DVECTOR& b,
                          const cTV_3DVECTOR& c) {
    for (const cTV_3DVECTOR& p : {a, b, c}) mesh.AddVertex(p.x, p.y, p.z, 0, 1, 0, 0, 0, 0, 0);
  }

  // A slab whose top face lies exactly at the rays' height: texels beside it send level rays
  // exactly along its side faces' top edges, texels under it start exactly in its top face.
  void Ledge() {
    auto mesh = engine_->TVScene->CreateMeshBuilder("Ledge");
    AddBox(*mesh, {2.5f, -0.5f, 0.5f}, {3.5f, rayHeight_, 1.5f});
    meshes_.push_back(mesh);
  }

  // Two thin walls in the plane x = centre of texel column 8, overlapping on part of their length:
  // the rays of that column's texels whose direction has no x lie in the walls' plane.
  void CoplanarWalls() {
    const float x = Centre(8);
    auto first = engine_->TVScene->CreateMeshBuilder("WallA");
    AddTriangle(*first, {x, 0, 2.25f}, {x, 0.5f, 2.25f}, {x, 0.5f, 3.25f});
    AddTriangle(*first, {x, 0, 2.25f}, {x, 0.5f, 3.25f}, {x, 0, 3.25f});
    auto second = engine_->TVScene->CreateMeshBuilder("WallB");
    AddTriangle(*second, {x, 0, 2.75f}, {x, 0.5f, 2.75f}, {x, 0.5f, 3.75f});
    AddTriangle(*second, {x, 0, 2.75f}, {x, 0.5f, 3.75f}, {x, 0, 3.75f});
    // And one across them along z = centre of row 28, through the same column.
    AddTriangle(*second, {0.75f, 0, Centre(28)}, {1.25f, 0.5f, Centre(28)}, {1.25f, 0, Centre(28)});
    meshes_.push_back(first);
    meshes_.push_back(second);
  }

  // Horizontal triangles above the ground: a fan whose shared corner lies straight above a texel
  // centre, triangles whose shared edge runs straight above a row of texel centres, and a ceiling
  // exactly where the straight-up rays end.
  void Overhang() {
    auto mesh = engine_->TVScene->CreateMeshBuilder("Overhang");
    const float h = 0.1f;
    const cTV_3DVECTOR hub{Centre(4), h, Centre(24)};
    const cTV_3DVECTOR rim[] = {{Centre(4) + 0.5f, h, Centre(24)},
                                {Centre(4), h, Centre(24) + 0.5f},
                                {Centre(4) - 0.5f, h, Centre(24)},
                                {Centre(4), h, Centre(24) - 0.5f}};
    for (int k = 0; k < 4; ++k) AddTriangle(*mesh, hub, rim[k], rim[(k + 1) % 4]);
    // A strip along z = centre of row 12, from x 0.25 to 1.75, split along that line.
    const float z = Centre(12);
    AddTriangle(*mesh, {0.25f, h, z}, {1.75f, h, z}, {1.0f, h, z - 0.3f});
    AddTriangle(*mesh, {0.25f, h, z}, {1.0f, h, z + 0.3f}, {1.75f, h, z});
    // The ceiling over texels (27..29, 20..22), its corner straight above texel (27, 20).
    AddTriangle(*mesh, {Centre(27), rayTop_, Centre(20)}, {Centre(29), rayTop_, Centre(22)},
                {Centre(29), rayTop_, Centre(20)});
    // A sliver of no area: never met.
    AddTriangle(*mesh, {3, 0.05f, 3}, {3.5f, 0.05f, 3}, {4, 0.05f, 3});
    meshes_.push_back(mesh);
  }

  // A box turned about a slanted axis and scaled unevenly, with a second group of faces whose
  // collision is off, standing half in the ground.
  void Turned() {
    auto mesh = engine_->TVScene->CreateMeshBuilder("Turned");
    mesh->AddFace(0);
    AddBox(*mesh, {-0.25f, -0.25f, -0.25f}, {0.25f, 0.25f, 0.25f});
    const int hidden = mesh->AddFace(0);
    AddBox(*mesh, {-0.25f, -0.25f, 0.5f}, {0.25f, 0.25f, 1.0f});
    mesh->SetCollisionEnable(0, hidden, -1);
    mesh->SetScale(1.5f, 0.75f, 1.25f);
    mesh->SetRotation(20, 35, 10);
    mesh->SetPosition(2.0f, 0.1f, 2.5f);
    turned_ = mesh;
    meshes_.push_back(mesh);
  }

  // Bakes the mesh and checks the written image against the named fixture, with the frozen
  // scene's rays found through the shared structure and mesh by mesh.
  void BakeAndCompare(CTVMesh& mesh, int size, int keep, int blur, const cTV_3DVECTOR& offset,
                      const std::string& fixture) {
    for (const auto structure : {SegmentStructure::kNever, SegmentStructure::kAlways}) {
      LLL::RayStructure = structure;
      std::string texture, model;
      {
        velmor::test::WorkingFolder here(dir.Path());
        EXPECT_EQ(LLL::LightMapMesh(mesh, size, size, 1, keep, 1, blur, texture, model, offset.x,
                                    offset.y, offset.z),
                  "");
      }
      const std::string image = velmor::test::ReadFile(dir.File(texture));
      ASSERT_FALSE(image.empty());
      const std::string expected = velmor::test::Fixture("lightmap/" + fixture);
      if (const char* rewrite = std::getenv("VELMOR_REWRITE_LIGHTMAP_FIXTURES");
          rewrite && std::string(rewrite) == "1") {
        velmor::test::WriteFile(expected, image);
        continue;
      }
      EXPECT_TRUE(velmor::test::ReadFile(expected) == image)
          << "the baked image differs from " << expected << " (structure "
          << static_cast<int>(structure) << ")";
    }
  }

  static float Gray(int x, int y) { return platform::gfx::UnpackRGBA(LLL::RawPixels[x][y]).r; }

  std::shared_ptr<CTVMesh> ground_, turned_;
  std::vector<std::shared_ptr<CTVMesh>> meshes_;
  float rayHeight_ = 0, rayTop_ = 0;
};

TEST_F(LightmapExactBake, GroundAmongEdgesAndCoplanarFacesBakesAsBefore) {
  LLL::ThreadCount = 3;
  BakeAndCompare(*ground_, kSize, 1, 0, {0, 0, 0}, "ExactGround.png");
  // The knife-edge cases are in the picture. Under the ledge the rays start in its top face:
  // those that leave it are blocked where they start, the level ones go free. Beside the ledge,
  // level rays run along its sides' top edges and count as blocked on every side. In the walls'
  // plane only the rays that stay in it go free. The straight-up ray (two of the 42) from under
  // the ceiling ends exactly on it.
  EXPECT_GT(Gray(24, 8), 0.0f);
  EXPECT_LT(Gray(24, 8), 0.5f);
  for (const auto& [x, y] : {std::pair{28, 8}, {19, 8}, {24, 3}, {24, 12}}) {
    EXPECT_LT(Gray(x, y), 1.0f) << x << "," << y;
  }
  EXPECT_GT(Gray(8, 20), 0.0f);
  EXPECT_LT(Gray(8, 20), 0.5f);
  EXPECT_LT(Gray(28, 21), 1.0f);
  EXPECT_EQ(Gray(0, 0), 1.0f);  // clear of everything
}

TEST_F(LightmapExactBake, TurnedBoxWithFreshCoordinatesBakesAsBefore) {
  LLL::ThreadCount = 2;
  float x = 0, y = 0, z = 0;
  const cTV_3DVECTOR at = turned_->GetPosition();
  x = at.x, y = at.y, z = at.z;
  BakeAndCompare(*turned_, 64, 0, 1, {x, y, z}, "ExactTurnedBox.png");
}

}  // namespace
