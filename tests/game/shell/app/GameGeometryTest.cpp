/*
 * Checks the game's static geometry and path helpers against results worked out by hand.
 * Directions are turned between frames given as quaternions or meshes, a camera looking straight
 * down is intersected with the ground plane y = 0, and file paths are made relative to the base
 * folder. The fixture prepares the boundings before each test and holds the one camera that the
 * ground tests aim.
 */
#include <cmath>
#include <memory>
#include <string>

#include "engine/render/entities/Velmor3DCamera.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "foundation/tv3d65/core/CTVCamera.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/objects/VelmorBoundingBox.h"
#include "tests/support/EntityTestSupport.h"

namespace velmor::test {
namespace {

void ExpectNear(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

class GameGeometryTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    VelmorGame::InitializeBoundings();
  }
  // The camera is let go before the base fixture's teardown, so this reference does not outlive
  // it.
  void TearDown() override {
    camera_.reset();
    EntityTest::TearDown();
  }
  // A camera at (x, h, z) looking straight down, 90 degrees wide both ways.
  Velmor3DCamera& DownwardCamera(float x, float h, float z) {
    // Each call replaces the held camera, so don't use an earlier returned reference after calling
    // again.
    camera_ = engine->CreateCamera("down");
    camera_->SetAspectRatio(1.0f);
    camera_->TVCameraHandle->SetViewFrustum(90, 1000);
    camera_->TVCameraHandle->SetPosition(x, h, z);
    camera_->TVCameraHandle->SetRotation(90, 0, 0);
    return *camera_;
  }
  std::shared_ptr<Velmor3DCamera> camera_;
};

TEST_F(GameGeometryTest, DirectionsTurnOutOfOneFrameAndIntoTheOther) {
  const cTV_3DVECTOR v{1, 2, 3};
  // With no frame on either side the vector must come back unchanged, hence the exact comparisons.
  const cTV_3DVECTOR same = VelmorGame::TFormVector(v, nullptr, nullptr);
  EXPECT_EQ(same.x, 1.0f);
  EXPECT_EQ(same.y, 2.0f);
  EXPECT_EQ(same.z, 3.0f);

  // A quarter turn about y takes +x to -z (the engine's left-handed frame).
  const float h = std::sqrt(0.5f);
  // The half angle is 45 degrees, whose sine and cosine are both h.
  const cTV_3DQUATERNION quarter{0, h, 0, h};
  ExpectNear(VelmorGame::TFormVectorcTV({1, 0, 0}, &quarter, nullptr), {0, 0, -1});
  ExpectNear(VelmorGame::TFormVectorcTV({0, 0, -1}, nullptr, &quarter), {1, 0, 0});
  // Turning out of a frame and back into the same one cancels out.
  ExpectNear(VelmorGame::TFormVectorcTV(v, &quarter, &quarter), v);

  auto a = engine->CreateMesh("a");
  auto b = engine->CreateMesh("b");
  a->SetQuaternion(quarter);
  ExpectNear(VelmorGame::TFormVectorGG({1, 0, 0}, a.get(), nullptr), {0, 0, -1});
  ExpectNear(VelmorGame::TFormVectorGG({1, 0, 0}, a.get(), a.get()), {1, 0, 0});
  ExpectNear(VelmorGame::TFormVectorGG(v, nullptr, b.get()), v);
}

TEST_F(GameGeometryTest, ACameraLookingStraightDownMeetsTheGroundBelowItself) {
  for (float h : {2.0f, 10.0f, 55.0f}) {
    SCOPED_TRACE(h);
    ExpectNear(VelmorGame::GetCameraCentreIntersectionWithBasePlane(DownwardCamera(3, h, -4)),
               {3, 0, -4});
  }
}

TEST_F(GameGeometryTest, TheGroundBoxSpansWhereTheViewsEdgesMeetTheGround) {
  // 90 degrees wide at height 10: ten units to each side of the point below.
  auto box = VelmorGame::GetGroundBoundings(DownwardCamera(3, 10, -4));
  EXPECT_EQ(box->Empty, 0);
  // x runs from 3 - 10 to 3 + 10 and z from -4 - 10 to -4 + 10; the box is flat at y = 0.
  ExpectNear(box->vMin, {-7, 0, -14});
  ExpectNear(box->vMax, {13, 0, 6});
  // The scratch records hold the four ground points.
  for (const cTV_3DVECTOR& p : VelmorGame::BasePlaneIntersections) EXPECT_NEAR(p.y, 0.0f, 1e-3f);
}

TEST_F(GameGeometryTest, PathsUnderTheBaseFolderBecomeRelativeWithForwardSlashes) {
  VelmorGame::BaseFolder = "/games/velmor/";
  struct Case {
    std::string path, expected;
  };
  for (const Case& c : {
           Case{"/games/velmor/Levels\\Demo\\Level.xml", "Levels/Demo/Level.xml"},
           Case{"\\games\\velmor\\Data\\A.pak", "Data/A.pak"},
           Case{"/elsewhere\\Mods\\M.xml", "/elsewhere/Mods/M.xml"},
           Case{"Relative\\Path.xml", "Relative/Path.xml"},
       }) {
    EXPECT_EQ(VelmorGame::MakeRelativeFilenameAndPath(c.path), c.expected) << c.path;
  }
  // An empty base strips nothing and only the slashes change; clearing it also keeps this static
  // value from reaching later tests.
  VelmorGame::BaseFolder.clear();
  EXPECT_EQ(VelmorGame::MakeRelativeFilenameAndPath("a\\b"), "a/b");
}

}  // namespace
}  // namespace velmor::test
