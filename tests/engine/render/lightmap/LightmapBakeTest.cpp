// Whole bakes: a floor with one box standing on it, lit through the scene's own rays, and the
// files a bake leaves behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/render/lightmap/VelmorLightmapper.h"
#include "engine/render/lightmap/VelmorLowLevelLightmapper.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/surfaces/CTVTextureFactory.h"
#include "platform/gfx/math/ColorPacking.h"
#include "tests/support/EngineTestSupport.h"

namespace {

using LLL = VelmorLowLevelLightmapper;

constexpr int kSize = 32;       // texels a side
constexpr float kFloor = 4.0f;  // the floor spans 0..4 on x and z
constexpr float kBoxLo = 1.5f, kBoxHi = 2.5f;

class LightmapBake : public velmor::test::EngineGraphicsTest {
 protected:
  void SetUp() override {
    EngineGraphicsTest::SetUp();
    Start(320, 240, 1);
    VelmorLightmapper::DisableDiffusePass();
    // The floor's second coordinate set maps it onto the whole lightmap: u = x / 4, v = z / 4.
    floor_ = engine_->TVScene->CreateMeshBuilder("Floor");
    auto corner = [&](float x, float z) {
      floor_->AddVertex(x, 0, z, 0, 1, 0, 0, 0, x / kFloor, z / kFloor);
    };
    corner(0, 0), corner(0, kFloor), corner(kFloor, kFloor);
    corner(0, 0), corner(kFloor, kFloor), corner(kFloor, 0);
    box_ = engine_->TVScene->CreateMeshBuilder("Box");
    box_->CreateBox(kBoxHi - kBoxLo, 1, kBoxHi - kBoxLo);
    box_->SetPosition((kBoxLo + kBoxHi) / 2, 0.5f, (kBoxLo + kBoxHi) / 2);
  }

  void Bake(CTVMesh& mesh, int size, int keep, int blur) {
    velmor::test::WorkingFolder here(dir.Path());
    std::string texture, model;
    EXPECT_EQ(LLL::LightMapMesh(mesh, size, size, 1, keep, 1, blur, texture, model, 0, 0, 0), "");
    EXPECT_EQ(texture, "TempLightmap.png");
    EXPECT_EQ(model, "LightmappedModel.TVM");
  }

  // How far the texel centre lies from the box's footprint on the ground.
  static float DistanceToBox(int x, int y) {
    const float wx = (x + 0.5f) / kSize * kFloor, wz = (y + 0.5f) / kSize * kFloor;
    const float dx = std::max({kBoxLo - wx, 0.0f, wx - kBoxHi});
    const float dz = std::max({kBoxLo - wz, 0.0f, wz - kBoxHi});
    return std::sqrt(dx * dx + dz * dz);
  }

  std::shared_ptr<CTVMesh> floor_, box_;
};

TEST_F(LightmapBake, OneBoxDarkensOnlyTheFloorWithinReachOfItsSides) {
  Bake(*floor_, kSize, 1, 0);
  int ring = 0;
  for (int x = 0; x < kSize; ++x) {
    for (int y = 0; y < kSize; ++y) {
      const int texel = LLL::RawPixels[x][y];
      ASSERT_NE(texel, 0) << x << "," << y;  // the floor covers every texel centre
      const float gray = platform::gfx::UnpackRGBA(texel).r;
      const float d = DistanceToBox(x, y);
      if (d >= 0.21f) {
        EXPECT_EQ(gray, 1.0f) << "open floor at texel " << x << "," << y;
      } else if (d > 0 && d < 0.15f) {
        EXPECT_LT(gray, 0.9f) << "beside the box at texel " << x << "," << y;
        ++ring;
      }
    }
  }
  EXPECT_GT(ring, 16);
  // Nearer the box's face, more of the hemisphere is blocked.
  const float near = platform::gfx::UnpackRGBA(LLL::RawPixels[11][16]).r;  // 0.06 from the face
  const float far = platform::gfx::UnpackRGBA(LLL::RawPixels[10][16]).r;   // 0.19 from it
  EXPECT_LT(near, far);
  EXPECT_LT(far, 1.0f);

  // The image and the mesh are written where the process stands.
  auto& textures = *engine_->TVTextureFactory;
  const int read = textures.LoadTexture(dir.File("TempLightmap.png"));
  ASSERT_NE(read, 0);
  EXPECT_EQ(textures.GetTextureInfo(read).Width, kSize);
  EXPECT_EQ(textures.GetPixel(read, 0, 0), LLL::FilledPixels[0][0]);
  EXPECT_EQ(textures.GetPixel(read, 11, 16), LLL::FilledPixels[11][16]);
  auto copy = engine_->TVScene->CreateMeshBuilder("Copy");
  ASSERT_EQ(copy->LoadTVM(dir.File("LightmappedModel.TVM")), 1);
  EXPECT_EQ(copy->GetTriangleCount(), 2);
  float px, py, pz, nx, ny, nz, u1, v1, u2, v2;
  int colour;
  copy->GetVertex(2, px, py, pz, nx, ny, nz, u1, v1, u2, v2, colour);
  EXPECT_FLOAT_EQ(u2, px / kFloor);
  EXPECT_FLOAT_EQ(v2, pz / kFloor);
  EXPECT_NE(Log().find("Lightmapping: 100% (32 of 32 rows)"), std::string::npos);
}

TEST_F(LightmapBake, AnyNumberOfThreadsGivesTheSameImage) {
  LLL::ThreadCount = 1;
  Bake(*floor_, kSize, 1, 1);
  const LLL::TexelArray one = LLL::FilledPixels;
  LLL::ThreadCount = 5;
  Bake(*floor_, kSize, 1, 1);
  EXPECT_EQ(LLL::FilledPixels, one);
}

TEST_F(LightmapBake, FreshCoordinatesLeaveNoTexelBlank) {
  // The box's own faces, laid out by the engine: every texel is lit or filled from a lit one.
  floor_->SetPosition(0, -10, 0);  // out of the box's reach
  Bake(*box_, 128, 0, 1);
  ASSERT_EQ(LLL::FilledPixels.size(), 128u);
  int blankBeforeFill = 0;
  for (int x = 0; x < 128; ++x) {
    for (int y = 0; y < 128; ++y) {
      EXPECT_NE(LLL::FilledPixels[x][y], 0);
      blankBeforeFill += LLL::BlurredPixels[x][y] == 0;
    }
  }
  EXPECT_GT(blankBeforeFill, 0);  // the layout leaves gaps between the faces' cells
}

}  // namespace
