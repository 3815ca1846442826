#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/EngineHost.h"
#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/brushes/VelmorBrushEffect.h"
#include "engine/render/brushes/VelmorShadowEffects.h"
#include "engine/render/effects/VelmorShadowMappingSystem.h"
#include "engine/render/entities/Velmor3DCamera.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/tv3d65/core/CTVCamera.h"
#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"
#include "foundation/tv3d65/surfaces/CTVShader.h"
#include "platform/gfx/surfaces/Draw2D.h"
#include "platform/gfx/surfaces/RenderSurfaces.h"
#include "platform/gfx/surfaces/Shaders.h"
#include "tests/support/EntityTestSupport.h"
#include "tests/support/TestPaths.h"

namespace velmor::test {
namespace {

using SMS = VelmorShadowMappingSystem;
namespace gfx = platform::gfx;

// The level as the shadow pass sees it: a fixed visible box, a shadows setting, and counts of what
// the pass asked for.
class ShadowHost : public EngineHost {
 public:
  cTV_3DVECTOR Min{-5, 0, -5}, Max{5, 0, 5};
  int Level = 1, Setting = 0;
  int Updates = 0, Receivers = 0, Links = 0;
  std::shared_ptr<Velmor3DCamera> AskedFor;

  bool VisibleBounds(const std::shared_ptr<Velmor3DCamera>& camera, cTV_3DVECTOR& min,
                     cTV_3DVECTOR& max) override {
    AskedFor = camera;
    min = Min;
    max = Max;
    return true;
  }
  int LevelLoaded() override { return Level; }
  int ShadowsSetting() override { return Setting; }
  void UpdateObjectShadows() override { ++Updates; }
  void RenderShadowReceivers() override { ++Receivers; }
  void LinkObjectsToShadows() override { ++Links; }
};

// p x m for a point (row vector, w = 1), divided through by w.
cTV_3DVECTOR Transform(const cTV_3DMATRIX& m, const cTV_3DVECTOR& p) {
  float out[4];
  for (int c = 0; c < 4; ++c) {
    out[c] = p.x * m.m[0][c] + p.y * m.m[1][c] + p.z * m.m[2][c] + m.m[3][c];
  }
  return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

void ExpectNear(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

const gfx::ShaderParam* Param(const std::shared_ptr<CTVShader>& shader, const std::string& name) {
  gfx::Effect* fx = shader ? gfx::ShaderStore::Instance().Get(shader->WrapperHandle) : nullptr;
  if (!fx) return nullptr;
  if (const gfx::ShaderParam* p = fx->Find(name)) return p;
  for (const gfx::ShaderParam& p : fx->undeclared)
    if (p.name == name) return &p;
  return nullptr;
}

std::string Technique(const std::shared_ptr<CTVShader>& shader) {
  gfx::Effect* fx = shader ? gfx::ShaderStore::Instance().Get(shader->WrapperHandle) : nullptr;
  return fx && fx->technique >= 0 ? fx->techniques[static_cast<std::size_t>(fx->technique)].name
                                  : std::string();
}

int QuadsDrawn() {
  int n = 0;
  for (const gfx::DrawCall& call : gfx::DrawLog::Instance().Calls())
    if (call.call == "Draw_FullscreenQuadWithShader") ++n;
  return n;
}

class ShadowMappingTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    std::filesystem::copy(
        std::filesystem::path(VELMOR_FIXTURE_DIR) / ".." / ".." / "data" / "Shaders",
        dir.File("Shaders"), std::filesystem::copy_options::recursive);
    EngineHost::Install(&host_);
    view_ = engine->CreateCamera("view");
    // The depth and receiving shaders, as the casters' and receivers' brushes load them.
    for (int type : {32, 33}) engine->CreateBrushEffect(type)->Init();
  }
  void TearDown() override {
    SMS::Shutdown();
    view_.reset();
    EngineHost::Install(nullptr);
    EntityTest::TearDown();
  }
  // Light straight down, a 64 x 64 map.
  void SetupDown(int linkNow = 0) { SMS::Setup(linkNow, 0, -1, 0, view_, 64, 64); }

  ShadowHost host_;
  std::shared_ptr<Velmor3DCamera> view_;
};

TEST(ShadowFitTest, TheBoxReachesFromTheGroundToTheLowestTopAndTheLargerSideSizesTheMap) {
  const cTV_3DVECTOR down{0, -1, 0};
  const cTV_3DQUATERNION turn = SMS::RotationFromZ(down);
  const cTV_3DQUATERNION inverse{-turn.x, -turn.y, -turn.z, turn.w};
  struct Case {
    const char* name;
    cTV_3DVECTOR min, max;
    float size, farPlane, centreY;
  };
  // Seen from above, light-space x is world x and light-space y is world z; depth is height.
  for (const Case& c : {
           Case{"between heights 1 and 3", {-2, 1, -2}, {2, 3, 2}, 4, 13, 6},
           Case{"wider than deep", {-6, 0, -1}, {6, 0, 1}, 12, 13, 6},
           Case{"deeper than wide", {-1, -2, -7}, {1, 20, 7}, 14, 23, 9},
       }) {
    SCOPED_TRACE(c.name);
    const SMS::Fit fit = SMS::FitToBox(c.min, c.max, down, inverse);
    EXPECT_NEAR(fit.IsometricSize, c.size, 1e-4f);
    EXPECT_NEAR(fit.FarPlane, fit.SizeZ + 1.0f, 1e-6f);
    EXPECT_NEAR(fit.FarPlane, c.farPlane, 1e-4f);
    EXPECT_NEAR(fit.Centre.y, c.centreY, 1e-4f);
    // Half the depth and one unit above the centre, against the light.
    EXPECT_NEAR(fit.CameraPosition.y, c.centreY + fit.SizeZ / 2 + 1, 1e-4f);
  }
}

TEST(ShadowFitTest, TheLightRotationTurnsZOntoTheLight) {
  const cTV_3DQUATERNION alongZ = SMS::RotationFromZ({0, 0, 1});
  EXPECT_EQ(alongZ.x, 0.0f);
  EXPECT_EQ(alongZ.y, 0.0f);
  EXPECT_EQ(alongZ.z, 0.0f);
  EXPECT_EQ(alongZ.w, 1.0f);
  const float r = 1.0f / std::sqrt(3.0f);
  for (const cTV_3DVECTOR& d : {cTV_3DVECTOR{0, 0, -1}, cTV_3DVECTOR{0, -1, 0},
                                cTV_3DVECTOR{r, -r, r}, cTV_3DVECTOR{-0.6f, 0, -0.8f}}) {
    ExpectNear(VelmorGraphicsEngine::MultiplyVectorByQuat({0, 0, 1}, SMS::RotationFromZ(d)), d);
  }
}

TEST_F(ShadowMappingTest, SetupMakesTheMapsAndAnotherSetupReplacesThemShutdownReleasesThem) {
  gfx::RenderTargets& targets = gfx::RenderTargets::Instance();
  const int before = targets.Count();
  SetupDown();
  EXPECT_EQ(SMS::SetupDone, 1);
  EXPECT_EQ(targets.Count(), before + 5);
  for (const auto& s : {SMS::DepthSurface, SMS::ShadowSurface, SMS::BlurSurface}) {
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetWidth(), 64);
    EXPECT_EQ(s->GetHeight(), 64);
  }
  ASSERT_TRUE(SMS::DepthTexture);
  EXPECT_EQ(SMS::DepthTexture->TVTextureHandle, SMS::DepthSurface->GetTexture());
  EXPECT_EQ(SMS::ShadowTexture->TVTextureHandle, SMS::ShadowSurface->GetTexture());
  ASSERT_TRUE(SMS::Blur4Shader && SMS::Blur5Shader);
  ASSERT_TRUE(SMS::ShadowCamera);
  EXPECT_EQ(SMS::ViewCamera, view_);
  EXPECT_EQ(SMS::LightViewProjectionMatrix.m[3][3], 0.0f);

  SetupDown();
  EXPECT_EQ(targets.Count(), before + 5);

  SMS::Shutdown();
  EXPECT_EQ(SMS::SetupDone, 0);
  EXPECT_EQ(targets.Count(), before);
  EXPECT_FALSE(SMS::DepthSurface || SMS::ShadowCamera || SMS::ViewCamera || SMS::Blur4Shader);
  // Releasing again, or before any set-up, finds nothing to release.
  SMS::Shutdown();
  EXPECT_EQ(targets.Count(), before);
}

TEST_F(ShadowMappingTest, UpdateDoesNothingBeforeSetup) {
  SMS::Update();
  EXPECT_EQ(host_.Updates, 0);
  EXPECT_EQ(host_.Links, 0);
  SetupDown();
  SMS::Shutdown();
  SMS::Update();
  EXPECT_EQ(host_.Updates, 0);
}

TEST_F(ShadowMappingTest, UpdateFitsTheShadowCameraToTheViewAndHandsOutItsMatrices) {
  SetupDown();
  SMS::Update();
  EXPECT_EQ(host_.AskedFor, view_);
  // The box (-5, 0, -5)-(5, 12, 5) centred at height 6, 12 deep: the camera 7 above the centre.
  float x = 0, y = 0, z = 0;
  SMS::ShadowCamera->GetPosition(x, y, z);
  ExpectNear({x, y, z}, {0, 13, 0});
  ExpectNear(SMS::ShadowCamera->TVCameraHandle->GetDirection(), {0, -1, 0});
  const gfx::ShaderParam* far =
      Param(VelmorBrushEffect_ShadowMappingDepth::SharedShader, "FarPlane");
  ASSERT_NE(far, nullptr);
  EXPECT_FLOAT_EQ(far->values.at(0), 13.0f);
  EXPECT_EQ(host_.Updates, 1);

  // By hand: the view keeps x, takes world z as its y and 13 - height as depth; the 10 x 10
  // orthographic map from near 1 to far 13 scales x and z by 0.2 and depth to (12 - height) / 12.
  const cTV_3DMATRIX& vp = SMS::LightViewProjectionMatrix;
  ExpectNear(Transform(vp, {5, 0, 5}), {1, 1, 1});
  ExpectNear(Transform(vp, {-5, 12, -5}), {-1, -1, 0});
  ExpectNear(Transform(vp, {2, 6, -1}), {0.4f, -0.2f, 0.5f});
  ExpectNear(Transform(SMS::LightViewMatrix, {2, 6, -1}), {2, -1, 7});
}

TEST_F(ShadowMappingTest, HardShadowsSkipTheReceiverPassAndGiveBrushesOnlyTheDepthTexture) {
  host_.Setting = 0;
  SetupDown();
  gfx::DrawLog::Instance().Clear();
  SMS::Update();
  SMS::Update();
  EXPECT_EQ(SMS::SoftShadows, 0);
  EXPECT_EQ(host_.Receivers, 0);
  EXPECT_EQ(QuadsDrawn(), 0);
  // The first update links the level's objects once; the hard setting picks the softest blur.
  EXPECT_EQ(host_.Links, 1);
  EXPECT_EQ(SMS::BlurMode, SMS::BLUR_SOFTEST);

  auto brush = engine->CreateBrush();
  brush->Effect = engine->CreateBrushEffect(33);
  SMS::UpdateBrush(*brush);
  EXPECT_EQ(brush->StageTexture(2), SMS::DepthTexture);
  EXPECT_EQ(brush->StageTexture(3), nullptr);
}

TEST_F(ShadowMappingTest, SoftShadowsDrawTheReceiversAndBlurAcrossThenDown) {
  host_.Setting = 1;
  SetupDown();
  SMS::Update();
  // The first update made the soft choice; the receiver pass starts with the next one.
  EXPECT_EQ(SMS::SoftShadows, 1);
  EXPECT_EQ(SMS::BlurMode, SMS::BLUR_SOFT);
  EXPECT_EQ(host_.Receivers, 0);
  gfx::RenderSurface* shadow = gfx::RenderTargets::Instance().Get(SMS::ShadowSurface->GetIndex());
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->cameraObject, view_->TVCameraHandle->WrapperHandle);

  gfx::DrawLog::Instance().Clear();
  SMS::Update();
  EXPECT_EQ(host_.Receivers, 1);
  std::vector<gfx::DrawCall> quads;
  for (const gfx::DrawCall& call : gfx::DrawLog::Instance().Calls())
    if (call.call == "Draw_FullscreenQuadWithShader") quads.push_back(call);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].target, SMS::BlurSurface->GetIndex());
  EXPECT_EQ(quads[1].target, SMS::ShadowSurface->GetIndex());
  EXPECT_EQ(Technique(SMS::Blur4Shader), "Vert");
  // After the receiver pass the receiving shader is back on its soft technique.
  EXPECT_EQ(Technique(VelmorBrushEffect_ShadowMappingShadow::SharedShader), "SoftShadow");

  auto brush = engine->CreateBrush();
  brush->Effect = engine->CreateBrushEffect(33);
  SMS::UpdateBrush(*brush);
  EXPECT_EQ(brush->StageTexture(2), SMS::DepthTexture);
  EXPECT_EQ(brush->StageTexture(3), SMS::ShadowTexture);

  // The softest setting blurs with the other shader; any other mode skips the blur.
  SMS::UseSoftestBlur();
  SMS::Update();
  EXPECT_EQ(Technique(SMS::Blur5Shader), "Vert");
  SMS::BlurMode = 7;
  gfx::DrawLog::Instance().Clear();
  SMS::Update();
  EXPECT_EQ(QuadsDrawn(), 0);
  EXPECT_EQ(host_.Receivers, 3);
}

TEST_F(ShadowMappingTest, LinkingNowAppliesTheSoftChoiceAtSetupOnlyWithALevel) {
  host_.Setting = 2;
  SetupDown(1);
  EXPECT_EQ(SMS::SoftShadows, 1);
  EXPECT_EQ(host_.Links, 1);

  SMS::DisableSoftShadows();
  host_.Level = 0;
  SetupDown(1);
  EXPECT_EQ(SMS::SoftShadows, 0);
  EXPECT_EQ(host_.Links, 1);
}

}  // namespace
}  // namespace velmor::test
