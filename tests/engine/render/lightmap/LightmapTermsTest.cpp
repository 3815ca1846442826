// The lightmap baker's pieces on tiny hand-made inputs: the hemisphere of ray directions and its
// rotation, the inside tests, texel normals, the tangent basis, blur and gap fill, and the two
// lighting terms against small scenes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <tuple>

#include "engine/render/lightmap/VelmorGeosphere.h"
#include "engine/render/lightmap/VelmorLightmapPointLight.h"
#include "engine/render/lightmap/VelmorLightmapTriangle.h"
#include "engine/render/lightmap/VelmorLightmapper.h"
#include "engine/render/lightmap/VelmorLowLevelLightmapper.h"
#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "platform/gfx/math/ColorPacking.h"
#include "tests/support/EngineTestSupport.h"

namespace {

using LLL = VelmorLowLevelLightmapper;
using Texels = LLL::TexelArray;

float Gray(int packed) {
  return platform::gfx::UnpackRGBA(packed).r;
}

TEST(LightmapGeosphere, LevelsGiveTheirDirectionCountsAllUnitAndAboveTheGround) {
  for (auto [level, count] : {std::pair{0, 8}, {1, 42}, {2, 170}, {3, 666}}) {
    auto sphere = VelmorGeosphere::Create(level);
    ASSERT_EQ(static_cast<int>(sphere->Vectors.size()), count) << "level " << level;
    EXPECT_TRUE(sphere->RotatedVectors.empty());
    for (const cTV_3DVECTOR& v : sphere->Vectors) {
      EXPECT_NEAR(v.Length(), 1.0f, 1e-5f);
      EXPECT_GE(v.y, 0.0f);
    }
  }
  // Midpoints of shared edges count once per face: 42 rays in only 25 directions.
  std::set<std::tuple<int, int, int>> distinct;
  const auto levelOne = VelmorGeosphere::Create(1);
  for (const cTV_3DVECTOR& v : levelOne->Vectors) {
    distinct.insert({static_cast<int>(std::lround(v.x * 1e4)),
                     static_cast<int>(std::lround(v.y * 1e4)),
                     static_cast<int>(std::lround(v.z * 1e4))});
  }
  EXPECT_EQ(distinct.size(), 25u);
}

TEST(LightmapGeosphere, RotationCarriesTheAxisOntoTheNormalAndKeepsAngles) {
  auto sphere = VelmorGeosphere::Create(1);
  const cTV_3DVECTOR up{0, 1, 0};

  sphere->RotateFromNormaltoNormal(up, up);
  for (std::size_t i = 0; i < sphere->Vectors.size(); ++i) {
    EXPECT_EQ(sphere->RotatedVectors[i].IsEqual(sphere->Vectors[i]), 1);
  }
  sphere->RotateFromNormaltoNormal(up, {0, -1, 0});
  for (std::size_t i = 0; i < sphere->Vectors.size(); ++i) {
    EXPECT_EQ(sphere->RotatedVectors[i].IsEqual(sphere->Vectors[i].Inverse()), 1);
  }
  // Onto a slanted normal: each direction keeps its angle to the axis, now measured to the normal,
  // and the axis itself (a level-0 vertex is not on it, so rotate it separately) lands on it.
  cTV_3DVECTOR normal{1, 1, 0};
  normal.Normalize();
  sphere->RotateFromNormaltoNormal(up, normal);
  ASSERT_EQ(sphere->RotatedVectors.size(), sphere->Vectors.size());
  for (std::size_t i = 0; i < sphere->Vectors.size(); ++i) {
    EXPECT_NEAR(sphere->RotatedVectors[i].Dot(normal), sphere->Vectors[i].y, 1e-5f);
    EXPECT_NEAR(sphere->RotatedVectors[i].Length(), 1.0f, 1e-5f);
  }
  // A quarter turn about z takes x onto y.
  const float h = std::sqrt(0.5f);
  cTV_3DVECTOR out;
  VelmorGeosphere::RotateVectorByQuaternion(out, {1, 0, 0}, {0, 0, h, h});
  EXPECT_NEAR(out.x, 0, 1e-6f);
  EXPECT_NEAR(out.y, 1, 1e-6f);
  EXPECT_NEAR(out.z, 0, 1e-6f);
  // A zero normal has no direction: the hemisphere is left as it is, never NaN.
  sphere->RotateFromNormaltoNormal(up, {0, 0, 0});
  for (std::size_t i = 0; i < sphere->Vectors.size(); ++i) {
    EXPECT_EQ(sphere->RotatedVectors[i].IsEqual(sphere->Vectors[i]), 1);
  }
}

TEST(LightmapTexels, InsideTestsIncludeEdgesAndRejectDegenerateTriangles) {
  struct Case {
    float px, py;
    int inside;
  };
  // The triangle (0, 0), (1, 0), (0, 1).
  for (const Case& c :
       {Case{0.25f, 0.25f, 1}, Case{0.5f, 0.5f, 1}, Case{0, 0, 1}, Case{1, 0, 1}, Case{0.5f, 0, 1},
        Case{0.6f, 0.6f, 0}, Case{-0.01f, 0.5f, 0}, Case{0.5f, -0.01f, 0}}) {
    EXPECT_EQ(LLL::PointInTri(c.px, c.py, 0, 0, 1, 0, 0, 1), c.inside) << c.px << "," << c.py;
    EXPECT_EQ(LLL::PointInTriangle(c.px, c.py, 0, 0, 1, 0, 0, 1), c.inside) << c.px << "," << c.py;
  }
  EXPECT_EQ(LLL::PointInTri(0.5f, 0.5f, 0, 0, 1, 1, 2, 2), 0);  // all three on one line
  EXPECT_EQ(LLL::PointInBox(1, 2, 1, 0, 3, 2), 1);              // on two sides at once
  EXPECT_EQ(LLL::PointInBox(3.001f, 1, 1, 0, 3, 2), 0);
}

TEST(LightmapTexels, TangentBasisAndTexelNormalFollowTheTriangle) {
  // A floor triangle whose u runs along +x and v along +z, one unit per unit.
  cTV_3DVECTOR tangent{9, 9, 9}, bitangent{9, 9, 9};
  LLL::ComputeTangentBasis({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0}, {1, 0}, {0, 1}, tangent,
                           bitangent);
  EXPECT_EQ(tangent.IsEqual({1, 0, 0}), 1);
  EXPECT_EQ(bitangent.IsEqual({0, 0, -1}), 1);  // per unit of -v
  // No area in texture space: the vectors stay as they were.
  LLL::ComputeTangentBasis({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0}, {1, 1}, {2, 2}, tangent,
                           bitangent);
  EXPECT_EQ(tangent.IsEqual({1, 0, 0}), 1);

  // Normals blend by the position's barycentric weights, not renormalised.
  const cTV_3DVECTOR p1{0, 0, 0}, p2{1, 0, 0}, p3{0, 0, 1}, face{0, -1, 0};
  const cTV_3DVECTOR n1{0, 1, 0}, n2{1, 0, 0}, n3{0, 0, 1};
  cTV_3DVECTOR n;
  LLL::CalculatePixelNormal(n, p1, p1, p2, p3, n1, n2, n3, face);
  EXPECT_NEAR(n.y, 1, 1e-6f);
  EXPECT_NEAR(n.x, 0, 1e-6f);
  LLL::CalculatePixelNormal(n, {1.0f / 3, 0, 1.0f / 3}, p1, p2, p3, n1, n2, n3, face);
  EXPECT_NEAR(n.x, 1.0f / 3, 1e-5f);
  EXPECT_NEAR(n.y, 1.0f / 3, 1e-5f);
  EXPECT_NEAR(n.z, 1.0f / 3, 1e-5f);
}

TEST(LightmapTexels, BlurAveragesLitNeighboursAndFillReachesOutUntilItFindsSome) {
  const int g25 = FromRGBA(0.25f, 0.25f, 0.25f, 1), g75 = FromRGBA(0.75f, 0.75f, 0.75f, 1);
  // 4 x 3, [x][y]: a lit corner column and a blank remainder.
  Texels source = {{g25, g75, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  Texels same;
  LLL::BlurExistingPixels(source, same, 4, 3, 0);
  EXPECT_EQ(same, source);

  Texels blurred;
  LLL::BlurExistingPixels(source, blurred, 4, 3, 1);
  EXPECT_NEAR(Gray(blurred[0][0]), 0.5f, 1.0f / 255);  // row 0 and column 0 count like others
  EXPECT_NEAR(Gray(blurred[0][1]), 0.5f, 1.0f / 255);
  EXPECT_EQ(blurred[1][0], 0);  // blank stays blank
  int count = 0;
  LLL::FindAveragePixelColor(source, 3, 2, 4, 3, 1, count);
  EXPECT_EQ(count, 0);

  Texels filled;
  LLL::FillBlankPixels(0, source, filled, 4, 3);
  EXPECT_EQ(filled[0][0], g25);                        // lit texels are copied
  EXPECT_NEAR(Gray(filled[1][0]), 0.5f, 1.0f / 255);   // both within one texel
  EXPECT_NEAR(Gray(filled[0][2]), 0.75f, 1.0f / 255);  // only the one above
  EXPECT_NEAR(Gray(filled[3][2]), 0.5f, 1.0f / 255);   // three texels out: both at radius 3
  for (const auto& column : filled) {
    for (int packed : column) EXPECT_NE(packed, 0);
  }
  // Nothing lit: nothing to spread, and the image stays blank.
  Texels blank(4, std::vector<int>(3, 0)), out;
  LLL::FillBlankPixels(0, blank, out, 4, 3);
  EXPECT_EQ(out, blank);
}

TEST(LightmapTexels, FillTakesTheSmallestWindowWithLitTexelsAcrossWideGaps) {
  // Three lit texels far apart on a 40 x 30 image: every blank texel takes the average of the lit
  // ones in the smallest square round it that holds any (ties at the same distance averaged).
  constexpr int kWidth = 40, kHeight = 30;
  struct Lit {
    int x, y;
    float gray;
  };
  const Lit lit[] = {{2, 3, 0.2f}, {30, 5, 0.6f}, {12, 26, 1.0f}};
  Texels source(kWidth, std::vector<int>(kHeight, 0));
  for (const Lit& l : lit) source[l.x][l.y] = FromRGBA(l.gray, l.gray, l.gray, 1);
  Texels filled;
  LLL::FillBlankPixels(0, source, filled, kWidth, kHeight);
  for (int x = 0; x < kWidth; ++x) {
    for (int y = 0; y < kHeight; ++y) {
      int nearest = kWidth + kHeight;
      for (const Lit& l : lit)
        nearest = std::min(nearest, std::max(std::abs(l.x - x), std::abs(l.y - y)));
      float sum = 0;
      int count = 0;
      for (const Lit& l : lit) {
        if (std::max(std::abs(l.x - x), std::abs(l.y - y)) > nearest) continue;
        sum += l.gray;
        ++count;
      }
      SCOPED_TRACE(testing::Message() << "texel " << x << ", " << y);
      ASSERT_NEAR(Gray(filled[x][y]), sum / static_cast<float>(count), 1.0f / 255);
    }
  }
}

// A headless engine with a scene the terms' rays can hit.
class LightmapTermsScene : public velmor::test::EngineGraphicsTest {
 protected:
  void SetUp() override {
    EngineGraphicsTest::SetUp();
    Start(320, 240, 1);
    VelmorLightmapper::DisableDiffusePass();
    LLL::Geosphere = VelmorGeosphere::Create(1);
  }
  // A unit-thick slab whose top face spans x and z from lo to hi at height top.
  std::shared_ptr<CTVMesh> Slab(float lo, float hi, float top) {
    auto mesh = engine_->TVScene->CreateMeshBuilder("Slab");
    mesh->CreateBox(hi - lo, 1, hi - lo);
    mesh->SetPosition((lo + hi) / 2, top - 0.5f, (lo + hi) / 2);
    return mesh;
  }
};

TEST_F(LightmapTermsScene, OcclusionCountsTheShortRaysThatLeave) {
  const cTV_3DVECTOR up{0, 1, 0}, none{0, 0, 0};
  // Open sky: nothing within 0.2 units.
  EXPECT_FLOAT_EQ(LLL::CalculateAmbientLight(none, {0, 0, 0}, up), 1.0f);
  // Shut in a small box: every ray meets a face (both faces count).
  auto cell = engine_->TVScene->CreateMeshBuilder("Cell");
  cell->CreateBox(0.1f, 0.1f, 0.1f);
  cell->SetPosition(0, 5, 0);
  EXPECT_FLOAT_EQ(LLL::CalculateAmbientLight(none, {0, 5, 0}, up), 0.0f);
  // The offset carries the mesh-space position into the world.
  EXPECT_FLOAT_EQ(LLL::CalculateAmbientLight({0, 5, 0}, {0, 0, 0}, up), 0.0f);
  // Under a ceiling 0.1 above: the steep rays are stopped, the flat ones leave.
  auto ceiling = Slab(-5, 5, 1.1f);
  const float under = LLL::CalculateAmbientLight(none, {0, 0, 0}, up);
  EXPECT_GT(under, 0.0f);
  EXPECT_LT(under, 1.0f);
  // The same texel turned to face sideways sees less of the ceiling.
  EXPECT_GT(LLL::CalculateAmbientLight(none, {0, 0, 0}, {1, 0, 0}), under);
}

TEST_F(LightmapTermsScene, PointLightsLightWhatFacesThemUnblocked) {
  VelmorLightmapPointLight::Create(0, 2, 0, 1.0f, 0.5f, 0.25f, 10, 0, 0, 0);
  const cTV_3DVECTOR none{0, 0, 0};
  cTV_COLOR c = LLL::CalculateDiffuseLight(none, {0, 0, 0}, {0, 1, 0});
  EXPECT_NEAR(c.r, 1.0f, 1e-5f);
  EXPECT_NEAR(c.g, 0.5f, 1e-5f);
  EXPECT_NEAR(c.b, 0.25f, 1e-5f);
  EXPECT_EQ(c.a, 1.0f);
  // At 60 degrees from the normal the light gives half.
  c = LLL::CalculateDiffuseLight(none, {-2 * std::sqrt(3.0f), 0, 0}, {0, 1, 0});
  EXPECT_NEAR(c.r, 0.5f, 1e-3f);
  // Behind the surface: black.
  c = LLL::CalculateDiffuseLight(none, {0, 0, 0}, {0, -1, 0});
  EXPECT_EQ(c.r, 0.0f);
  // In the shadow of a slab between texel and light: black.
  auto slab = Slab(-1, 1, 1.5f);
  c = LLL::CalculateDiffuseLight(none, {0, 0, 0}, {0, 1, 0});
  EXPECT_EQ(c.r, 0.0f);
  EXPECT_EQ(c.a, 1.0f);

  // The texel colour multiplies occlusion by the light only while the diffuse pass is on.
  float r = 0, g = 0, b = 0;
  LLL::CalculatePixelColor(r, g, b, {0, 1, 0}, {5, 0, 5});
  EXPECT_EQ(r, 1.0f);
  EXPECT_EQ(b, 1.0f);
  VelmorLightmapper::EnableDiffusePass();
  LLL::CalculatePixelColor(r, g, b, {0, 1, 0}, {5, 0, 5});
  EXPECT_LT(r, 1.0f);
  EXPECT_GT(r, 0.0f);
}

}  // namespace
