/*
 * Checks the glow effect through what it leaves behind: its render surface, its shader parameters
 * and the order of the calls a frame makes. The fixture starts a 1024 x 768 engine with glow
 * switched on, and Frame renders one world frame while a RecordingRenderer writes events into the
 * fixture's list. Matching then cuts that list down to the calls a test compares. The surface and
 * the shader effect are static members of VelmorGlowEffect, so a test must call Setup before it
 * asks for their handles.
 */
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/effects/VelmorGlowEffect.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "foundation/tv3d65/surfaces/CTVGraphicEffect.h"
#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"
#include "platform/gfx/core/Carried.h"
#include "platform/gfx/core/Renderer.h"
#include "platform/gfx/surfaces/Draw2D.h"
#include "platform/gfx/surfaces/RenderSurfaces.h"
#include "tests/support/EngineTestSupport.h"

namespace gfx = platform::gfx;

namespace velmor::test {
namespace {

// What a renderer is told, in order: the draw log alone loses the glow pre-pass, which runs before
// the frame's clear starts a new log.
class RecordingRenderer : public gfx::Renderer {
 public:
  // The list is borrowed, so it must outlive the renderer.
  explicit RecordingRenderer(std::vector<std::string>* out) : out_(out) {}
  std::string Name() const override { return "recording"; }
  void Clear(gfx::EngineObject&, uint32_t) override { out_->push_back("clear"); }
  // The target goes in front because the same mesh is drawn to more than one; "@0" marks draws
  // outside the glow surface.
  void Draw(const gfx::DrawCall& call) override {
    out_->push_back("@" + std::to_string(call.target) + " " + call.ToString());
  }
  void Present(gfx::EngineObject&) override { out_->push_back("present"); }
  void SurfaceStarted(int surface, bool, uint32_t) override {
    out_->push_back("start " + std::to_string(surface));
  }

 private:
  std::vector<std::string>* out_;
};

class GlowEffectTest : public EngineGraphicsTest {
 protected:
  // The switches and shader versions are set after the engine has started, so the tests do not
  // depend on the values the start left there.
  void SetUp() override {
    EngineGraphicsTest::SetUp();
    Start(1024, 768, 1);
    host_.InGame = 1;
    host_.Glow = 1;
    VelmorGraphicsEngine::AnyGlow = 1;
    VelmorEngineCaps::VSVersion = VelmorEngineCaps::PSVersion = 2.0f;
  }
  void TearDown() override {
    // Frame already removes its recorder, but an exception during rendering would skip that and
    // leave a renderer pointing at this fixture's events_.
    gfx::SetRenderer(nullptr);
    EngineGraphicsTest::TearDown();
  }
  VelmorGlowEffect& Glow() { return *engine_->GlowEffect; }
  // Valid between Setup and ShutDown, as the static surface is null afterwards. Setup can replace
  // the surface, so ask again after calling it.
  int SurfaceIndex() { return VelmorGlowEffect::Surface->GetIndex(); }
  int SurfaceTexture() { return VelmorGlowEffect::Surface->GetTexture(); }
  // Starts from an empty list, so events do not carry over between frames, and returns a copy that
  // a later call cannot change.
  std::vector<std::string> Frame() {
    events_.clear();
    gfx::SetRenderer(std::make_unique<RecordingRenderer>(&events_));
    engine_->RenderWorld(0.5f);
    gfx::SetRenderer(nullptr);
    return events_;
  }
  std::vector<std::string> events_;
};

// Keeps the events that contain one of the keys as a substring, in their original order. The break
// stops an event that matches two keys from being listed twice.
std::vector<std::string> Matching(const std::vector<std::string>& all,
                                  const std::vector<std::string>& keys) {
  std::vector<std::string> out;
  for (const std::string& e : all) {
    for (const std::string& k : keys) {
      if (e.find(k) != std::string::npos) {
        out.push_back(e);
        break;
      }
    }
  }
  return out;
}

TEST_F(GlowEffectTest, SetupMakesTheSurfaceAndParametersAndShutDownReleasesThem) {
  Glow().Setup(256);
  ASSERT_NE(VelmorGlowEffect::Surface, nullptr);
  const int surface = VelmorGlowEffect::Surface->WrapperHandle;
  EXPECT_EQ(VelmorGlowEffect::Surface->GetWidth(), 256);
  EXPECT_EQ(VelmorGlowEffect::Surface->GetHeight(), 256);
  const int effect = VelmorGlowEffect::Effect->WrapperHandle;
  const auto kind = gfx::ObjectKind::GraphicEffect;
  // The shader finds its surface through a handle carried as a float parameter.
  EXPECT_EQ(gfx::CarriedGet1(kind, effect, "GlowEffect"), float(surface));
  // Setup's defaults: a white colour in the first four places, then the two scalars of
  // SetParameters.
  EXPECT_EQ(gfx::CarriedGet(kind, effect, "GlowParameters", 6),
            (std::vector<float>{1, 1, 1, 1, 1.5f, 1.0f}));
  Glow().SetParameters(cTV_COLOR{0.5f, 0.25f, 1, 1}, 2.0f, 3.0f);
  EXPECT_EQ(gfx::CarriedGet(kind, VelmorGlowEffect::Effect->WrapperHandle, "GlowParameters", 6),
            (std::vector<float>{0.5f, 0.25f, 1, 1, 2.0f, 3.0f}));

  // A second set-up replaces the surface rather than adding one.
  const int before = gfx::RenderTargets::Instance().Count();
  Glow().Setup(128);
  // The earlier count already includes the first glow surface, so it must stay equal here and drop
  // by one after ShutDown.
  EXPECT_EQ(gfx::RenderTargets::Instance().Count(), before);
  EXPECT_EQ(VelmorGlowEffect::Surface->GetWidth(), 128);

  // Gives ShutDown a brush to release, so the null check below proves something.
  Glow().NoGlowBrush = std::make_shared<VelmorBrush>();
  Glow().ShutDown();
  EXPECT_EQ(VelmorGlowEffect::Surface, nullptr);
  EXPECT_EQ(Glow().NoGlowBrush, nullptr);
  EXPECT_EQ(gfx::RenderTargets::Instance().Count(), before - 1);
  // Without a surface the frame's glow calls draw nothing.
  EXPECT_TRUE(Matching(Frame(), {"Glow_Update", "Draw_Texture", "start"}).empty());
}

TEST_F(GlowEffectTest, AGlowFrameRendersTheGlowSurfaceBlursItAndAddsItOverTheScene) {
  auto glowing = engine_->CreateBox(1, 1, 1, 0);
  glowing->GlowEnabled = 1;
  glowing->HeedGlowPass();
  glowing->Enable();
  auto plain = engine_->CreateBox(1, 1, 1, 0);
  Glow().Setup(256);
  // Read after Setup because both helpers dereference the surface. The index names the render
  // target, the texture is what the composite draws.
  const std::string s = std::to_string(SurfaceIndex());
  const std::string tex = std::to_string(SurfaceTexture());
  const std::string g = std::to_string(glowing->getIndex());
  const std::string p = std::to_string(plain->getIndex());

  // The glow pass and its blur come before the clear, the composite after the scene's meshes. The
  // default intensity of 1.5 on white saturates every channel to 0xFFFFFFFF, which prints as -1
  // when signed, and the default second scalar is the 1 in Glow_Update.
  const std::vector<std::string> expected = {
      "start " + s, "@" + s + " Mesh_Render(" + g + ")",
      // The meshes that do not glow still hide what glows behind them.
      "@" + s + " Mesh_Render(" + p + ")", "@0 Glow_Update(" + tex + ", 1)", "clear",
      "@0 Mesh_Render(" + p + ")", "@0 Mesh_Render(" + g + ")",
      "@0 Draw_Texture(" + tex + ", 0, 0, 1024, 768, -1, -1, -1, -1, 0, 0, 1, 1)", "present"};
  const auto frame = Frame();
  // Comparing whole lists also catches a repeated or extra call, not just a wrong order.
  EXPECT_EQ(
      Matching(frame, {"start", "Mesh_Render", "Glow_Update", "Draw_Texture", "clear", "present"}),
      expected);
  // The composite is additive, and leaves the 2D blending as it found it.
  EXPECT_EQ(gfx::Screen2D::Instance().Settings().blendMode, 0);
  // The stand-in's own log keeps the frame from its clear on.
  const auto lines = gfx::DrawLog::Instance().Lines();
  // Entry 7 is the composite; substr(3) strips the "@0 " that the recorder adds and the draw log
  // does not have.
  EXPECT_NE(std::find(lines.begin(), lines.end(), expected[7].substr(3)), lines.end());

  // Glow switched off in the settings: no glow pass at all, the glowing mesh drawn once.
  host_.Glow = 0;
  EXPECT_EQ(Matching(Frame(), {"start", "Mesh_Render", "Glow_Update", "Draw_Texture"}),
            (std::vector<std::string>{"@0 Mesh_Render(" + p + ")", "@0 Mesh_Render(" + g + ")"}));
}

// No mesh is added here, yet the blur and the composite still run once the surface exists.
TEST_F(GlowEffectTest, TheIntensityTintsTheCompositeAndTheSurfaceCanBeSaved) {
  Glow().Setup(64);
  Glow().SetParameters(cTV_COLOR{1.0f, 0.5f, 0.0f, 1.0f}, 0.5f, 2.0f);
  const auto frame = Matching(Frame(), {"Glow_Update", "Draw_Texture"});
  const std::string tex = std::to_string(SurfaceTexture());
  // 0.5 x (1, 0.5, 0, 1) -> a 0x80 alpha, 0x80 red, 0x40 green, no blue.
  const std::string tint = std::to_string(int(0x80804000u));
  // The second scalar, 2, goes to Glow_Update, while the tint is passed four times. Its channels
  // are packed alpha first and rounded: 0.5 x 255 = 127.5 becomes 0x80, and 0.25 x 255 = 63.75
  // becomes 0x40.
  EXPECT_EQ(frame, (std::vector<std::string>{"@0 Glow_Update(" + tex + ", 2)",
                                             "@0 Draw_Texture(" + tex + ", 0, 0, 1024, 768, " +
                                                 tint + ", " + tint + ", " + tint + ", " + tint +
                                                 ", 0, 0, 1, 1)"}));

  const std::string file = dir.File("glow.png");
  VelmorGlowEffect::SaveSurfaceToDisk(file);
  // Shows that a file was written; its pixels are not compared.
  EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace velmor::test
